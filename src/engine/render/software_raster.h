// Coloured triangles straight into 32-bit ARGB pixels, on the CPU, with no allocation. It follows the pixel
// rules of SDL 2's software renderer (vertices cut to whole pixels, pixel centres tested against edges with
// a top-left tie rule, colours interpolated in integers, an axis-aligned quad of one colour filled as a
// rectangle, translucent pixels blended in 8-bit steps), so a frame drawn here matches one drawn by SDL;
// but it blends each pixel in place instead of through a scratch surface per triangle, which makes it
// many times faster on the scenes we draw.
#pragma once

#include <cstdint>
#include <span>

namespace sluice {

// A vertex in output pixels; colour bytes straight (not premultiplied).
struct RasterVertex {
  float x = 0, y = 0;
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// An ARGB8888 image the rasteriser draws into (pitch in pixels).
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;
};

// Draws `vertices` as triangles, three a triangle, in order. Opaque pixels are written, translucent ones
// blended over what is there.
void RasterizeTriangles(PixelTarget target, std::span<const RasterVertex> vertices);

}  // namespace sluice
