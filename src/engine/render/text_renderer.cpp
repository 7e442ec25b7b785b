/*
 * Adds a component's text to the draw list, sized in pixels through the object's transform, after
 * Update has swapped in the translation whenever the string table's revision changes.
 */
#include "engine/render/text_renderer.h"

#include <cmath>

#include "engine/base/draw_list.h"
#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"

namespace sluice {

void TextRenderer::Localize() {
  if (textId.empty() || revision_ == Localization::Revision()) return;
  revision_ = Localization::Revision();
  text = Localization::Text(textId, english_);
}

void TextRenderer::Draw(DrawContext& ctx) {
  const Affine2 m = ctx.worldToScreen * transform().DrawToWorld();
  const float pixels = fontSize * m.UniformScale();
  // Written as a negation so that a NaN size is dropped too.
  if (!(pixels >= 1)) return;
  DrawText t;
  t.text = text;
  t.position = m.Apply({0, 0});
  t.size = pixels;
  t.color = color;
  t.bold = bold;
  if (outlineWidth > 0 && outlineColor.a > 0) {
    t.outlineWidth = outlineWidth / std::max(fontSize, 1e-6f) * pixels;
    t.outlineColor = outlineColor;
  }
  ctx.list.AddText(std::move(t));
}

void TextRenderer::Deserialize(FieldReader& r) {
  r.Field("text", text);
  r.Field("textId", textId);
  // Kept before Localize overwrites `text`, so later language changes still have the English to
  // fall back on.
  english_ = text;
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("outlineColor", outlineColor);
  r.Field("outlineWidth", outlineWidth);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
