/*
 * Moves each child up from the height Start recorded for it, along a rectified sine; children
 * added after Start stay still.
 */
#include "ui/loading_dots.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void LoadingDots::Start() {
  for (sluice::Transform* child : transform().children()) restY_.push_back(child->localPosition.y);
}

void LoadingDots::Update() {
  const float t = engine().time.unscaledTime;
  const auto& children = transform().children();
  for (size_t i = 0; i < children.size() && i < restY_.size(); ++i) {
    // With the defaults each child trails its neighbour by 0.15 * 1.6 = 0.24 of a hop.
    const float phase = t * hopsPerSecond - static_cast<float>(i) * delay * hopsPerSecond;
    children[i]->localPosition.y = restY_[i] - height * std::fabs(std::sin(phase * sluice::kPi));
  }
}

void LoadingDots::Deserialize(sluice::FieldReader& r) {
  r.Field("height", height);
  r.Field("hopsPerSecond", hopsPerSecond);
  r.Field("delay", delay);
}
