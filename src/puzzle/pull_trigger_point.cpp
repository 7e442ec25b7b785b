/*
 * A tap flips IsClose, and Update then slides the pin to the matching path point over the
 * following frames.
 */
#include "puzzle/pull_trigger_point.h"

#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/feedback.h"

void Pull_trigger_point::OnClick() {
  IsClose = !IsClose;
  // The collider switches at the tap, not on arrival, so an opening pin stops blocking before it
  // has moved.
  if (auto* collider = GetComponent<sluice::Collider2D>()) collider->SetEnabled(IsClose);
  Feedback::Fire(gameObject(), IsClose ? FeedbackEvent::PIN_PUSH : FeedbackEvent::PIN_PULL);
}

void Pull_trigger_point::Start() {
  Feedback::Prepare(gameObject(), {FeedbackEvent::PIN_PULL, FeedbackEvent::PIN_PUSH});
  if (List_poitns.size() < 2)
    sluice::LogWarning("pin '" + gameObject().name + "': needs two path points (closed, open); it will not move");
}

void Pull_trigger_point::Update() {
  if (List_poitns.size() < 2) return;  // reported at start
  const sluice::Vec2 target = (IsClose ? List_poitns[0] : List_poitns[1]).xy();
  // Speed is in units per second: at 10, a frame of 0.02 s moves the pin at most 0.2, without
  // overshooting.
  const sluice::Vec2 next = sluice::MoveTowards(transform().position().xy(), target, Speed * engine().time.deltaTime);
  transform().SetPosition({next, 0});
}

void Pull_trigger_point::Deserialize(sluice::FieldReader& r) {
  r.Field("IsClose", IsClose);
  r.Field("Speed", Speed);
}
