#include "puzzle/throw_trigger.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/pull_trigger_base.h"
#include "puzzle/throw_object.h"

void ThrowTrigger::Start() {
  if (!Thrower) Thrower.Reset(GetComponent<ThrowObject>());
  if (!Thrower) sluice::LogWarning("throw trigger '" + gameObject().name + "' has no thrower; it does nothing");
  if (Pull_trigger_base* pin = Pin.Get()) {
    hasPin_ = true;
    pinStart_ = pin->transform().position().xy();
    pinStartAngle_ = pin->transform().rotationZ();
  }
}

bool ThrowTrigger::PinOpened() const {
  // Tells a trigger that never had a pin from one whose pin has since been destroyed; the latter
  // counts as open.
  if (!hasPin_) return false;
  Pull_trigger_base* pin = Pin.Get();
  if (!pin || !pin->gameObject().activeInHierarchy()) return true;  // a pin taken away is open too
  const float moved = sluice::Distance(pin->transform().position().xy(), pinStart_);
  // The remainder wraps the difference into -180 to 180: a pin going from 350 to 10 degrees has
  // turned 20, not 340.
  const float turned = std::fabs(std::remainder(pin->transform().rotationZ() - pinStartAngle_, 360.0f));
  return moved >= PinTravel || turned >= PinTurn;
}

void ThrowTrigger::Throw() {
  if (ThrowObject* thrower = Thrower.Get()) thrower->Fire();
  fired_ = true;
  sinceThrow_ = 0;
}

void ThrowTrigger::Update() {
  const float dt = engine().time.deltaTime;
  if (fired_) {
    if (Interval <= 0) return;
    sinceThrow_ += dt;
    if (sinceThrow_ >= Interval) Throw();
    return;
  }
  elapsed_ += dt;
  if ((Delay >= 0 && elapsed_ >= Delay) || PinOpened()) Throw();
}

void ThrowTrigger::OnTriggerEnter2D(sluice::Collider2D& other) {
  if (OnLiquid && !fired_ && other.gameObject().tag == "Metaball_liquid") Throw();
}

void ThrowTrigger::Deserialize(sluice::FieldReader& r) {
  r.Field("Thrower", Thrower);
  r.Field("Delay", Delay);
  r.Field("Pin", Pin);
  r.Field("PinTravel", PinTravel);
  r.Field("PinTurn", PinTurn);
  r.Field("OnLiquid", OnLiquid);
  r.Field("Interval", Interval);
}
