#include "puzzle/oild_infect.h"

#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "puzzle/liquid.h"

void Oild_infect::OnCollisionEnter2D(const sluice::Collision2D& collision) {
  if (!collision.collider) return;
  sluice::GameObject& touched = collision.gameObject();
  if (touched.tag != "Metaball_liquid" || touched.GetComponent<Oild_infect>()) return;
  // Taking our liquid makes the particle lost to its source and poison to containers; it takes our name too.
  // Oil that no source owns has no liquid to pass on, so what it touches poisons as a wrong colour.
  SetLiquid(touched, LiquidOf(gameObject()));
  touched.name = gameObject().name;
  if (auto* sprite = touched.GetComponent<sluice::SpriteRenderer>()) sprite->color = {0, 0, 0, 1};
  touched.AddComponent<Oild_infect>();
  // Under our parent it is drawn with our liquid.
  touched.transform().SetParent(transform().parent(), true);
}
