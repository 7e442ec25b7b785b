#include "engine/ui/ui.h"

#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/scene/registry.h"
#include "engine/render/render_pass.h"

namespace sluice {

const UICanvas* CanvasOf(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<UICanvas>()) return c;
  return nullptr;
}

float CanvasAlpha(const GameObject& object) {
  float alpha = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<UICanvas>()) alpha *= c->alpha;
  return alpha;
}

Rect UIElement::ScreenRect() const {
  const Vec2 c = transform().position().xy();
  const Vec2 s = transform().lossyScale();
  const Vec2 sz{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  return {c.x - sz.x * 0.5f, c.y - sz.y * 0.5f, sz.x, sz.y};
}

int UIElement::SortingOrder() const {
  const UICanvas* canvas = CanvasOf(gameObject());
  return (canvas ? canvas->sortingOrder : 0) * 1000 + sortingOrder;
}

void UIElement::Deserialize(FieldReader& r) {
  r.Field("size", size);
  r.Field("raycastTarget", raycastTarget);
  r.Field("sortingOrder", sortingOrder);
}

void UICanvas::Deserialize(FieldReader& r) {
  r.Field("sortingOrder", sortingOrder);
  r.Field("alpha", alpha);
  r.Field("blocksRaycasts", blocksRaycasts);
}

void UIImage::Draw(DrawContext& ctx) {
  const float alpha = CanvasAlpha(gameObject());
  if (alpha <= 0.001f) return;
  Rect r = ScreenRect();
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Horizontal) r.w *= f;
  if (fillMethod == FillMethod::Vertical) {
    r.y += r.h * (1 - f);
    r.h *= f;
  }
  if (r.w <= 0.5f || r.h <= 0.5f) return;
  const Color c = color.WithAlpha(color.a * alpha);
  const float radius = std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f});
  if (gradient) {
    const Vec2 pts[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    ctx.list.FillPolygonGradient(pts, c, colorBottom.WithAlpha(colorBottom.a * alpha));
  } else if (radius > 0.5f) {
    ctx.list.FillRoundedRect(r, radius, c);
  } else {
    ctx.list.FillRect(r, c);
  }
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // The outline follows the rounded corners, inset so it stays inside the element.
    const float inset = outlineWidth * 0.5f;
    const Rect in{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    const float cr = std::max(0.0f, radius - inset);
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{in.x + in.w - cr, in.y + cr}, {in.x + in.w - cr, in.y + in.h - cr},
                             {in.x + cr, in.y + in.h - cr}, {in.x + cr, in.y + cr}};
    for (int corner = 0; corner < 4; ++corner)
      for (int i = 0; i <= 6; ++i) {
        const float a = (-0.5f + corner * 0.5f + i / 12.0f) * kPi;
        pts.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * cr);
      }
    ctx.list.StrokePolyline(pts, outlineWidth, outlineColor.WithAlpha(outlineColor.a * alpha), true);
  }
}

void UIImage::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("color", color);
  r.Field("cornerRadius", cornerRadius);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("gradient", gradient);
  r.Field("colorBottom", colorBottom);
  r.Field("fillMethod", fillMethod, {"None", "Horizontal", "Vertical"});
  r.Field("fillAmount", fillAmount);
}

void UIText::Draw(DrawContext& ctx) {
  const float alpha = CanvasAlpha(gameObject());
  if (alpha <= 0.001f || text.empty()) return;
  const Rect r = ScreenRect();
  const float scale = std::fabs(transform().lossyScale().y);
  Vec2 anchor = r.Center();
  if (align == 0) anchor.x = r.x;
  if (align == 2) anchor.x = r.x + r.w;
  const TextAlign a = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Center;
  if (shadowColor.a > 0)
    ctx.list.AddText({text, anchor + Vec2{0, fontSize * scale * 0.06f}, fontSize * scale,
                      shadowColor.WithAlpha(shadowColor.a * alpha), a, bold});
  ctx.list.AddText({text, anchor, fontSize * scale, color.WithAlpha(color.a * alpha), a, bold});
}

void UIText::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  raycastTarget = false;
  r.Field("raycastTarget", raycastTarget);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("align", align);
  r.Field("shadowColor", shadowColor);
}

void UIButton::Click() {
  auto listeners = listeners_;  // a listener may change the list (or destroy this button)
  for (auto& fn : listeners) fn();
}

void UIButton::Update() {
  const Input& in = engine().input;
  auto topmostIsMe = [&] {
    auto hits = RenderPass::HitTest(engine(), in.pointerScreen());
    return !hits.empty() && hits.front() == this;
  };
  if (in.pointerPressed()) pressedInside_ = interactable && topmostIsMe();
  if (in.pointerReleased()) {
    const bool fire = pressedInside_ && interactable && topmostIsMe();
    pressedInside_ = false;
    if (fire) Click();
  }
}

void UIButton::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("interactable", interactable);
}

}  // namespace sluice
