// A text label, drawn at the output's resolution. Long text wraps between words within the element's
// width (or `maxWidth`), "\n" always breaks a line, and the block is centred on the element vertically.
// Text too big for the element is fitted to it (text_fit.h). A label with a `textId` shows that text of the
// player's language, `text` as written being its English fallback; a `text` that differs from the id's
// English is shown as written.
// Labels take no pointer hits unless asked to, so a label over a button never swallows its taps.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/text_fit.h"
#include "engine/ui/ui_element.h"

namespace sluice {

class UIText : public UIElement {
 public:
  UIText() { raycastTarget = false; }

  std::string text;
  std::string textId;
  float fontSize = 56;
  Color color{1, 1, 1, 1};
  bool bold = true;
  int align = 1;  // 0 left, 1 centre, 2 right
  Color shadowColor{0, 0, 0, 0};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // reference pixels around every glyph
  bool wrap = true;
  float maxWidth = 0;  // the wrapping width in reference pixels; 0 is the element's width

  // Every label's size is multiplied by this (the larger-text setting).
  static inline float textScale = 1.0f;

  // The text of `textId` in the current language, when the language changed since it was last read.
  void Localize();
  // How the text is drawn in its box now, and the box its block fills on screen.
  const TextFit& Fitted() const;
  Rect InkRect() const;

  // Frames are not always drawn (headless runs): the text follows the language every frame.
  void Update() override { Localize(); }
  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;

 private:
  std::string english_;
  uint64_t revision_ = 0;
  struct FitKey {
    std::string text;
    float size = -1, w = 0, h = 0, outline = 0;
    bool bold = false, wrap = false;
    float maxWidth = 0;
    bool measured = false;
  };
  mutable FitKey fitKey_;
  mutable TextFit fit_;
};

}  // namespace sluice
