// Fitting a label's text into its box: the text keeps its size when it fits as written; otherwise it shrinks
// on one line down to a floor (70 % of its authored size, so larger text never ends smaller than the
// normal size would), and failing that wraps between words at the box's width (when the label
// wraps) at the largest size from its own down to the floor whose lines fit the box's height. What is still
// too big is drawn at the floor and reported by the layout check. Measuring needs the fonts, which the
// video back end provides (SetTextMeasure); with none set, text is drawn as written.
#pragma once

#include <cstddef>
#include <string_view>

namespace sluice {

struct TextExtent {
  float width = 0, height = 0;
};

// The block `text` makes at `size` (reference pixels), wrapped between words at `wrapWidth` when positive,
// including an outline of `outline` pixels on every side.
using TextMeasureFn = TextExtent (*)(std::string_view text, float size, bool bold, float wrapWidth, float outline);

void SetTextMeasure(TextMeasureFn measure);
bool CanMeasureText();
TextExtent MeasureText(std::string_view text, float size, bool bold, float wrapWidth, float outline);

inline constexpr float kTextFitFloor = 0.7f;  // of the label's size as authored

struct TextFit {
  float size = 0;
  bool wrapped = false;  // lines broken at the box's width
  TextExtent extent;     // of the block as drawn
  bool fits = true;
};

struct TextFitRequest {
  std::string_view text;
  float size = 0;
  float floor = 0;  // the smallest size to shrink to; 0 for kTextFitFloor of `size`
  bool bold = true;
  float outline = 0;
  float boxWidth = 0, boxHeight = 0;
  bool canWrap = true;
  float wrapWidth = 0;  // the label's own wrapping width when it wraps as written; 0 for the box's
};

TextFit FitText(const TextFitRequest& request);

// The characters of UTF-8 text (what a lone-glyph decoration is told apart by).
size_t GlyphCount(std::string_view text);

}  // namespace sluice
