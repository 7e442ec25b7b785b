#include "engine/ui/text.h"

#include "engine/render/draw_context.h"
#include "engine/scene/registry.h"
#include "engine/ui/paint.h"

namespace sluice {

void UIText::Draw(DrawContext& ctx) {
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f || text.empty()) return;
  const Rect r = ScreenRect();
  const float scale = std::fabs(transform().lossyScale().y);
  Vec2 anchor = r.Center();
  if (align == 0) anchor.x = r.x;
  if (align == 2) anchor.x = r.x + r.w;
  const TextAlign a = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Center;
  if (shadowColor.a > 0)
    ctx.list.AddText({text, anchor + Vec2{0, fontSize * scale * 0.06f}, fontSize * scale, paint.Apply(shadowColor), a,
                      bold});
  ctx.list.AddText({text, anchor, fontSize * scale, paint.Apply(color), a, bold});
}

void UIText::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("align", align);
  r.Field("shadowColor", shadowColor);
}

}  // namespace sluice
