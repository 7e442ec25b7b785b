/*
 * Hit-tests the pointer against the UI and delivers presses to elements. The screen's items are
 * filtered to those that accept hits and put top-most first; the first whose rectangle holds the
 * point is the hit, and its receiver is then looked for up the hierarchy. Route repeats this at
 * the release, so a click needs both tests to lead to the same receiver. ClickableButtons asks the
 * same question at button centres.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/render/render_pass.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"

namespace sluice {
namespace {

// Hit-testable elements, top-most first, into `targets` (`items` holds the screen's items on the way).
const std::vector<UIElement*>& Targets(Engine& engine, std::vector<Component*>& items, std::vector<UIElement*>& targets) {
  RenderPass::ScreenItems(engine, items);
  targets.clear();
  for (Component* item : items)
    if (auto* element = dynamic_cast<UIElement*>(item); element && AcceptsPointer(*element))
      targets.push_back(element);
  std::reverse(targets.begin(), targets.end());
  return targets;
}

std::vector<UIElement*> Targets(Engine& engine) {
  std::vector<Component*> items;
  std::vector<UIElement*> targets;
  Targets(engine, items, targets);
  return targets;
}

UIElement* TopmostAt(const std::vector<UIElement*>& targets, Vec2 screen) {
  for (UIElement* element : targets)
    if (element->ScreenRect().Contains(screen)) return element;
  return nullptr;
}

// An object that is switched off or being destroyed ends the descent, so nothing below it is
// collected either. An object's own buttons come before its children's, which gives the hierarchy
// order.
void CollectButtons(GameObject& object, std::vector<UIButton*>& out) {
  if (!object.activeSelf() || object.isDestroying()) return;
  for (auto& c : object.components())
    if (auto* button = dynamic_cast<UIButton*>(c.get())) out.push_back(button);
  for (Transform* child : object.transform().children()) CollectButtons(child->gameObject(), out);
}

}  // namespace

bool AcceptsPointer(const UIElement& element) {
  if (!element.raycastTarget || !element.isActiveAndEnabled()) return false;
  float alpha = 1;
  // The walk starts at the element's own object, so a canvas or group sitting beside it counts as
  // well.
  for (const Transform* t = &element.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (auto* canvas = o.GetComponent<UICanvas>()) {
      if (!canvas->blocksRaycasts || !canvas->interactable) return false;
      // Nested alphas multiply: 0.05 under 0.01 gives 0.0005, under the 0.001 limit below, so the
      // element takes no hits though neither alpha is zero.
      alpha *= canvas->alpha;
    }
    if (auto* group = o.GetComponent<CanvasGroup>()) {
      if (!group->blocksRaycasts || !group->interactable) return false;
      alpha *= group->alpha;
    }
    if (auto* raycaster = o.GetComponent<GraphicRaycaster>(); raycaster && !raycaster->enabled()) return false;
  }
  return alpha > 0.001f;
}

std::vector<UIElement*> RaycastAll(Engine& engine, Vec2 screen) {
  std::vector<UIElement*> hits = Targets(engine);
  std::erase_if(hits, [screen](UIElement* e) { return !e->ScreenRect().Contains(screen); });
  return hits;
}

UIElement* PointerReceiver(UIElement& hit) {
  if (hit.HandlesPointerEvents()) return &hit;
  // Starting at the hit's own object lets a button receive a hit on an image that shares its
  // object.
  for (const Transform* t = &hit.transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->HandlesPointerEvents() && e->isActiveAndEnabled())
        return e;
  return &hit;
}

std::vector<UIButton*> ClickableButtons(Engine& engine) {
  std::vector<UIButton*> buttons;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) CollectButtons(*o, buttons);
  const std::vector<UIElement*> targets = Targets(engine);
  std::erase_if(buttons, [&](UIButton* b) {
    if (!b->interactable || !b->isActiveAndEnabled() || CanvasAlpha(b->gameObject()) <= 0.001f) return true;
    // One point decides: a button covered at its centre is dropped even when its edges are free.
    // The hit may be the button's own label, so the receiver is compared and not the hit.
    UIElement* hit = TopmostAt(targets, b->ScreenRect().Center());
    return !hit || PointerReceiver(*hit) != b;
  });
  return buttons;
}

void PointerRouter::Route(Engine& engine) {
  // Room for every object's items before a press needs it: the lists grow with the scene, not at a tap.
  if (const size_t objects = engine.objects().size(); items_.capacity() < objects) {
    // Doubling spaces the growth out: 100 objects reserve room for 200, and nothing is reserved
    // again until there are more than that.
    items_.reserve(2 * objects);
    targets_.reserve(2 * objects);
  }
  Input& in = engine.input;
  if (in.rawPressed()) {
    pressed_.Reset();
    if (UIElement* hit = TopmostAt(Targets(engine, items_, targets_), in.pointerScreen())) {
      in.CapturePointer();
      UIElement* receiver = PointerReceiver(*hit);
      // Set before the callback, so pressedElement() already names the receiver while
      // OnPointerDown runs.
      pressed_.Reset(receiver);
      receiver->OnPointerDown();
    }
  }
  if (in.rawReleased() && in.pointerCaptured()) {
    // The release point is tested before OnPointerUp, so elements that callback moves do not
    // change what was hit.
    UIElement* hit = TopmostAt(Targets(engine, items_, targets_), in.pointerScreen());
    UIElement* pressed = pressed_.Get();
    pressed_.Reset();
    if (!pressed) return;
    pressed->OnPointerUp();
    if (hit && PointerReceiver(*hit) == pressed && pressed->isActiveAndEnabled()) pressed->OnPointerClick();
  }
}

}  // namespace sluice
