/*
 * Switches an object between its authored placement and a wide one as the screen's shape changes.
 * Awake must record the authored position and anchors before the first Apply overwrites them.
 * Apply acts only when the wide state differs from the one last applied, so the values it set are
 * not rewritten every frame.
 */
#include "engine/ui/wide_placement.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_element.h"

namespace sluice {

bool WidePlacement::IsWide() const {
  const Vec2 screen = engine().logicalSize();
  // The height test guards the division; 1920 by 1080 gives about 1.78, wide at the default 1.4.
  return screen.y > 0 && screen.x / screen.y >= minWidthRatio;
}

void WidePlacement::Awake() {
  authoredPosition_ = transform().localPosition.xy();
  for (auto& c : gameObject().components())
    if (auto* element = dynamic_cast<UIElement*>(c.get()))
      authoredAnchors_.emplace_back(element->anchorMin, element->anchorMax);
}

void WidePlacement::Apply() {
  const bool wide = IsWide();
  if (applied_ == static_cast<int>(wide)) return;
  applied_ = wide;
  if (placeWhenWide) {
    const Vec2 position = wide ? widePosition : authoredPosition_;
    transform().localPosition = {position.x, position.y, transform().localPosition.z};
    // A button's image and hit box are two elements on one object: they move together.
    size_t k = 0;
    // Elements are matched to their recorded anchors by order, and the bound on k leaves alone
    // those beyond the record.
    for (auto& c : gameObject().components())
      if (auto* element = dynamic_cast<UIElement*>(c.get()); element && k < authoredAnchors_.size()) {
        element->anchorMin = wide ? wideAnchorMin : authoredAnchors_[k].first;
        element->anchorMax = wide ? wideAnchorMax : authoredAnchors_[k].second;
        ++k;
      }
  }
  for (auto& shown : showWhenWide)
    if (GameObject* o = shown.Get()) o->SetActive(wide);
}

void WidePlacement::Deserialize(FieldReader& r) {
  r.Field("minWidthRatio", minWidthRatio);
  // The field's presence is what counts, so a wide position of zero still moves the object.
  if (r.Has("widePosition")) {
    r.Field("widePosition", widePosition);
    placeWhenWide = true;
  }
  r.Field("wideAnchorMin", wideAnchorMin);
  r.Field("wideAnchorMax", wideAnchorMax);
  r.Field("showWhenWide", showWhenWide);
}

}  // namespace sluice
