/*
 * Runs a timed beam that removes liquid. Start collects the line renderers and loads the timer for
 * the starting state; each Update then counts down, flips the state when due, places the beam at
 * full length and, if on, casts a ray that may shorten it. The full-length placement has to come
 * before the ray, whose hits overwrite it.
 */
#include "puzzle/laser.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

// If the layer gets index 3, the mask is 0xFFFFFFF7: every layer but that one.
void Laser::Awake() {
  // The laser's own objects sit on this layer so they never stop its ray.
  rayMask_ = ~(1u << sluice::Layers::Add("Laser"));
}

void Laser::Start() {
  LineRender.clear();
  if (sluice::GameObject* line = LaserLine.Get()) {
    for (sluice::Transform* child : line->transform().children())
      if (auto* renderer = child->gameObject().GetComponent<sluice::LineRenderer>()) LineRender.emplace_back(renderer);
    line->SetActive(IsOn);
  }
  count = IsOn ? LifeOn : LifeOff;
}

void Laser::ChangeState() {
  const bool wasOn = IsOn;
  IsOn = !IsOn;
  // The timer is set afresh, not added to, so time overshot in the last frame is dropped; a zero
  // duration lasts one frame.
  count = wasOn ? LifeOff : LifeOn;
  if (sluice::GameObject* line = LaserLine.Get()) line->SetActive(!wasOn);
}

void Laser::SetBeamEnd(sluice::Vec3 end) {
  for (auto& ref : LineRender)
    if (sluice::LineRenderer* line = ref.Get()) line->SetPosition(1, end);
}

void Laser::Update() {
  count -= engine().time.deltaTime;
  if (count <= 0) ChangeState();

  const sluice::Vec2 p = transform().position().xy();
  const float theta = transform().rotationZ() * sluice::kDegToRad;
  const sluice::Vec2 offset{0, OffsetY};
  // OffsetY is along world y and does not turn with the laser: at the origin, turned 90 degrees,
  // with Len 100 and OffsetY 0.5, the end is (0, 100.5).
  const sluice::Vec2 e = p + sluice::Vec2{std::cos(theta), std::sin(theta)} * Len + offset;
  sluice::GameObject* impact = Laser_impact.Get();
  if (impact) impact->transform().SetPosition({e, 0});
  for (auto& ref : LineRender) {
    if (sluice::LineRenderer* line = ref.Get()) {
      line->SetPosition(0, {p + offset, 0});
      line->SetPosition(1, {e, 0});
    }
  }
  if (!IsOn) return;

  const sluice::Vec2 along = e - p;
  const float length = along.Length();
  // A zero length has no direction and would divide by zero below.
  if (length <= 0) return;
  for (const sluice::RaycastHit2D& hit : engine().physics().RaycastAll(p, along * (1 / length), kRayLength, rayMask_)) {
    if (!hit.collider) continue;
    sluice::GameObject& object = hit.collider->gameObject();
    if (object.tag == "Metaball_liquid") {
      object.SetActive(false);
      if (impact) impact->transform().SetPosition({hit.point, 0});
      // Liquid does not block the beam, so the search goes on; this relies on hits coming nearest
      // first.
      continue;
    }
    SetBeamEnd({hit.point + offset, 0});
    if (impact) impact->transform().SetPosition({hit.point, 0});
    break;
  }
}

void Laser::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag == "Metaball_liquid") other.gameObject().SetActive(false);
}

void Laser::Deserialize(sluice::FieldReader& r) {
  r.Field("LifeOn", LifeOn);
  r.Field("LifeOff", LifeOff);
  r.Field("OffsetY", OffsetY);
  r.Field("IsOn", IsOn);
  r.Field("LaserLine", LaserLine);
  r.Field("Laser_impact", Laser_impact);
  r.Field("Len", Len);
}
