// One bouncing ball of the mini-game: glides in from a screen edge, then falls, bounces on the ground with
// the force of its size, turns back at the edges, spins, drops a shadow, and on death splits into two balls
// of the next smaller size that share its health. Balls come from and go back to the pools.
#pragma once

#include <cstdint>

#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "minigame/ball_kind.h"
#include "minigame/ball_size_level.h"

class BallBoard;
class Health;
class ShadowObject;
class TextShake;
class RotationRigidbody2D;

class BallObstacle : public sluice::Component {
 public:
  static constexpr float forceLevel_1 = 300;
  static constexpr float forceLevel_2 = 320;
  static constexpr float forceLevel_3 = 360;
  static constexpr float forceLevel_4 = 400;
  // The ray from a ball down to the ground is this long.
  static constexpr float kGroundRayLength = 30;
  // A bomber lets a bomb go this often once it bounces, the first one this long after it starts.
  static constexpr float kBombInterval = 2.4f;
  static constexpr float kFirstBomb = 1.2f;

  BALL_SIZE_LEVEL sizeLevel = BALL_SIZE_LEVEL::LEVEL_1;
  BALL_DIRECTION direction = BALL_DIRECTION::LEFT;
  BALL_KIND kind = BALL_KIND::CLASSIC;
  POWER_UP powerUp = POWER_UP::NONE;
  int32_t shieldStart = 0;
  Health* health = nullptr;
  sluice::Rigidbody2D* rig2D = nullptr;
  sluice::CircleCollider2D* coll2D = nullptr;
  sluice::Vec2 velocity;
  ShadowObject* shadowObject = nullptr;
  int32_t indexSprite = 0;
  sluice::Ref<sluice::ShapeRenderer> spriteRenderer;
  sluice::Ref<TextShake> txtShake;
  sluice::Ref<RotationRigidbody2D> rotation;
  // Shown by kind: the shield's ring, the triple's three dots, the bomber's fuse.
  sluice::Ref<sluice::ShapeRenderer> shieldRing;
  sluice::Ref<sluice::GameObject> tripleMark;
  sluice::Ref<sluice::GameObject> bomberMark;
  uint32_t groundLayer = 0;
  bool isStartWorking = false;
  float minPosX = 0;
  float maxPosX = 0;
  float yPosGround = 0;

  // Once, by the pool that made the ball: the board it plays on, for the rest of its lives.
  void Init(BallBoard* board);
  void SetHealth(int healthAmount);
  // After SetHealth: what the ball does beside splitting (a shield of `shieldHits`, below 1 for none) and
  // what it leaves when it bursts. Every ball taken from a pool gets one, so no kind outlives its ball.
  void SetKind(BALL_KIND ballKind, int shieldHits, POWER_UP leaves);
  int32_t shieldLeft() const;
  void SetIndexSprite(int index);
  void SetDirection(float directionSpeed, BALL_DIRECTION ballDirection, float delayTime);
  float GetRadius() const;
  float ballForce() const;

  void OnDamage(int damageCause);
  void OnShieldHit();
  void OnDie();
  void SpawChildBall();
  void EnableObstacle(float delaytime);
  void StartCheckRayGround();
  void CheckTheGroundToDropShadow();
  void CheckIfChangeDirection();

  // Seconds of glide left before the ball starts working; negative when none is pending.
  float glideLeft() const { return glideLeft_; }

  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void StartWorking();
  BallBoard* board_ = nullptr;  // the pools that hold the ball live on the board's object, so it outlives the ball
  void ShowShield();
  float glideLeft_ = -1;
  float bombLeft_ = 0;
  int damageSubscription_ = 0;
  int shieldSubscription_ = 0;
  int dieSubscription_ = 0;
};
