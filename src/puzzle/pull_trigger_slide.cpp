#include "puzzle/pull_trigger_slide.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/feedback.h"

namespace {

constexpr float kDragThreshold = 0.5f;  // the pointer must leave the tap point by this much to drag
constexpr float kArriveRadius = 0.2f;
constexpr float kFollowRadius = 2.0f;  // the pointer must stay this near a path point to be followed

// The unsigned angle to +x, turned into the range the slider's art expects for downward segments.
float SegmentAngle(sluice::Vec2 v) {
  const float len = v.Length();
  float theta = len > 0 ? std::acos(std::clamp(v.x / len, -1.0f, 1.0f)) * sluice::kRadToDeg : 0.0f;
  if (v.y < 0) theta = v.x >= 0 ? 360 - theta : -theta;
  return theta;
}

}  // namespace

void Pull_trigger_slide::Start() {
  Feedback::Prepare(gameObject(), {FeedbackEvent::SLIDER_PULL});
  isRightWay = false;
  Target_index = 0;
  Rigi = GetComponent<sluice::Rigidbody2D>();
  if (!Rigi) sluice::LogWarning("slider '" + gameObject().name + "': no Rigidbody2D; it will not move");
  if (List_poitns.empty()) {
    sluice::LogWarning("slider '" + gameObject().name + "': no path points; it will not move");
    return;
  }
  if (isSelfMove && List_poitns.size() < 2)
    sluice::LogWarning("slider '" + gameObject().name + "': a self-moving slider needs 2 path points; it will not move");
  Current_index = NearestPoint(transform().position().xy(), 0);
}

void Pull_trigger_slide::OnClick() {
  IsSlide = true;
  origin_pos = engine().pointerWorld();
  Feedback::Fire(gameObject(), FeedbackEvent::SLIDER_PULL);
}

int Pull_trigger_slide::NearestPoint(sluice::Vec2 aim, int startIndex) const {
  int best = startIndex;
  float bestDistance = sluice::Distance(List_poitns[startIndex].xy(), aim);
  for (size_t i = 0; i < List_poitns.size(); ++i) {
    const float d = sluice::Distance(List_poitns[i].xy(), aim);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(std::find(List_poitns.begin(), List_poitns.end(), List_poitns[i]) - List_poitns.begin());
    }
  }
  return best;
}

void Pull_trigger_slide::Stop() {
  if (Rigi) Rigi->SetVelocity({0, 0});
}

void Pull_trigger_slide::Update() {
  if (!IsSlide && !isSelfMove) {
    Stop();
    return;
  }
  if (List_poitns.empty()) return;  // reported at start
  if (engine().input.pointerReleased()) IsSlide = false;

  const int last = static_cast<int>(List_poitns.size()) - 1;
  const sluice::Vec2 aim = isSelfMove ? List_poitns[isRightWay ? 0 : last].xy() : engine().pointerWorld();
  if (sluice::Distance(origin_pos, aim) < kDragThreshold) return;
  const sluice::Vec2 pos = transform().position().xy();
  if (sluice::Distance(pos, aim) < kArriveRadius) {
    if (isSelfMove) {
      // The end is reached before its segment counts as passed: it becomes the segment start, or a
      // two-point shuttle would find itself already at its next target and park.
      Current_index = isRightWay ? 0 : last;
      isRightWay = !isRightWay;
    }
    return;
  }

  Target_index = NearestPoint(aim, Target_index);
  if (Target_index == Current_index || sluice::Distance(List_poitns[Target_index].xy(), aim) > kFollowRadius) {
    Stop();
    return;
  }

  // Turning back mid-segment: the segment's far end becomes its start.
  const int d = Current_index < Target_index ? 1 : -1;
  if (d != wayMoving) {
    if (d == 1 && Current_index > 0) --Current_index;
    if (d == -1 && Current_index < last) ++Current_index;
    wayMoving = d;
  }

  const int next = Current_index + wayMoving;
  const sluice::Vec2 segment = List_poitns[std::max(Current_index, next)].xy() - List_poitns[std::min(Current_index, next)].xy();
  if (IsRotate) transform().SetEulerAngles({0, 0, SegmentAngle(segment)});

  const sluice::Vec2 nextPoint = List_poitns[next].xy();
  if (sluice::Distance(pos, nextPoint) > kArriveRadius) {
    if (Rigi) Rigi->MovePosition(sluice::MoveTowards(pos, nextPoint, speed * engine().time.deltaTime));
    return;
  }
  if (wayMoving > 0 && Current_index < last) ++Current_index;
  if (wayMoving < 0 && Current_index > 0) --Current_index;
  if (sluice::Distance(pos, List_poitns[Target_index].xy()) <= kArriveRadius) Stop();
}

void Pull_trigger_slide::Deserialize(sluice::FieldReader& r) {
  r.Field("IsRotate", IsRotate);
  r.Field("speed", speed);
  r.Field("isSelfMove", isSelfMove);
  r.Field("wayMoving", wayMoving);
  if (wayMoving != 1 && wayMoving != -1) {
    r.Bad("wayMoving", "must be 1 or -1");
    wayMoving = 1;
  }
}
