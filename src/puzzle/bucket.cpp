/*
 * Moves a bucket and its gate by the weight of the liquid inside. Trigger entries add particles to
 * held_; each fixed step drops those that left, takes the leak, weighs the rest and moves depth_
 * up or down, from which the bucket and gate positions follow. LateUpdate then redraws the ropes
 * to the new positions. Start must succeed first, as ready_ holds back both updates.
 */
#include "puzzle/bucket.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/particle_world.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"

namespace {
}

void Bucket::Start() {
  auto* rb = GetComponent<sluice::Rigidbody2D>();
  if (!rb || rb->bodyType != sluice::RigidbodyType::Kinematic || travel <= 0 || holdForce <= 0) {
    sluice::LogWarning("bucket '" + gameObject().name + "' needs a kinematic body, travel and a hold");
    return;
  }
  rest_ = transform().position().xy();
  const float angle = transform().rotationZ() / 57.29578f;
  // Unrotated this is (0, -1); at 90 degrees it is (1, 0).
  axis_ = {std::sin(angle), -std::cos(angle)};  // the bucket's own down
  if (sluice::GameObject* g = gate.Get()) gateRest_ = g->transform().position();
  ready_ = true;
}

// Projects the offset onto the axis stored by Start. For an upright bucket, x and y are simply the
// offset's own.
bool Bucket::Inside(const sluice::GameObject& particle) const {
  const sluice::Vec2 d = particle.transform().position().xy() - transform().position().xy();
  // In the bucket's own frame: x across, y up (against its down axis).
  const float x = -d.x * axis_.y + d.y * axis_.x, y = -(d.x * axis_.x + d.y * axis_.y);
  return x >= insideMin.x && x <= insideMax.x && y >= insideMin.y && y <= insideMax.y;
}

void Bucket::FixedUpdate() {
  if (!ready_) return;
  const float dt = engine().time.fixedDeltaTime;
  // The reference is tested before it is used, since a particle may have been destroyed since the
  // last step.
  std::erase_if(held_, [this](const sluice::Ref<sluice::GameObject>& p) {
    return !p || !p->activeInHierarchy() || !Inside(*p.Get());
  });
  if (leak > 0 && !held_.empty()) {
    // Collects fractions until a whole particle is owed: a leak of 5 a second at 0.02 s steps adds
    // 0.1, so about one particle goes every ten steps, oldest first.
    leaked_ += leak * dt;
    for (; leaked_ >= 1 && !held_.empty(); leaked_ -= 1) {
      held_.front()->SetActive(false);
      held_.erase(held_.begin());
    }
  } else {
    // An empty bucket builds up no debt that the next liquid would have to pay at once.
    leaked_ = 0;
  }
  sluice::Physics& physics = engine().physics();
  const float g = std::sqrt(physics.gravity().x * physics.gravity().x + physics.gravity().y * physics.gravity().y);
  const sluice::ParticleSettings& liquid = physics.particles().Settings();
  // A particle weighs as a disc: density times its area.
  const float drop = liquid.density * sluice::kPi * liquid.radius * liquid.radius;
  const float load = (GetComponent<sluice::Rigidbody2D>()->mass + drop * static_cast<float>(held_.size())) * g;
  // A load equal to the hold counts as lighter, so the bucket rises. The clamp keeps it between
  // its hanging place and full travel.
  depth_ = std::clamp(depth_ + (load > holdForce ? sinkSpeed : -riseSpeed) * dt, 0.0f, travel);
  GetComponent<sluice::Rigidbody2D>()->MovePosition(rest_ + axis_ * depth_);
  if (sluice::GameObject* gt = gate.Get()) {
    const float lift = depth_ * gateRatio;
    // Minus the axis, so the gate moves opposite to the bucket: a depth of 1 with a ratio of 2
    // lifts it by 2.
    const sluice::Vec2 to{gateRest_.x - axis_.x * lift, gateRest_.y - axis_.y * lift};
    if (auto* body = gt->GetComponent<sluice::Rigidbody2D>(); body && body->bodyType == sluice::RigidbodyType::Kinematic)
      body->MovePosition(to);
    else
      gt->transform().SetPosition({to.x, to.y, gateRest_.z});
  }
  const bool open = Sunk() > 0.5f;
  // Compared with the last step's state, so the sound plays once per crossing of half travel and
  // not on each step.
  if (open && !opened_) AudioAssistant::Shot(NameSound::TIP);
  opened_ = open;
}

void Bucket::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (other.gameObject().tag != "Metaball_liquid") return;
  // A particle can enter again while still listed, and a second entry would count its weight
  // twice.
  for (const auto& p : held_)
    if (p.Get() == &other.gameObject()) return;
  held_.emplace_back(&other.gameObject());
}

void Bucket::LateUpdate() {
  if (!ready_) return;
  // Measured from the resting place and not the current one, so the ropes' top stays put while the
  // bucket sinks.
  const sluice::Vec2 top = rest_ + pulley;
  if (sluice::GameObject* r = rope.Get())
    if (auto* line = r->GetComponent<sluice::LineRenderer>()) {
      const sluice::Vec3 at = transform().position();
      line->positions = {{top.x, top.y, 0}, {at.x + hook.x, at.y + hook.y, 0}};
    }
  sluice::GameObject* r = gateRope.Get();
  sluice::GameObject* g = gate.Get();
  if (auto* line = r ? r->GetComponent<sluice::LineRenderer>() : nullptr; line && g) {
    const sluice::Vec3 at = g->transform().position();
    line->positions = {{top.x, top.y, 0}, {at.x + gateHook.x, at.y + gateHook.y, 0}};
  }
}

// Depth and held particles are not read, so a bucket starts hanging and empty.
void Bucket::Deserialize(sluice::FieldReader& r) {
  r.Field("holdForce", holdForce);
  r.Field("travel", travel);
  r.Field("sinkSpeed", sinkSpeed);
  r.Field("riseSpeed", riseSpeed);
  r.Field("leak", leak);
  r.Field("insideMin", insideMin);
  r.Field("insideMax", insideMax);
  r.Field("gate", gate);
  r.Field("gateRatio", gateRatio);
  r.Field("rope", rope);
  r.Field("pulley", pulley);
  r.Field("hook", hook);
  r.Field("gateRope", gateRope);
  r.Field("gateHook", gateHook);
}
