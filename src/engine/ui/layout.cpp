#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/screen_fit.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_element.h"

namespace sluice {
namespace {

struct Anchors {
  Vec2 min, max;
};

// What the children of a UI object anchor against.
struct AnchorFrame {
  Vec2 shift;   // logical pixels the object has moved from its authored place
  Vec2 growth;  // how much larger than authored it is, in its parent's (unscaled) pixels
  Vec2 scale;   // its transform's scale, which its children's offsets are multiplied by
  // How far in from its left and top (insetMin) and right and bottom (insetMax) edges the screen's covered
  // edges reach, in the same pixels as growth: a child pinned to an edge keeps clear of it.
  Vec2 insetMin, insetMax;
};

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

std::optional<Anchors> NodeAnchors(const GameObject& object) {
  if (auto* element = object.GetComponent<UIElement>()) return Anchors{element->anchorMin, element->anchorMax};
  if (auto* canvas = object.GetComponent<UICanvas>()) return Anchors{canvas->anchorMin, canvas->anchorMax};
  return std::nullopt;
}

// One axis of a child's place in its parent's frame: a child pinned at an edge (anchor 0 or 1) moves in by
// that edge's inset, one pinned in between by a share of the nearer edge's, one pinned at the centre not at
// all; a stretched child keeps reaching the parent's edges and passes their insets on to its own children.
struct AxisPlace {
  float shift, insetMin, insetMax;
};
AxisPlace PlaceAxis(float min, float max, float insetMin, float insetMax) {
  if (min < max) return {0, min == 0 ? insetMin : 0, max == 1 ? insetMax : 0};
  return {std::max(0.0f, 1 - 2 * min) * insetMin - std::max(0.0f, 2 * min - 1) * insetMax, 0, 0};
}

AnchorFrame Place(const AnchorFrame& parent, Anchors a) {
  const Vec2 middle = (a.min + a.max) * 0.5f - Vec2{0.5f, 0.5f};
  const AxisPlace x = PlaceAxis(a.min.x, a.max.x, parent.insetMin.x, parent.insetMax.x);
  const AxisPlace y = PlaceAxis(a.min.y, a.max.y, parent.insetMin.y, parent.insetMax.y);
  return {parent.shift + Mul(Mul(middle, parent.growth) + Vec2{x.shift, y.shift}, parent.scale),
          Mul(a.max - a.min, parent.growth), {}, {x.insetMin, y.insetMin}, {x.insetMax, y.insetMax}};
}

AnchorFrame ParentFrame(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    const GameObject& ancestor = t->gameObject();
    if (auto anchors = NodeAnchors(ancestor)) {
      AnchorFrame frame = Place(ParentFrame(ancestor), *anchors);
      frame.scale = Abs(t->lossyScale());
      return frame;
    }
  }
  const Engine& engine = object.engine();
  const ScreenInsets covered = engine.safeAreaInsets();
  return {{}, engine.logicalSize() - kReferenceResolution, {1, 1}, {covered.left, covered.top},
          {covered.right, covered.bottom}};
}

}  // namespace

Vec2 ReferenceOrigin(const Engine& engine) { return (engine.logicalSize() - kReferenceResolution) * 0.5f; }
Vec2 ReferenceToScreen(const Engine& engine, Vec2 reference) { return reference + ReferenceOrigin(engine); }
Vec2 ScreenToReference(const Engine& engine, Vec2 screen) { return screen - ReferenceOrigin(engine); }

Vec2 ScreenCentre(const GameObject& object) {
  if (const auto* element = object.GetComponent<UIElement>()) return element->ScreenRect().Center();
  return ReferenceToScreen(object.engine(), object.transform().position().xy());
}

Rect AnchoredRect(const GameObject& object, Vec2 size, Vec2 anchorMin, Vec2 anchorMax) {
  const AnchorFrame parent = ParentFrame(object);
  const AnchorFrame self = Place(parent, {anchorMin, anchorMax});
  // On that 1200-wide screen, a root element at x 1000 with both anchors at 1 lands at 1000 + 60
  // (origin) + 60 (shift) = 1120, still 80 from the right edge.
  const Vec2 centre = ReferenceToScreen(object.engine(), object.transform().position().xy()) + self.shift;
  const Vec2 extent = Mul(size + self.growth, Abs(object.transform().lossyScale()));
  return {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f, extent.x, extent.y};
}

}  // namespace sluice
