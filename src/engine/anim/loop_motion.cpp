/*
 * Drives one endless tween of a progress value from 0 to 1 while the component is enabled. Apply
 * turns that progress into a pose computed from the stored rest pose, not from the current one, so
 * repeated loops do not drift. Disabling kills the tween and applies progress 0.
 */
#include "engine/anim/loop_motion.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

void LoopMotion::OnEnable() {
  Transform& t = transform();
  // Captured on the first enable only; later shows reuse the same rest pose.
  if (!hasRest_) {
    restPosition_ = t.localPosition;
    restScale_ = t.localScale;
    restRotation_ = t.localEulerAngles.z;
    hasRest_ = true;
  }
  // Both lambdas outlive this call, so they share the progress through a shared_ptr.
  auto progress = std::make_shared<float>(0.0f);
  tween_ = engine()
               .tweens()
               .To([progress] { return *progress; },
                   [this, progress](float v) {
                     *progress = v;
                     Apply(v);
                   },
                   1.0f, duration)
               .SetEase(ease)
               .SetDelay(delay)
               .SetLoops(-1, yoyo ? LoopType::Yoyo : LoopType::Restart)
               .SetUpdate(unscaledTime)
               .SetTarget(LifeToken());
}

// Back to the authored pose, so a reshown object starts its loop from there.
void LoopMotion::OnDisable() {
  tween_.Kill();
  if (hasRest_) Apply(0);
}

void LoopMotion::Apply(float t) {
  Transform& tr = transform();
  switch (property) {
    case Property::Offset:
      tr.localPosition = {restPosition_.x + to.x * t, restPosition_.y + to.y * t, restPosition_.z};
      break;
    case Property::Scale: {
      // `to` is a factor, so t = 0 must give 1: with to.x = 1.2, t = 0.5 gives 1.1 times the rest
      // scale.
      const float sx = 1 + (to.x - 1) * t, sy = 1 + (to.y - 1) * t;
      tr.localScale = {restScale_.x * sx, restScale_.y * sy, restScale_.z};
      break;
    }
    case Property::Rotation: tr.localEulerAngles.z = restRotation_ + to.x * t; break;
  }
}

void LoopMotion::Deserialize(FieldReader& r) {
  r.Field("property", property, {"offset", "scale", "rotation"});
  r.Field("to", to);
  r.Field("duration", duration);
  r.Field("delay", delay);
  std::string easeName;
  r.Field("ease", easeName);
  // An absent or empty name keeps the current ease.
  if (!easeName.empty()) {
    bool unknown = false;
    ease = ParseEase(easeName, &unknown);
    if (unknown) r.Bad("ease", "unknown ease '" + easeName + "'");
  }
  r.Field("yoyo", yoyo);
  r.Field("unscaledTime", unscaledTime);
}

}  // namespace sluice
