/*
 * Hangs a dynamic body on a revolute joint anchored to its parent's static body, then watches its
 * spin to play a sound. Start makes the joint and sets a flag the later callbacks rely on: without
 * it FixedUpdate stays silent and OnDestroy releases nothing.
 */
#include "puzzle/seesaw.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"

namespace {
constexpr float kDegrees = 57.29578f;
}

void Seesaw::Start() {
  auto* plank = GetComponent<sluice::Rigidbody2D>();
  sluice::Transform* parent = transform().parent();
  if (!plank || !plank->body() || plank->bodyType != sluice::RigidbodyType::Dynamic || !parent) {
    sluice::LogWarning("seesaw '" + gameObject().name + "' needs a dynamic body and a stand to turn on");
    return;
  }
  stand_.Reset(&parent->gameObject());
  b2Body* anchor = engine().physics().StaticBodyFor(parent->gameObject());
  b2Body* body = plank->body();
  restAngle_ = body->GetAngle();
  b2RevoluteJointDef def;
  // Initialize takes the bodies' present angles as the joint's zero, so a plank placed at 10
  // degrees with a limit of 25 can swing from -15 to 35.
  def.Initialize(anchor, body, body->GetPosition());
  def.enableLimit = true;
  def.lowerAngle = -limit / kDegrees;
  def.upperAngle = limit / kDegrees;
  def.enableMotor = friction > 0;
  // A motor that aims for zero speed acts as friction: it opposes turning with no more than the
  // torque set below.
  def.motorSpeed = 0;
  def.maxMotorTorque = friction;
  body->GetWorld()->CreateJoint(&def);
  jointMade_ = true;
}

void Seesaw::FixedUpdate() {
  auto* plank = GetComponent<sluice::Rigidbody2D>();
  if (!jointMade_ || !plank) return;
  const bool fast = std::fabs(plank->angularVelocity()) > tipSpeed;
  // Sounds only on the step that crosses the threshold; the plank must slow down again before
  // another tip can be heard.
  if (fast && !tipping_) AudioAssistant::Shot(NameSound::TIP);
  tipping_ = fast;
}

float Seesaw::Tilt() const {
  auto* plank = GetComponent<sluice::Rigidbody2D>();
  if (!plank || !plank->body()) return 0;
  return (plank->body()->GetAngle() - restAngle_) * kDegrees;
}

// The joint goes with either body; the stand's body is shared with the stand's own colliders.
void Seesaw::OnDestroy() {
  if (sluice::GameObject* stand = stand_.Get(); jointMade_ && stand) engine().physics().ReleaseStaticBody(*stand);
}

void Seesaw::Deserialize(sluice::FieldReader& r) {
  r.Field("limit", limit);
  r.Field("friction", friction);
  r.Field("tipSpeed", tipSpeed);
}
