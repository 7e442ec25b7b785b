// Hit points of a ball or of the character, with the damage and death callbacks the owners listen to.
#pragma once

#include <cstdint>

#include "core/event_manager.h"
#include "engine/scene/game_object.h"

class Health : public sluice::Component {
 public:
  int32_t startHealth = 100;
  int32_t currentHealth = 0;
  bool isdead = false;
  // Hits a shield takes whole before damage reaches the health; each raises OnShieldHit instead of OnDamage.
  int32_t shieldHits = 0;
  Multicast<int32_t> OnDamage;
  Multicast<> OnShieldHit;
  Multicast<> OnDie;

  int32_t _currentHealth() const { return currentHealth; }
  void SetHealth(int32_t health);
  void ResetHealth();
  // Raises OnDamage every time and OnDie once per life, when the health first reaches 0 or less.
  void TakeDamage(int32_t damage);

  void OnEnable() override { ResetHealth(); }
  void Deserialize(sluice::FieldReader& reader) override;
};
