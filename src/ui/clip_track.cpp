/*
 * Tweens one property of an object from a start value to an end value, both worked out from the
 * value the object had at rest. CaptureRest records that value once, from Awake or the first Play,
 * whichever comes first. Get and Set map the property to a Vec3, so a single tween serves all
 * four; alpha and rotation use only x.
 */
#include "ui/clip_track.h"

#include "engine/scene/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui.h"

using sluice::Vec3;

void ClipTrack::Awake() { CaptureRest(); }

// A clip may play before this track's own Awake (a parent switched on in the same frame).
void ClipTrack::CaptureRest() {
  // Captured once only: a replay in mid-motion would otherwise take a half-way value as the place
  // of rest.
  if (hasRest_) return;
  // Without a CanvasGroup, Set would have nothing to write alpha to, so one is added before the
  // first read.
  if (property == Property::Alpha && !GetComponent<sluice::CanvasGroup>())
    gameObject().AddComponent<sluice::CanvasGroup>();
  rest_ = Get();
  hasRest_ = true;
}

Vec3 ClipTrack::Get() const {
  const sluice::Transform& t = transform();
  switch (property) {
    case Property::Scale: return t.localScale;
    case Property::Position: return t.localPosition;
    case Property::Alpha: {
      const auto* group = GetComponent<sluice::CanvasGroup>();
      return {group ? group->alpha : 1.0f, 0, 0};
    }
    case Property::Rotation: return {t.localEulerAngles.z, 0, 0};
  }
  return {};
}

void ClipTrack::Set(Vec3 v) {
  sluice::Transform& t = transform();
  switch (property) {
    // Keeps the object's own z; the clip drives x and y only.
    case Property::Scale: t.localScale = {v.x, v.y, t.localScale.z}; break;
    case Property::Position: t.localPosition = {v.x, v.y, t.localPosition.z}; break;
    case Property::Alpha:
      if (auto* group = GetComponent<sluice::CanvasGroup>()) group->alpha = v.x;
      break;
    case Property::Rotation: t.localEulerAngles.z = v.x; break;
  }
}

float ClipTrack::Play() {
  CaptureRest();
  tween_.Kill();
  // A position track moves the object in from an offset to its own place.
  const Vec3 start = property == Property::Position ? rest_ + from : from;
  // A position `to` is an offset as well: with rest (100, 50), from (0, -200) starts at (100,
  // -150), and no `to` ends at (100, 50).
  const Vec3 end = to ? (property == Property::Position ? rest_ + *to : *to) : rest_;
  // Written before the tween is made, so the object already holds the start value during the
  // delay.
  Set(start);
  tween_ = engine()
               .tweens()
               .To([this] { return Get(); }, [this](Vec3 v) { Set(v); }, end, duration)
               .SetEase(ease)
               .SetDelay(delay)
               .SetLoops(loops, yoyo ? sluice::LoopType::Yoyo : sluice::LoopType::Restart)
               .SetTarget(LifeToken());
  // Delay 0.2, duration 0.3 and 2 loops give 0.8 seconds. A loop count of 0 is timed as one run.
  return loops < 0 ? -1.0f : delay + duration * static_cast<float>(std::max(loops, 1));
}

void ClipTrack::Deserialize(sluice::FieldReader& r) {
  r.Field("clips", clips);
  r.Field("property", property, {"scale", "position", "alpha", "rotation"});
  r.Field("from", from);
  if (r.Has("to")) {
    Vec3 v;
    r.Field("to", v);
    to = v;
  }
  r.Field("delay", delay);
  r.Field("duration", duration);
  std::string easeName;
  r.Field("ease", easeName);
  if (!easeName.empty()) {
    bool unknown = false;
    ease = sluice::ParseEase(easeName, &unknown);
    if (unknown) r.Bad("ease", "unknown ease '" + easeName + "'");
  }
  r.Field("loops", loops);
  r.Field("yoyo", yoyo);
}
