#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "engine/ui/paint.h"

namespace sluice {

void UIText::Localize() {
  if (textId.empty() || revision_ == Localization::Revision()) return;
  revision_ = Localization::Revision();
  // A template's instance that writes its own English over an inherited id ("" on a kit button) means that
  // text, not the id's.
  text = english_ == Localization::English(textId) ? Localization::Text(textId, english_) : english_;
}

const TextFit& UIText::Fitted() const {
  const Rect r = ScreenRect();
  const float scale = std::fabs(transform().lossyScale().y);
  const float size = fontSize * scale * textScale, outline = outlineWidth * scale;
  const float wrapAt = maxWidth > 0 ? maxWidth * scale : 0;
  FitKey& k = fitKey_;
  // Compared in place: a steady label allocates nothing here.
  if (k.text == text && k.size == size && k.w == r.w && k.h == r.h && k.outline == outline && k.bold == bold &&
      k.wrap == wrap && k.maxWidth == wrapAt && k.measured == CanMeasureText())
    return fit_;
  k.text = text;
  k.size = size;
  k.w = r.w;
  k.h = r.h;
  k.outline = outline;
  k.bold = bold;
  k.wrap = wrap;
  k.maxWidth = wrapAt;
  k.measured = CanMeasureText();
  TextFitRequest request;
  // A lone glyph is a drawing (a title's letter, a mark) sized by hand: it is drawn as written.
  request.text = GlyphCount(text) > 1 ? std::string_view(text) : std::string_view();
  request.size = size;
  // Larger text grows what has room and shrinks no further than the authored size would.
  request.floor = fontSize * scale * kTextFitFloor;
  request.bold = bold;
  request.outline = outline;
  request.boxWidth = r.w;
  request.boxHeight = r.h;
  request.canWrap = wrap;
  request.wrapWidth = wrapAt;
  fit_ = FitText(request);
  return fit_;
}

Rect UIText::InkRect() const {
  const Rect r = ScreenRect();
  const TextExtent e = Fitted().extent;
  const float x = align == 0 ? r.x : align == 2 ? r.x + r.w - e.width : r.Center().x - e.width * 0.5f;
  return {x, r.Center().y - e.height * 0.5f, e.width, e.height};
}

void UIText::Draw(DrawContext& ctx) {
  Localize();
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f || text.empty()) return;
  const Rect r = ScreenRect();
  const float scale = std::fabs(transform().lossyScale().y);
  const TextFit& fit = Fitted();
  const bool asWritten = fit.size == fontSize * scale * textScale && fit.wrapped == wrap;
  DrawText label;  // its text given to the list, which keeps the storage
  label.position = r.Center();
  if (align == 0) label.position.x = r.x;
  if (align == 2) label.position.x = r.x + r.w;
  label.size = fit.size;
  label.align = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Center;
  label.bold = bold;
  if (asWritten) {
    if (wrap) label.maxWidth = maxWidth > 0 ? maxWidth * scale : r.w;
  } else if (fit.wrapped) {
    label.maxWidth = r.w;
  }
  if (shadowColor.a > 0) {
    DrawText shadow = label;
    shadow.position.y += label.size * 0.06f + outlineWidth * scale;
    shadow.color = paint.Apply(shadowColor);
    shadow.outlineWidth = outlineWidth * scale;
    shadow.outlineColor = shadow.color;
    ctx.list.AddText(shadow, text);
  }
  label.color = paint.Apply(color);
  label.outlineWidth = outlineWidth * scale;
  label.outlineColor = paint.Apply(outlineColor);
  ctx.list.AddText(label, text);
}

void UIText::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("text", text);
  r.Field("textId", textId);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("align", align);
  r.Field("shadowColor", shadowColor);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("wrap", wrap);
  r.Field("maxWidth", maxWidth);
  english_ = text;
  revision_ = 0;
  Localize();
}

}  // namespace sluice
