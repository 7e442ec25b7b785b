// Pointer routing: once a frame, right after input, a press is hit-tested once against the UI. When it
// lands on an element that takes hits, the UI owns that press until its release: the element (or the
// button it belongs to) gets OnPointerDown, then OnPointerUp at the release and OnPointerClick when the
// release is over it again, and the world's view of the pointer (Input::pointerPressed and the rest)
// sees nothing of it. A press that hits nothing goes to the world.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace sluice {

class Engine;
class UIElement;
class UIButton;
class Component;

class PointerRouter {
 public:
  void Route(Engine& engine);
  // The element holding the current press (for pressed looks), or null.
  UIElement* pressedElement() const { return pressed_.Get(); }

 private:
  Ref<UIElement> pressed_;
  // A press's hit test, in lists kept from frame to frame.
  std::vector<Component*> items_;
  std::vector<UIElement*> targets_;
};

// Whether `element` takes pointer hits now: a raycast target, shown (active, enabled, canvas alpha > 0),
// under canvases that all block raycasts and are interactable, with every GraphicRaycaster above enabled.
bool AcceptsPointer(const UIElement& element);
// The elements that take a hit at a logical screen point, top-most first.
std::vector<UIElement*> RaycastAll(Engine& engine, Vec2 screen);
// Where a hit on `hit` is delivered: the nearest element at or above it that handles pointer events
// (a button under its own label or icon), else `hit` itself.
UIElement* PointerReceiver(UIElement& hit);
// The buttons a tap could press right now (shown, interactable, and what a press at their own centre
// reaches), in hierarchy order.
std::vector<UIButton*> ClickableButtons(Engine& engine);

}  // namespace sluice
