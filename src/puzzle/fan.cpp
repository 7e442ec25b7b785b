/*
 * Liquid entering the trigger is put on a list, and every physics step speeds up what is on it
 * along the fan's direction. Particles leave the list when that step finds them gone, inactive or
 * outside the box that Along measures, so no exit event is needed.
 */
#include "puzzle/fan.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"

float Fan::Along(sluice::Vec2 p) const {
  const float angle = transform().rotationZ() / 57.29578f;
  const sluice::Vec2 dir{std::cos(angle), std::sin(angle)};
  const sluice::Vec2 d = p - transform().position().xy();
  const float along = d.x * dir.x + d.y * dir.y, across = -d.x * dir.y + d.y * dir.x;
  if (along < 0 || along > reach || std::fabs(across) > width / 2) return -1;
  return along / reach;
}

void Fan::FixedUpdate() {
  const float dt = engine().time.fixedDeltaTime;
  quietFor_ += dt;
  const float angle = transform().rotationZ() / 57.29578f;
  const sluice::Vec2 dir{std::cos(angle), std::sin(angle)};
  // Pruning comes first, so the loop below can use each reference unchecked and gets a share of 0
  // to 1 from Along.
  std::erase_if(blown_, [this](const sluice::Ref<sluice::GameObject>& p) {
    return !p || !p->activeInHierarchy() || Along(p->transform().position().xy()) < 0;
  });
  for (const auto& ref : blown_) {
    auto* body = ref->GetComponent<sluice::Rigidbody2D>();
    if (!body) continue;
    const float at = Along(ref->transform().position().xy());
    sluice::Vec2 v = body->velocity();
    const float speed = v.x * dir.x + v.y * dir.y;
    if (speed >= maxSpeed) continue;
    // With strength 140, halfway along and a step of 0.02 s, the gain is 140 * 0.75 * 0.02 = 2.1,
    // cut to what is left below maxSpeed. Motion across the stream is left as it was.
    const float gain = std::min(strength * (1 - 0.5f * at) * dt, maxSpeed - speed);
    body->SetVelocity(v + dir * gain);
  }
}

void Fan::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag != "Metaball_liquid") return;
  // A particle listed twice would be pushed twice in a step.
  for (const auto& p : blown_)
    if (p.Get() == &other.gameObject()) return;
  blown_.emplace_back(&other.gameObject());
  if (quietFor_ >= 1) AudioAssistant::Shot(NameSound::WHOOSH);
  quietFor_ = 0;
}

void Fan::Deserialize(sluice::FieldReader& r) {
  r.Field("strength", strength);
  r.Field("reach", reach);
  r.Field("width", width);
  r.Field("maxSpeed", maxSpeed);
}
