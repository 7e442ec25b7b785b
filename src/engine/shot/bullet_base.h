// The bullet side of the bullet-pattern kit: a bullet made once by its shot controller, set up with Init,
// moved every frame along its shot, and handed back to the controller's pool when it deactivates.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class ShotController;

class BulletBase : public Component {
 public:
  // One-time set-up, run when the kit first makes the bullet object.
  virtual void Init() {}
  // The per-frame move step: straight along the shot's velocity.
  virtual void UpdateMove(float deltaTime);

  // Starts a flight from `origin`; the bullet becomes active.
  void Shot(ShotController& owner, Vec2 origin, Vec2 velocity);
  // Hides the bullet and returns it to its controller's pool; harmless when already inactive.
  void Deactivate();

  Vec2 velocity() const { return velocity_; }
  float timeSinceShot() const { return timeSinceShot_; }
  ShotController* owner() const { return owner_; }

  void Update() override;

 private:
  friend class ShotController;
  ShotController* owner_ = nullptr;
  Vec2 velocity_;
  float timeSinceShot_ = 0;
};

}  // namespace sluice
