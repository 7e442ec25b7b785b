// The character's bullet: damages the first balls it touches through its contact damager, leaves a hit
// effect on each, and vanishes the frame after its first hit, at once on a level's block, or when its life
// time is over.
#pragma once

#include "engine/shot/bullet_base.h"

class DamageOnTouch;

class Bullet : public sluice::BulletBase {
 public:
  float lifeTime = 3;
  DamageOnTouch* damageOnTouch = nullptr;

  void Init() override;
  void UpdateMove(float deltaTime) override;
  void OnDamageTarget(sluice::Transform* target);
  // The one-frame wait after a hit; counted in frames rather than run as a routine, so hits make no garbage.
  void I_Deactive();

  void OnDisable() override { deactivateFrame_ = -1; }
  void LateUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  long deactivateFrame_ = -1;
};
