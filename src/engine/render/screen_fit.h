// The uniform fit of the logical canvas into an output of any size, centred with bars on the spare sides.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

namespace sluice {

struct Letterbox {
  float scale = 1;  // output pixels per logical pixel
  Vec2 offset;      // output pixel of the canvas's top-left corner

  static Letterbox Fit(Vec2 outputPixels, Vec2 logicalSize) {
    if (!(logicalSize.x > 0) || !(logicalSize.y > 0) || !(outputPixels.x > 0) || !(outputPixels.y > 0)) return {};
    Letterbox box;
    box.scale = std::min(outputPixels.x / logicalSize.x, outputPixels.y / logicalSize.y);
    // Whole-pixel offsets keep text and image edges on the pixel grid.
    box.offset = {std::floor((outputPixels.x - logicalSize.x * box.scale) * 0.5f),
                  std::floor((outputPixels.y - logicalSize.y * box.scale) * 0.5f)};
    return box;
  }
  Vec2 ToPixels(Vec2 logical) const { return logical * scale + offset; }
  Vec2 ToLogical(Vec2 pixels) const { return (pixels - offset) / scale; }
};

}  // namespace sluice
