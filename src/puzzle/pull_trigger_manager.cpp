/*
 * Collects the scene's pins once at start, then sends each press to a single pin by calling its
 * OnClick. Pins created after Start are not in the list.
 */
#include "puzzle/pull_trigger_manager.h"

#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "puzzle/level_manager.h"

void Pull_trigger_manager::Start() {
  Pulls.clear();
  for (Pull_trigger_base* pin : engine().FindObjectsOfType<Pull_trigger_base>()) Pulls.emplace_back(pin);
}

void Pull_trigger_manager::Update() {
  // Without a level manager the pins still respond; with one, taps count only while it is playing.
  if (LevelManager* level = LevelManager::Instant(); level && level->_GameState() != LevelManager::GAME_STATE::playing)
    return;
  if (!engine().input.pointerPressed() || Pulls.empty()) return;
  if (!engine().mainCamera()) return;
  const sluice::Vec2 t = engine().pointerWorld();
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < Pulls.size(); ++i) {
    Pull_trigger_base* pin = Pulls[i].Get();
    if (!pin) continue;  // destroyed since the level started
    const float d = sluice::Distance(pin->transform().position().xy(), t);
    // The strict comparison keeps the earlier pin when two are equally near.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  // Distance is measured to the pin's position, not its outline: a nearest pin at 2.5 units is
  // tapped, one at 3.5 is not.
  if (best >= 0 && bestDistance <= 3.0f) Pulls[best]->OnClick();
}
