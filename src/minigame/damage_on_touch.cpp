/*
 * Turns the target layer names into a bit mask on creation and checks each touched object against
 * it before dealing damage.
 */
#include "minigame/damage_on_touch.h"

#include "engine/scene/field_reader.h"
#include "minigame/health.h"

void DamageOnTouch::Awake() {
  for (const std::string& name : targetLayers_) {
    const int layer = sluice::Layers::Add(name);
    targetLayerMask |= 1u << layer;
  }
}

void DamageOnTouch::OnTriggerEnter2D(sluice::Collider2D& other) {
  Health* health = other.gameObject().GetComponent<Health>();
  if (!health) return;
  const int layer = other.gameObject().layer;
  if (layer < 0 || layer >= 32 || !(targetLayerMask & (1u << layer))) return;
  targetColl.Reset(&other);
  GiveDamage(*health);
}

void DamageOnTouch::GiveDamage(Health& health) {
  sluice::Transform* target = &health.transform();
  // Listeners run after the damage, so the target may already have died and been deactivated when
  // they receive its transform.
  health.TakeDamage(damageCause);
  OnGiveDamage.Invoke(target);
}

void DamageOnTouch::Deserialize(sluice::FieldReader& r) {
  r.Field("damageCause", damageCause);
  r.Field("targetLayers", targetLayers_);
}
