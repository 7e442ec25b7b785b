#include "puzzle/fire_object.h"

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/liquid.h"
#include "sound/audio_assistant.h"

void Fire_object::Start() {
  if (particalTemplate_.empty()) return;
  // A free object, so the steam can finish after the fire itself is switched off.
  sluice::GameObject* copy = engine().Instantiate(particalTemplate_);
  if (!copy) return;
  copy->transform().SetPosition(transform().position());
  copy->transform().localEulerAngles = {};
  Partical.Reset(copy);
}

void Fire_object::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag != "Metaball_liquid") return;
  AudioAssistant::Shot(NameSound::WATER_DROP);
  if (!steamPuff.empty() && IsWater(LiquidOf(other.gameObject()))) {
    // A free object: the steam goes on rising after the fire is out.
    if (sluice::GameObject* puff = engine().Instantiate(steamPuff)) puff->transform().SetPosition(other.gameObject().transform().position());
    if (engine().time.time - lastSteamSound_ >= 0.15f) {
      lastSteamSound_ = engine().time.time;
      AudioAssistant::Shot(NameSound::STEAM_HISS);
    }
  }
  ++numberWaterCount;
  other.gameObject().SetActive(false);
  sluice::GameObject* steam = Partical.Get();
  if (steam && !steam->activeSelf()) steam->SetActive(true);
  if (numberWaterCount < numberWater_config) return;
  if (steam)
    if (auto* fx = steam->GetComponent<sluice::ParticleEffect>()) fx->SetLooping(false);
  gameObject().SetActive(false);
}

void Fire_object::Deserialize(sluice::FieldReader& r) {
  r.Field("numberWater_config", numberWater_config);
  r.Field("numberWaterCount", numberWaterCount);
  r.Field("Partical", particalTemplate_);
  r.Field("steamPuff", steamPuff);
}
