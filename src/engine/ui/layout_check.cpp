#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/render_pass.h"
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
  UIBox box{};
  const GameObject* object = nullptr;
  const GameObject* layer = nullptr;
  const GameObject* panel = nullptr;  // for a label: the nearest ancestor that draws an image, if any
  Rect panelRect;
  size_t drawn = 0;         // place in the draw order, back to front
  bool opaque = false;      // an image that hides what lies under `covered`
  Rect covered;             // an opaque image's box less its rounded corners
  bool seeThrough = false;  // an image that lets what lies under it show
  std::string text;
  const UIText* label = nullptr;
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

struct Context {
  std::unordered_set<const UIButton*> clickable;
  std::unordered_map<const Component*, size_t> drawn;
};

void Collect(const GameObject& object, const Context& context, std::vector<Found>& out) {
  if (!object.activeSelf() || object.isDestroying()) return;
  const GameObject* layer = LayerOf(object);
  if (!layer) {
    for (const Transform* child : object.transform().children()) Collect(child->gameObject(), context, out);
    return;
  }
  for (auto& c : object.components()) {
    auto* element = dynamic_cast<const UIElement*>(c.get());
    if (!element) continue;
    std::optional<UIBox::Kind> kind;
    if (auto* button = dynamic_cast<const UIButton*>(element)) {
      if (context.clickable.contains(button)) kind = UIBox::Kind::Button;
    } else if (auto* text = dynamic_cast<const UIText*>(element)) {
      if (!text->text.empty() && Shown(*text)) kind = UIBox::Kind::Text;
    } else if (dynamic_cast<const UIImage*>(element) && Shown(*element)) {
      kind = UIBox::Kind::Image;
    }
    if (!kind) continue;
    Found found;
    found.box = {*kind, PathOf(object), element->ScreenRect(), {}};
    found.object = &object;
    found.layer = layer;
    if (auto it = context.drawn.find(element); it != context.drawn.end()) found.drawn = it->second;
    if (auto* text = dynamic_cast<const UIText*>(element); text && *kind == UIBox::Kind::Text) {
      found.text = text->text;
      found.label = text;
      found.box.ink = text->InkRect();
      if (const UIImage* panel = PanelOf(object)) {
        found.panel = &panel->gameObject();
        found.panelRect = panel->ScreenRect();
      }
    }
    if (auto* image = dynamic_cast<const UIImage*>(element); image && *kind == UIBox::Kind::Image) {
      const float alpha = CanvasAlpha(object) * std::min(image->color.a, image->gradient ? image->colorBottom.a : 1.0f);
      found.opaque = alpha >= 0.99f && image->shape == UIImage::Shape::Rect;
      found.seeThrough = alpha < 0.99f;
      if (found.opaque) {
        // What the rounded corners leave covered: the box less the corners' depth at 45 degrees.
        const Rect r = found.box.rect;
        const float cut = std::min(image->cornerRadius * 0.3f, std::min(r.w, r.h) * 0.5f);
        found.covered = {r.x + cut, r.y + cut, r.w - 2 * cut, r.h - 2 * cut};
      }
    }
    out.push_back(std::move(found));
  }
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), context, out);
}

std::vector<Found> FindBoxes(Engine& engine) {
  Context context;
  for (const UIButton* button : ClickableButtons(engine)) context.clickable.insert(button);
  const std::vector<Component*> items = RenderPass::ScreenItems(engine);
  for (size_t i = 0; i < items.size(); ++i) context.drawn[items[i]] = i;
  std::vector<Found> found;
  for (auto& o : engine.objects())
    if (!o->transform().parent()) Collect(*o, context, found);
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

// The see-through boxes of layers drawn above a label that it shows through: a screen-wide dim is meant to
// be looked through, and a box that repeats the label in place (the same display on the screen above)
// hides nothing; a label under an opaque box is hidden and shows through nothing.
std::vector<const Found*> ShowingThrough(const Found& label, const std::vector<Found>& all, const Rect& screen) {
  std::vector<const Found*> through;
  for (const Found& f : all)
    if (f.opaque && f.drawn > label.drawn && Inside(label.box.rect, f.covered)) return {};
  for (const Found& f : all) {
    if (!f.seeThrough || f.drawn < label.drawn || f.layer == label.layer || Inside(screen, f.box.rect) ||
        !Overlap(label.box.rect, f.box.rect))
      continue;
    const bool repeated = std::any_of(all.begin(), all.end(), [&](const Found& u) {
      return u.box.kind == UIBox::Kind::Text && u.layer == f.layer && u.text == label.text &&
             IsAncestor(*f.object, *u.object) && std::fabs(u.box.rect.x - label.box.rect.x) <= kSlack &&
             std::fabs(u.box.rect.y - label.box.rect.y) <= kSlack;
    });
    if (!repeated) through.push_back(&f);
  }
  return through;
}

// A line's box holds the font's whole height, accents and descenders included, so neighbouring lines'
// boxes touch where their letters do not: two labels clash when their blocks share a quarter of the smaller
// one. A one-glyph label is a decoration (a title's letters) set close to its neighbours on purpose.
bool TextsClash(const Found& a, const Found& b) {
  if (GlyphCount(a.text) <= 1 || GlyphCount(b.text) <= 1) return false;
  const Rect &p = a.box.ink, &q = b.box.ink;
  const float w = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
  const float h = std::min(p.y + p.h, q.y + q.h) - std::max(p.y, q.y);
  if (w <= kSlack || h <= kSlack) return false;
  return w * h > 0.25f * std::min(p.w * p.h, q.w * q.h);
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
      if (Overlap(a.rect, buttons[j]->box.rect))
        faults.push_back(Describe(a) + " overlaps " + Describe(buttons[j]->box));
  }
  for (const Found* label : texts) {
    const Found& t = *label;
    if (!Inside(t.box.rect, screen)) faults.push_back(Describe(t.box) + " leaves the screen");
    if (t.panel && !Inside(t.box.rect, t.panelRect))
      faults.push_back(Describe(t.box) + " leaves its panel " + PathOf(*t.panel));
    for (const Found* b : buttons)
      if (b->layer == t.layer && !IsAncestor(*b->object, *t.object) && Overlap(t.box.rect, b->box.rect) &&
          !Inside(t.box.rect, b->box.rect))
        faults.push_back(Describe(t.box) + " lies under " + Describe(b->box));
    for (const Found* s : ShowingThrough(t, all, screen))
      faults.push_back(Describe(t.box) + " shows through " + Describe(s->box));
    if (t.label && !t.label->Fitted().fits) {
      char needs[64];
      std::snprintf(needs, sizeof needs, " (%.0fx%.0f)", t.box.ink.w, t.box.ink.h);
      faults.push_back(Describe(t.box) + " overflows its box with \"" + t.text + "\"" + needs);
    }
  }
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const Found& a = *texts[i];
      const Found& b = *texts[j];
      if (a.layer == b.layer && TextsClash(a, b))
        faults.push_back(Describe(a.box) + " overlaps the text of " + Describe(b.box));
    }
  return faults;
}

}  // namespace sluice
