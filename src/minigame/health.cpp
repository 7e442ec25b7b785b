/*
 * Spends a hit on the shield first and on the health second, telling listeners about each outcome.
 */
#include "minigame/health.h"

#include "engine/scene/field_reader.h"

void Health::SetHealth(int32_t health) {
  startHealth = currentHealth = health;
  isdead = false;
}

void Health::ResetHealth() {
  isdead = false;
  currentHealth = startHealth;
}

void Health::TakeDamage(int32_t damage) {
  if (shieldHits > 0) {
    --shieldHits;
    OnShieldHit.Invoke();
    return;
  }
  currentHealth -= damage;
  OnDamage.Invoke(damage);
  if (currentHealth <= 0 && !isdead) {
    // Set before OnDie runs, so a listener that deals more damage cannot raise it again.
    isdead = true;
    OnDie.Invoke();
  }
}

void Health::Deserialize(sluice::FieldReader& r) { r.Field("startHealth", startHealth); }
