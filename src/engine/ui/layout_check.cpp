#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"

namespace sluice {
namespace {

// Rounding in anchors and scales leaves edges a fraction of a pixel off; a real fault is larger.
constexpr float kSlack = 1.0f;

struct Found {
  UIBox box;
  const GameObject* object;
  const GameObject* layer;
  const GameObject* panel;  // for a label: the nearest ancestor that draws an image, if any
  Rect panelRect;
};

bool Shown(const UIElement& element) {
  return element.isActiveAndEnabled() && CanvasAlpha(element.gameObject()) > 0.001f;
}

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

// The layer an element belongs to: its outermost canvas, or null for UI outside any layer.
const GameObject* LayerOf(const GameObject& object) {
  const GameObject* layer = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<UICanvas>()) layer = &t->gameObject();
  return layer;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

const UIImage* PanelOf(const GameObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (auto* image = t->gameObject().GetComponent<UIImage>(); image && Shown(*image)) return image;
  return nullptr;
}

void Collect(const GameObject& object, const std::unordered_set<const UIButton*>& clickable, std::vector<Found>& out) {
  if (!object.activeSelf() || object.isDestroying()) return;
  const GameObject* layer = LayerOf(object);
  if (!layer) {
    for (const Transform* child : object.transform().children()) Collect(child->gameObject(), clickable, out);
    return;
  }
  for (auto& c : object.components()) {
    auto* element = dynamic_cast<const UIElement*>(c.get());
    if (!element) continue;
    std::optional<UIBox::Kind> kind;
    if (auto* button = dynamic_cast<const UIButton*>(element)) {
      if (clickable.contains(button)) kind = UIBox::Kind::Button;
    } else if (auto* text = dynamic_cast<const UIText*>(element)) {
      if (!text->text.empty() && Shown(*text)) kind = UIBox::Kind::Text;
    } else if (dynamic_cast<const UIImage*>(element) && Shown(*element)) {
      kind = UIBox::Kind::Image;
    }
    if (!kind) continue;
    Found found{{*kind, PathOf(object), element->ScreenRect()}, &object, layer, nullptr, {}};
    if (*kind == UIBox::Kind::Text)
      if (const UIImage* panel = PanelOf(object)) {
        found.panel = &panel->gameObject();
        found.panelRect = panel->ScreenRect();
      }
    out.push_back(std::move(found));
  }
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), clickable, out);
}

std::vector<Found> FindBoxes(Engine& engine) {
  std::unordered_set<const UIButton*> clickable;
  for (const UIButton* button : ClickableButtons(engine)) clickable.insert(button);
  std::vector<Found> found;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) Collect(*o, clickable, found);
  return found;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

std::string Describe(const UIBox& box) {
  char rect[96];
  std::snprintf(rect, sizeof rect, " (%.0f,%.0f %.0fx%.0f)", box.rect.x, box.rect.y, box.rect.w, box.rect.h);
  return std::string(ToString(box.kind)) + " " + box.path + rect;
}

}  // namespace

const char* ToString(UIBox::Kind kind) {
  switch (kind) {
    case UIBox::Kind::Button: return "button";
    case UIBox::Kind::Text: return "text";
    case UIBox::Kind::Image: return "image";
  }
  return "?";
}

std::vector<UIBox> VisibleUIBoxes(Engine& engine) {
  std::vector<UIBox> boxes;
  for (Found& f : FindBoxes(engine)) boxes.push_back(std::move(f.box));
  return boxes;
}

std::vector<std::string> LayoutFaults(Engine& engine) {
  const std::vector<Found> all = FindBoxes(engine);
  const Vec2 size = engine.logicalSize();
  const Rect screen{0, 0, size.x, size.y};
  std::vector<const Found*> buttons, texts;
  for (const Found& f : all) {
    if (f.box.kind == UIBox::Kind::Button) buttons.push_back(&f);
    if (f.box.kind == UIBox::Kind::Text) texts.push_back(&f);
  }
  std::vector<std::string> faults;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const UIBox& a = buttons[i]->box;
    if (std::min(a.rect.w, a.rect.h) < kMinTouchTarget - kSlack)
      faults.push_back(Describe(a) + " is smaller than a fingertip");
    if (!Inside(a.rect, screen)) faults.push_back(Describe(a) + " leaves the screen");
    for (size_t j = i + 1; j < buttons.size(); ++j)
      if (Overlap(a.rect, buttons[j]->box.rect)) faults.push_back(Describe(a) + " overlaps " + Describe(buttons[j]->box));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const Found& t = *texts[i];
    if (!Inside(t.box.rect, screen)) faults.push_back(Describe(t.box) + " leaves the screen");
    if (t.panel && !Inside(t.box.rect, t.panelRect))
      faults.push_back(Describe(t.box) + " leaves its panel " + PathOf(*t.panel));
    for (const Found* b : buttons)
      if (b->layer == t.layer && !IsAncestor(*b->object, *t.object) && Overlap(t.box.rect, b->box.rect) &&
          !Inside(t.box.rect, b->box.rect))
        faults.push_back(Describe(t.box) + " lies under " + Describe(b->box));
  }
  return faults;
}

}  // namespace sluice
