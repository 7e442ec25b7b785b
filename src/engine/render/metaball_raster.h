// Draws each liquid source as one fluid: a metaball field thresholded into a filled body with an outline band,
// an anti-aliased edge and a soft highlight. Runs on the CPU into a small RGBA image that is stretched on screen.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/math.h"

namespace sluice {

struct MetaballLayer {  // one liquid source
  std::span<const Vec2> centers;  // particle centres in image pixel coordinates
  float radius = 4.0f;            // particle influence radius in image pixels
  Color fill;
  Color outline;
  float alphaCutoff = 0.6f;  // field threshold of the surface
  // Outline band just inside the surface, 0.35 px wide per unit (3.5 -> about 1.2 px); 0 draws no outline.
  float outlineStrength = 3.5f;
  // Pixels the field is blurred over before the threshold (two box passes of this radius each way): evens out
  // the scallops each surface particle raises; 0 keeps the bare field.
  int smoothing = 0;
};

// Composites every layer, in order, into `pixels` (width*height, 0xAABBGGRR straight alpha, cleared first).
// Field = sum over particles of (1 - d^2/radius^2)^3, blurred by `smoothing`; the surface is where it reaches
// alphaCutoff.
void RasterizeMetaballs(std::span<const MetaballLayer> layers, int width, int height, std::vector<uint32_t>& pixels);
// Room for pictures up to width x height in `pixels` and in this thread's working buffers, so that drawing
// them allocates nothing.
void ReserveMetaballs(int width, int height, std::vector<uint32_t>& pixels);

}  // namespace sluice
