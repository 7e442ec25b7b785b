/*
 * Moves a drop down by hand each physics step and tests it against the character by distance. Drop
 * starts a fall; a touch, a bomb's landing or the end of a power-up's wait sends it back to the
 * pool through Recycle.
 */
#include "minigame/falling_drop.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/health.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "minigame/player_shooter.h"
#include "sound/audio_assistant.h"

void FallingDrop::Drop(sluice::Vec2 at, POWER_UP kind) {
  powerUp = kind;
  onGround_ = false;
  lieLeft_ = lieTime;
  transform().SetPosition({at.x, at.y, 0});
  gameObject().SetActive(true);
}

bool FallingDrop::Touches(sluice::Vec2 at, float r, sluice::Vec2 player) {
  // Squared distances spare a root. A drop of radius 0.3 touches when its centre is less than 0.92
  // from a point 0.72 above the feet.
  const float dx = at.x - player.x, dy = at.y - (player.y + kPlayerReachY);
  const float reach = r + kPlayerRadius;
  return dx * dx + dy * dy < reach * reach;
}

void FallingDrop::FixedUpdate() {
  const float dt = engine().time.fixedDeltaTime;
  sluice::Vec3 p = transform().position();
  if (!onGround_) {
    p.y -= fallSpeed * dt;
    if (p.y - radius <= groundY) {
      // The lower rim rests on the ground: with groundY -7 and radius 0.3 the centre stops at
      // -6.7.
      p.y = groundY + radius;
      onGround_ = true;
    }
    transform().SetPosition(p);
  }
  MiniGameManager* manager = MiniGameManager::instance;
  PlayerShooter* player = manager ? manager->player.Get() : nullptr;
  // Tested before the landing is handled, so a bomb that reaches the ground and the character in
  // the same step still hurts.
  if (player && !player->isDie && !manager->isGameOver && Touches(p.xy(), radius, player->transform().position().xy())) {
    if (isBomb) {
      AudioAssistant::Shot(NameSound::BOX_EXPLOSION);
      if (player->health) player->health->TakeDamage(damage);
    } else {
      AudioAssistant::Shot(NameSound::MONEY_COLLECT);
      player->GivePowerUp(powerUp);
    }
    Recycle();
    return;
  }
  if (!onGround_) return;
  if (isBomb) {
    AudioAssistant::Shot(NameSound::BALL_CRUSH);
    Recycle();
    return;
  }
  lieLeft_ -= dt;
  if (lieLeft_ <= 0) Recycle();
}

void FallingDrop::Recycle() {
  gameObject().SetActive(false);
  if (MiniGameManager* manager = MiniGameManager::instance)
    if (manager->objectPoolManager) manager->objectPoolManager->RecycleDrop(this);
}

void FallingDrop::Deserialize(sluice::FieldReader& r) {
  r.Field("isBomb", isBomb);
  r.Field("fallSpeed", fallSpeed);
  r.Field("radius", radius);
  r.Field("damage", damage);
  r.Field("groundY", groundY);
  r.Field("lieTime", lieTime);
}
