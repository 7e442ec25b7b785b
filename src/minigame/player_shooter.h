// The mini-game's character: slides after the finger along the ground while it is held, fires upward
// through its shot controller, wears the player's chosen skin, and says so when its health is gone.
#pragma once

#include "core/event_manager.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/shot/shot_controller.h"
#include "minigame/ball_kind.h"

class AnimationHandle;
class Health;

class PlayerShooter : public sluice::Component {
 public:
  sluice::Rigidbody2D* rig2D = nullptr;
  sluice::CircleCollider2D* cirl2D = nullptr;
  Health* health = nullptr;
  float speedMoving = 5;
  bool isFollowMouse = false;
  sluice::Ref<sluice::ShotController> shotController;
  sluice::Ref<AnimationHandle> animHandle;
  float tempMousePosX = 0;
  sluice::Vec2 currentPos;
  bool isFacingRight = false;
  float idleThreshold = 0.1f;
  bool isDie = false;
  // A SHIELD power-up: a ring that takes this many hits.
  static constexpr int kShieldHits = 3;
  sluice::Ref<sluice::ShapeRenderer> shieldRing;
  // The character has died: the stage is lost. Raised before the death animation starts.
  Multicast<> OnDied;

  void Init();
  void SetShootState(bool isShoot);
  void WinAction();
  void MoveFollowMouseClick();
  void OnDie();
  // Taken from the ground: a SHIELD sets the ring's hits anew (a second one does not add up).
  void GivePowerUp(POWER_UP powerUp);
  // The power-up at work now, NONE when the ring is spent.
  POWER_UP powerUp() const;

  void Start() override { Init(); }
  void FixedUpdate() override { MoveFollowMouseClick(); }
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void ShowShield();
  int dieSubscription_ = 0;
  int shieldSubscription_ = 0;
};
