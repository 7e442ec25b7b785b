/*
 * Moves liquid that enters the trigger to the exit by setting its position alone, and switches on
 * an effect at each end if it is not already active.
 */
#include "puzzle/tele_hole.h"

#include "engine/physics/physics.h"
#include "engine/scene/field_reader.h"

void Tele_hole::OnTriggerEnter2D(sluice::Collider2D& other) {
  sluice::GameObject& particle = other.gameObject();
  if (particle.tag != "Metaball_liquid") return;
  if (sluice::GameObject* in = Fx_in.Get(); in && !in->activeSelf()) {
    // Must come before the particle is moved, while its position is still the point of entry.
    in->transform().SetPosition(particle.transform().position());
    in->SetActive(true);
  }
  if (sluice::GameObject* out = Fx_out.Get(); out && !out->activeSelf()) out->SetActive(true);
  if (sluice::GameObject* exit = Hole_out.Get()) particle.transform().SetPosition(exit->transform().position());
}

void Tele_hole::Deserialize(sluice::FieldReader& r) {
  r.Field("Hole_out", Hole_out);
  r.Field("Fx_in", Fx_in);
  r.Field("Fx_out", Fx_out);
}
