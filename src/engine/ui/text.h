// A text label, drawn at the output's resolution. Long text wraps between words within the element's
// width (or `maxWidth`), "\n" always breaks a line, and the block is centred on the element vertically.
// Labels take no pointer hits unless asked to, so a label over a button never swallows its taps.
#pragma once

#include <string>

#include "engine/ui/ui_element.h"

namespace sluice {

class UIText : public UIElement {
 public:
  UIText() { raycastTarget = false; }

  std::string text;
  float fontSize = 56;
  Color color{1, 1, 1, 1};
  bool bold = true;
  int align = 1;  // 0 left, 1 centre, 2 right
  Color shadowColor{0, 0, 0, 0};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // reference pixels around every glyph
  bool wrap = true;
  float maxWidth = 0;  // the wrapping width in reference pixels; 0 is the element's width

  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
