// Something that falls from a ball for the character: a bomb, which hurts the character it touches and bursts
// on the ground, or a power-up, which lies on the ground a while for the character to walk over and take.
// Both come from and go back to the pools; they touch the character by distance, as neither has a body.
#pragma once

#include "engine/scene/game_object.h"
#include "minigame/ball_kind.h"

class PlayerShooter;

class FallingDrop : public sluice::Component {
 public:
  // The character's touch circle sits this far above its feet, with this radius (its collider's).
  static constexpr float kPlayerReachY = 0.72f;
  static constexpr float kPlayerRadius = 0.62f;

  bool isBomb = true;
  float fallSpeed = 4.5f;  // units a second
  float radius = 0.3f;
  int damage = 10;         // a bomb's, on touch
  float groundY = -7;      // where it stops falling
  float lieTime = 5;       // seconds a power-up waits on the ground
  POWER_UP powerUp = POWER_UP::NONE;

  // Becomes active at `at`, falling.
  void Drop(sluice::Vec2 at, POWER_UP kind);
  bool onGround() const { return onGround_; }
  // Whether the character standing at `player` (its feet) touches a drop at `at` of `radius`.
  static bool Touches(sluice::Vec2 at, float radius, sluice::Vec2 player);

  void FixedUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Recycle();
  bool onGround_ = false;
  float lieLeft_ = 0;
};
