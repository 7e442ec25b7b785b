// A text label, drawn at the output's resolution. Labels take no pointer hits unless asked to, so a label
// over a button never swallows its taps.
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

  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
