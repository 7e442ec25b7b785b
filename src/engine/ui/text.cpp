#include "engine/ui/text.h"

#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/paint.h"

namespace sluice {

void UIText::Draw(DrawContext& ctx) {
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f || text.empty()) return;
  const Rect r = ScreenRect();
  const float scale = std::fabs(transform().lossyScale().y);
  DrawText label;
  label.text = text;
  label.position = r.Center();
  if (align == 0) label.position.x = r.x;
  if (align == 2) label.position.x = r.x + r.w;
  label.size = fontSize * scale;
  label.align = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Center;
  label.bold = bold;
  if (wrap) label.maxWidth = maxWidth > 0 ? maxWidth * scale : r.w;
  if (shadowColor.a > 0) {
    DrawText shadow = label;
    shadow.position.y += label.size * 0.06f + outlineWidth * scale;
    shadow.color = paint.Apply(shadowColor);
    shadow.outlineWidth = outlineWidth * scale;
    shadow.outlineColor = shadow.color;
    ctx.list.AddText(std::move(shadow));
  }
  label.color = paint.Apply(color);
  label.outlineWidth = outlineWidth * scale;
  label.outlineColor = paint.Apply(outlineColor);
  ctx.list.AddText(std::move(label));
}

void UIText::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("align", align);
  r.Field("shadowColor", shadowColor);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("wrap", wrap);
  r.Field("maxWidth", maxWidth);
}

}  // namespace sluice
