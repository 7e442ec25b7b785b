// The logical screen and how it fills the output. UI is authored for a reference resolution of 1080x1920;
// the logical screen has the output's aspect and always contains the reference, so it is 1080 wide on a
// tall phone and 1920 high on a tablet, and it fills the output uniformly with no bars.
#pragma once

#include <string_view>

#include "engine/base/math.h"

namespace sluice {

inline constexpr Vec2 kReferenceResolution{1080, 1920};

// The logical screen for an output of `pixels` (the reference itself for a size that is not positive).
inline Vec2 LogicalScreenSize(Vec2 pixels) {
  if (!(pixels.x > 0) || !(pixels.y > 0)) return kReferenceResolution;
  const Vec2 r = kReferenceResolution;
  if (pixels.y * r.x >= pixels.x * r.y) return {r.x, r.x * pixels.y / pixels.x};  // 9:16 or taller
  return {r.y * pixels.x / pixels.y, r.y};
}

// How far in from each edge the screen is covered (a notch, rounded corners, the system's bars): UI pinned
// to an edge keeps clear of it (ui/layout.h). Shares of the screen's width (left, right) and height (top,
// bottom) as the page reports them, or logical pixels, as the engine hands them out.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool operator==(const ScreenInsets&) const = default;
};

// The uniform map from logical pixels to output pixels; both share the origin (top-left).
struct ScreenFit {
  float scale = 1;  // output pixels per logical pixel

  static ScreenFit For(Vec2 outputPixels) {
    if (!(outputPixels.x > 0) || !(outputPixels.y > 0)) return {};
    return {outputPixels.x / LogicalScreenSize(outputPixels).x};
  }
  Vec2 ToPixels(Vec2 logical) const { return logical * scale; }
  Vec2 ToLogical(Vec2 pixels) const { return pixels / scale; }
};

// Reads "WxH" (positive whole numbers, at most 16384 each); false for anything else.
bool ParsePixelSize(std::string_view text, int& width, int& height);

}  // namespace sluice
