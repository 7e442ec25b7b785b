/*
 * Keeps a wet flag that is set once by the first liquid contact during play, and shows one of two
 * looks to match it.
 */
#include "puzzle/dry_figure.h"

#include "engine/physics/physics.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"

void Dry_figure::Start() { ShowLook(); }

void Dry_figure::OnTriggerEnter2D(sluice::Collider2D& other) {
  // Testing wet_ first keeps later particles from repeating the sound.
  if (wet_ || !levelPlaying_ || other.gameObject().tag != "Metaball_liquid") return;
  wet_ = true;
  AudioAssistant::Shot(NameSound::SOAKED);
  ShowLook();
}

void Dry_figure::ShowLook() {
  if (sluice::GameObject* dry = DryLook.Get()) dry->SetActive(!wet_);
  if (sluice::GameObject* soaked = WetLook.Get()) soaked->SetActive(wet_);
}

void Dry_figure::Deserialize(sluice::FieldReader& r) {
  r.Field("DryLook", DryLook);
  r.Field("WetLook", WetLook);
}
