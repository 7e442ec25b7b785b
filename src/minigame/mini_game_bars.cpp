/*
 * Redraws the two bars in LateUpdate from the current MiniGameManager: progress from its
 * Progress(), health from its player's Health. A missing manager, player or fill leaves the bar as
 * it was.
 */
#include "minigame/mini_game_bars.h"

#include <algorithm>

#include "engine/scene/field_reader.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/player_shooter.h"

void MiniGameBars::Fill(sluice::ShapeRenderer& fill, float share, float width) {
  const float w = std::clamp(share, 0.0f, 1.0f) * width;
  fill.visible = w > 0;
  fill.size.x = w;
  // Width 3 at share 0.5 gives w 1.5 and offset -0.75, so the left end stays at -1.5.
  fill.offset.x = (w - width) * 0.5f;
}

void MiniGameBars::LateUpdate() {
  const MiniGameManager* manager = MiniGameManager::instance;
  if (!manager) return;
  if (sluice::ShapeRenderer* fill = progressFill.Get()) Fill(*fill, manager->Progress(), progressWidth);
  const PlayerShooter* player = manager->player.Get();
  if (sluice::ShapeRenderer* fill = healthFill.Get(); fill && player && player->health) {
    const Health& h = *player->health;
    // A starting health of 0 shows an empty bar instead of dividing by zero.
    Fill(*fill, h.startHealth > 0 ? static_cast<float>(h.currentHealth) / static_cast<float>(h.startHealth) : 0, healthWidth);
  }
}

void MiniGameBars::Deserialize(sluice::FieldReader& r) {
  r.Field("healthFill", healthFill);
  r.Field("progressFill", progressFill);
  r.Field("healthWidth", healthWidth);
  r.Field("progressWidth", progressWidth);
}
