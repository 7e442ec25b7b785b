/*
 * Finds a size and wrapping for a text by trying candidates through the installed measuring
 * function. FitText returns the first candidate that fits, so the order of its attempts is the
 * order of preference, and one line at a smaller size beats wrapped lines at a larger one.
 */
#include "engine/ui/text_fit.h"

#include <algorithm>
#include <cmath>

namespace sluice {
namespace {

TextMeasureFn g_measure = nullptr;

// Rounding of glyph advances at pixel sizes leaves a pixel or two either way; that is no overflow.
constexpr float kSlack = 2.0f;

bool Within(const TextExtent& e, float w, float h) { return e.width <= w + kSlack && e.height <= h + kSlack; }

}  // namespace

void SetTextMeasure(TextMeasureFn measure) { g_measure = measure; }

size_t GlyphCount(std::string_view text) {
  // UTF-8 continuation bytes start with the bits 10, so counting the other bytes counts code
  // points: a two-byte letter counts once.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
bool CanMeasureText() { return g_measure != nullptr; }

TextExtent MeasureText(std::string_view text, float size, bool bold, float wrapWidth, float outline) {
  return g_measure ? g_measure(text, size, bold, wrapWidth, outline) : TextExtent{};
}

TextFit FitText(const TextFitRequest& q) {
  TextFit fit{q.size, q.canWrap, {}, true};
  // With nothing to measure the text counts as fitting, and its extent stays empty.
  if (!g_measure || q.text.empty() || q.size <= 0) return fit;
  const float w = q.boxWidth, h = q.boxHeight;
  const float asWritten = q.canWrap ? (q.wrapWidth > 0 ? q.wrapWidth : w) : 0;
  fit.extent = MeasureText(q.text, q.size, q.bold, asWritten, q.outline);
  if (Within(fit.extent, w, h)) return fit;
  // Steps of about 3 % from the label's size to the floor, the floor itself last.
  const float floor = std::min(q.size, q.floor > 0 ? q.floor : q.size * kTextFitFloor);
  constexpr int kSteps = 10;
  // With size 100 and floor 70, step 1 gives 97 and step 10 gives 70.
  auto sizeAt = [&](int step) { return q.size - (q.size - floor) * static_cast<float>(step) / kSteps; };
  for (int step = 1; step <= kSteps; ++step) {
    const float s = sizeAt(step);
    const TextExtent e = MeasureText(q.text, s, q.bold, 0, q.outline);
    if (Within(e, w, h)) return {s, false, e, true};
  }
  if (q.canWrap) {
    // Step 0 is included because the first attempt may have wrapped at a width other than the
    // box's.
    for (int step = 0; step <= kSteps; ++step) {
      const float s = sizeAt(step);
      const TextExtent e = MeasureText(q.text, s, q.bold, w, q.outline);
      if (Within(e, w, h)) return {s, true, e, true};
    }
  }
  const TextExtent e = MeasureText(q.text, floor, q.bold, q.canWrap ? w : 0, q.outline);
  return {floor, q.canWrap, e, false};
}

}  // namespace sluice
