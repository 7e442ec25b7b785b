/*
 * Counts the liquid particles that touch the fire, uses each one up, and switches the fire off
 * when the count reaches numberWater_config. Start builds the steam objects beforehand,
 * OnTriggerEnter2D spends them, and ShowToll redraws the number left and the flame size after
 * every hit. The steam objects live outside the fire, so they outlast it.
 */
#include "puzzle/fire_object.h"

#include <algorithm>

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/liquid.h"
#include "puzzle/steam_puff.h"
#include "sound/audio_assistant.h"

void Fire_object::Start() {
  // Must be read before ShowToll below, which scales the flames from this size.
  if (sluice::GameObject* flames = Flames.Get()) flamesScale_ = flames->transform().localScale;
  if (sluice::GameObject* look = EndlessLook.Get()) look->SetActive(endless());
  ShowToll();
  // Free objects, so the steam goes on rising after the fire is out; built now so a douse makes none.
  if (!steamPuff.empty()) {
    puffs_.reserve(kSteamPuffs);
    for (int i = 0; i < kSteamPuffs; ++i)
      if (sluice::GameObject* puff = engine().Instantiate(steamPuff)) {
        puff->SetActive(false);
        if (auto* p = puff->GetComponent<SteamPuff>()) puffs_.emplace_back(p);
      }
  }
  if (particalTemplate_.empty()) return;
  // A free object, so the steam can finish after the fire itself is switched off.
  sluice::GameObject* copy = engine().Instantiate(particalTemplate_);
  if (!copy) return;
  copy->transform().SetPosition(transform().position());
  copy->transform().localEulerAngles = {};
  Partical.Reset(copy);
}

// Hands out the first puff that is switched off and adds one to the pool only when all are in use.
// Returns null if none can be made.
SteamPuff* Fire_object::FreePuff() {
  for (const auto& ref : puffs_)
    if (SteamPuff* puff = ref.Get(); puff && !puff->gameObject().activeSelf()) return puff;
  sluice::GameObject* made = engine().Instantiate(steamPuff);
  SteamPuff* puff = made ? made->GetComponent<SteamPuff>() : nullptr;
  if (puff) puffs_.emplace_back(puff);
  return puff;
}

void Fire_object::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag != "Metaball_liquid") return;
  AudioAssistant::Shot(NameSound::WATER_DROP);
  if (!steamPuff.empty() && IsWater(LiquidOf(other.gameObject()))) {
    // A stream makes a puff every so often rather than one a drop: as much steam to see, a bounded pool.
    if (engine().time.time - lastPuff_ >= kPuffInterval) {
      lastPuff_ = engine().time.time;
      if (SteamPuff* puff = FreePuff()) puff->Restart(other.gameObject().transform().position());
    }
    // The hiss keeps its own clock, so sound and puffs are spaced independently.
    if (engine().time.time - lastSteamSound_ >= 0.15f) {
      lastSteamSound_ = engine().time.time;
      AudioAssistant::Shot(NameSound::STEAM_HISS);
    }
  }
  // Every liquid counts toward putting the fire out; only the puffs and the hiss are kept for
  // water.
  ++numberWaterCount;
  other.gameObject().SetActive(false);
  sluice::GameObject* steam = Partical.Get();
  if (steam && !steam->activeSelf()) steam->SetActive(true);
  ShowToll();
  if (numberWaterCount < numberWater_config) return;
  // With looping off the steam can run out by itself after the fire is gone.
  if (steam)
    if (auto* fx = steam->GetComponent<sluice::ParticleEffect>()) fx->SetLooping(false);
  gameObject().SetActive(false);
}

void Fire_object::ShowToll() {
  // Held at 0, as the count is also read from content and may already exceed the number needed.
  const int left = std::max(0, numberWater_config - numberWaterCount);
  if (sluice::GameObject* toll = Toll.Get()) {
    toll->SetActive(!endless());
    if (auto* label = toll->GetComponentInChildren<sluice::TextRenderer>()) label->text = std::to_string(left);
  }
  if (sluice::GameObject* flames = Flames.Get(); flames && !endless() && numberWater_config > 0) {
    // Flames shrink from full size to 0.45 of it: with 10 needed and 5 left the share is 0.725. It
    // multiplies the stored starting scale, so repeated hits do not compound.
    const float share = 0.45f + 0.55f * static_cast<float>(left) / static_cast<float>(numberWater_config);
    flames->transform().localScale = flamesScale_ * share;
  }
}

void Fire_object::Deserialize(sluice::FieldReader& r) {
  r.Field("numberWater_config", numberWater_config);
  r.Field("numberWaterCount", numberWaterCount);
  r.Field("Partical", particalTemplate_);
  r.Field("Toll", Toll);
  r.Field("Flames", Flames);
  r.Field("EndlessLook", EndlessLook);
  r.Field("steamPuff", steamPuff);
}
