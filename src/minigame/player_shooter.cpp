/*
 * Runs the character from Start to death. Init finds the components and subscribes to the health's
 * events; each fixed step then eases the body towards the pointer and picks the idle or run
 * animation. The shield has no state of its own here: it is read from the health's shieldHits, and
 * the ring is refreshed whenever a power-up is given or a hit is reported. Death sets isDie, which
 * stops movement and further shields.
 */
#include "minigame/player_shooter.h"

#include <algorithm>
#include <cmath>

#include "core/game_services.h"
#include "core/user_profile_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/animation_handle.h"
#include "minigame/health.h"
#include "sound/audio_assistant.h"

void PlayerShooter::Init() {
  rig2D = GetComponent<sluice::Rigidbody2D>();
  cirl2D = GetComponent<sluice::CircleCollider2D>();
  // OnDie switches this collider off, so Init switches it on again.
  if (cirl2D) cirl2D->SetEnabled(true);
  if (AnimationHandle* handle = animHandle.Get()) {
    const UserProfileController* profile = GameServices::Current().profile;
    handle->SetSkin(profile ? profile->dataPlayer.currentChooseSkinIndex : 0);
  }
  health = GetComponent<Health>();
  if (health) {
    // The returned ids are kept because OnDestroy needs them to remove these two handlers.
    dieSubscription_ = health->OnDie.Add([this] { OnDie(); });
    shieldSubscription_ = health->OnShieldHit.Add([this] {
      AudioAssistant::Shot(NameSound::PIN_PULL);
      ShowShield();
    });
  }
  isDie = false;
  ShowShield();
}

// Both handlers capture this object, so they must not stay with the health once it is gone.
// Without a health nothing was subscribed.
void PlayerShooter::OnDestroy() {
  if (!health) return;
  health->OnDie.Remove(dieSubscription_);
  health->OnShieldHit.Remove(shieldSubscription_);
}

void PlayerShooter::GivePowerUp(POWER_UP powerUp) {
  if (powerUp == POWER_UP::SHIELD && health && !isDie) health->shieldHits = kShieldHits;
  ShowShield();
}

POWER_UP PlayerShooter::powerUp() const {
  return health && health->shieldHits > 0 ? POWER_UP::SHIELD : POWER_UP::NONE;
}

void PlayerShooter::ShowShield() {
  if (sluice::ShapeRenderer* ring = shieldRing.Get()) ring->visible = powerUp() == POWER_UP::SHIELD;
}

void PlayerShooter::SetShootState(bool isShoot) {
  sluice::ShotController* shot = shotController.Get();
  AnimationHandle* handle = animHandle.Get();
  if (isShoot) {
    if (shot) shot->StartShotRoutine(0);
    if (handle) handle->SetAnimation(AnimState::SHOT);
    return;
  }
  if (shot) shot->StopShotRoutine();
  if (handle) {
    handle->StopShoot();
    handle->SetAnimation(AnimState::IDLE);
  }
}

void PlayerShooter::WinAction() {
  if (AnimationHandle* handle = animHandle.Get()) handle->SetAnimation(AnimState::WIN);
}

void PlayerShooter::MoveFollowMouseClick() {
  // Movement needs the follow flag, a living character and a body; otherwise the position is left
  // alone.
  if (!isFollowMouse || isDie || !rig2D) return;
  const sluice::Camera* camera = engine().mainCamera();
  if (!camera) return;
  tempMousePosX = camera->ScreenToWorldPoint(engine().input.pointerScreen()).x;
  currentPos = rig2D->position();
  AnimationHandle* handle = animHandle.Get();
  // Within the threshold the animation and facing settle, which stops flickering near the pointer,
  // but the body still eases on below.
  if (std::fabs(tempMousePosX - currentPos.x) < idleThreshold) {
    if (handle) handle->SetAnimation(AnimState::IDLE);
  } else {
    if (handle) handle->SetAnimation(AnimState::RUN);
    if (tempMousePosX > currentPos.x && !isFacingRight) {
      isFacingRight = true;
      if (handle) handle->SetFacing(true);
    }
    if (tempMousePosX < currentPos.x && isFacingRight) {
      isFacingRight = false;
      if (handle) handle->SetFacing(false);
    }
  }
  // A share of the remaining gap: at speed 5 and a step of 0.02 s, t is 0.1, so a gap of 2 units
  // closes by 0.2. The clamp to 1 prevents overshooting the pointer.
  const float t = std::clamp(speedMoving * engine().time.fixedDeltaTime, 0.0f, 1.0f);
  currentPos.x = currentPos.x + (tempMousePosX - currentPos.x) * t;
  rig2D->MovePosition(currentPos);
}

void PlayerShooter::OnDie() {
  // Set before the event, so listeners already see a dead character.
  isDie = true;
  OnDied.Invoke();
  if (AnimationHandle* handle = animHandle.Get()) handle->SetAnimation(AnimState::DIE);
  if (cirl2D) cirl2D->SetEnabled(false);
}

void PlayerShooter::Deserialize(sluice::FieldReader& r) {
  r.Field("speedMoving", speedMoving);
  r.Field("shotController", shotController);
  r.Field("animHandle", animHandle);
  r.Field("idleThreshold", idleThreshold);
  r.Field("shieldRing", shieldRing);
}
