#include "puzzle/throw_object.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"

void ThrowObject::CalV() {
  sluice::GameObject* start = StartPoint.Get();
  sluice::GameObject* end = EndPoint.Get();
  if (!start || !end) return;
  const float dx = end->transform().position().x - start->transform().position().x;
  const float dy = end->transform().position().y - start->transform().position().y;
  const float a = static_cast<float>(std::abs(Angle)) * sluice::kPi / 180.0f;
  Angle_Rad = dx < 0 ? -a : a;
  const float c = std::cos(Angle_Rad);
  // The absolute value keeps an unreachable target from failing: it still gets a (short) throw.
  V = std::sqrt(std::fabs(10 * dx * dx / ((dx * std::tan(Angle_Rad) - dy) * 2 * c * c)));
}

sluice::GameObject* ThrowObject::Fire() {
  sluice::GameObject* start = StartPoint.Get();
  sluice::GameObject* end = EndPoint.Get();
  if (!start || !end || Bullet.empty()) {
    sluice::LogWarning("thrower '" + gameObject().name + "' needs a start point, an end point and a bullet");
    return nullptr;
  }
  CalV();
  sluice::GameObject* thrown = engine().Instantiate(Bullet);
  if (!thrown) return nullptr;
  thrown->transform().SetPosition(start->transform().position());
  thrown->transform().localEulerAngles = {};
  auto* body = thrown->GetComponent<sluice::Rigidbody2D>();
  if (!body) {
    sluice::LogWarning("thrower '" + gameObject().name + "': bullet '" + Bullet + "' has no rigid body");
    return thrown;
  }
  const float a = static_cast<float>(std::abs(Angle)) * sluice::kPi / 180.0f;
  const bool right = end->transform().position().x - start->transform().position().x >= 0;
  body->AddForce(sluice::Vec2{right ? std::cos(a) : -std::cos(a), std::sin(a)} * (50 * V));
  return thrown;
}

void ThrowObject::Deserialize(sluice::FieldReader& r) {
  r.Field("StartPoint", StartPoint);
  r.Field("EndPoint", EndPoint);
  r.Field("Angle", Angle);
  r.Field("Bullet", Bullet);
}
