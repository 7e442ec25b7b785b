/*
 * A tap sets IsRotate, and Update runs the RotateEffect on the same object until the pointer is
 * released.
 */
#include "puzzle/pull_trigget_wall.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/feedback.h"

void Pull_trigget_wall::Start() {
  Feedback::Prepare(gameObject(), {FeedbackEvent::WALL_PULL});
  Rotate_Controll.Reset(GetComponent<RotateEffect>());
  // Switched off at the start so that the wall rests until it is first held.
  if (RotateEffect* motor = Rotate_Controll.Get()) motor->SetEnabled(false);
  else sluice::LogWarning("wall pin '" + gameObject().name + "': no RotateEffect; it will not turn");
}

void Pull_trigget_wall::OnClick() {
  IsRotate = true;
  Feedback::Fire(gameObject(), FeedbackEvent::WALL_PULL);
}

void Pull_trigget_wall::Update() {
  RotateEffect* motor = Rotate_Controll.Get();
  if (!motor) return;  // reported at start
  if (IsRotate) {
    // The release frame still turns: the motor stops on the frame after.
    if (engine().input.pointerReleased()) IsRotate = false;
    // Speed is handed over again on each turning frame, so a change to it takes effect during a
    // hold.
    motor->SetSpeedRotZ(Speed);
    motor->SetEnabled(true);
  } else {
    motor->SetEnabled(false);
  }
}

void Pull_trigget_wall::Deserialize(sluice::FieldReader& r) { r.Field("Speed", Speed); }
