#include "puzzle/throw_object.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace {
constexpr float kGravity = 10;
// A faster throw would cross a level in a frame or two: the target is then as good as unreachable.
constexpr float kMaxLaunchSpeed = 100;

struct Launch {
  float angleRad = 0;
  float speed = 0;
  std::string unreachable;  // empty when the throw works
};

// The ballistic launch from `start` at |angleDeg| that passes through `end`. A target above the launch line
// gets the speed of its mirror below it (a short throw) rather than none.
Launch Solve(sluice::Vec2 start, sluice::Vec2 end, int angleDeg) {
  Launch out;
  if (angleDeg <= -90 || angleDeg >= 90) {
    out.unreachable = "Angle " + std::to_string(angleDeg) + " is not between -90 and 90 degrees";
    return out;
  }
  const float dx = end.x - start.x, dy = end.y - start.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    out.unreachable = "the start or end point is not at a finite position";
    return out;
  }
  if (dx == 0 && dy == 0) {
    out.unreachable = "the end point is on the start point";
    return out;
  }
  const float a = static_cast<float>(std::abs(angleDeg)) * sluice::kPi / 180.0f;
  out.angleRad = dx < 0 ? -a : a;
  if (dx == 0) return out;  // straight above or below: dropped, not thrown
  const float c = std::cos(out.angleRad);
  const float drop = dx * std::tan(out.angleRad) - dy;  // how far below the launch line the target lies
  const float speed = std::sqrt(std::fabs(kGravity * dx * dx / (drop * 2 * c * c)));
  if (!std::isfinite(speed) || speed > kMaxLaunchSpeed) {
    out.unreachable = "no throw at Angle " + std::to_string(angleDeg) +
                      " reaches the end point (it lies on or too near the launch line)";
    return out;
  }
  out.speed = speed;
  return out;
}
}  // namespace

std::string ThrowObject::Unreachable() const {
  const sluice::GameObject* start = StartPoint.Get();
  const sluice::GameObject* end = EndPoint.Get();
  if (!start || !end) return "no start point or no end point";
  return Solve(start->transform().position().xy(), end->transform().position().xy(), Angle).unreachable;
}

bool ThrowObject::CalV() {
  sluice::GameObject* start = StartPoint.Get();
  sluice::GameObject* end = EndPoint.Get();
  if (!start || !end) return false;
  const Launch launch = Solve(start->transform().position().xy(), end->transform().position().xy(), Angle);
  Angle_Rad = launch.angleRad;
  V = launch.speed;
  return launch.unreachable.empty();
}

sluice::GameObject* ThrowObject::Fire() {
  sluice::GameObject* start = StartPoint.Get();
  sluice::GameObject* end = EndPoint.Get();
  if (!start || !end || Bullet.empty()) {
    sluice::LogWarning("thrower '" + gameObject().name + "' needs a start point, an end point and a bullet");
    return nullptr;
  }
  if (!CalV()) {
    sluice::LogWarning("thrower '" + gameObject().name + "': " + Unreachable() + "; nothing thrown");
    return nullptr;
  }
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
