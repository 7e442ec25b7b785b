// A contact damager: the first touch of a trigger with an object that has a Health, on one of the target
// layers, takes `damageCause` from it. Balls hurt the character this way, bullets hurt balls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/physics/physics.h"

class Health;

class DamageOnTouch : public sluice::Component {
 public:
  int32_t damageCause = 5;
  uint32_t targetLayerMask = 0;
  // Raised after each hit with the damaged object's transform.
  Multicast<sluice::Transform*> OnGiveDamage;
  sluice::Ref<sluice::Collider2D> targetColl;

  void SetDamage(int32_t damage) { damageCause = damage; }
  void GiveDamage(Health& health);

  void Awake() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  std::vector<std::string> targetLayers_;  // content names, resolved to the mask on creation
};
