// Coloured triangles straight into 32-bit ARGB pixels, on the CPU, with no allocation. It follows the pixel
// rules of SDL 2's software renderer (vertices cut to whole pixels, pixel centres tested against edges with
// a top-left tie rule, colours interpolated in integers, an axis-aligned quad of one colour filled as a
// rectangle, translucent pixels blended in 8-bit steps), so a frame drawn here matches one drawn by SDL;
// but it blends each pixel in place instead of through a scratch surface per triangle, which makes it
// many times faster on the scenes we draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// The pixel writes of a drawing, in order, to play back onto a target of the same shape: what it leaves there is
// the same, pixel for pixel, as drawing it again, without working out a single edge or colour.
struct RasterRecording {
  enum class Op : uint8_t {
    Fill,       // one colour written
    BlendFlat,  // one colour blended, as a triangle blends
    Store,      // the next `count` colours written
    Blend,      // the next `count` colours blended, as a triangle blends
    BlendRect,  // one colour blended, as a rectangle blends
  };
  struct Span {
    uint32_t offset;  // of the first pixel, in pixels from the target's start (rows of `pitch`)
    uint32_t count;
    uint32_t color;   // ARGB; Store and Blend take theirs from `colors`, in order
    Op op;
  };
  std::vector<Span> spans;
  std::vector<uint32_t> colors;
  int width = 0, height = 0, pitch = 0;
  int runs = 0;  // calls that made it

  void Start(PixelTarget target);  // empties it for a drawing onto `target`
  bool Fits(PixelTarget target) const { return target.width == width && target.height == height && target.pitch == pitch; }
  size_t Entries() const { return colors.size() + spans.size(); }  // what it holds, spans and colours
};

// Draws `vertices` as triangles, three a triangle, in order. Opaque pixels are written, translucent ones
// blended over what is there. With `record`, the writes are also added to it.
void RasterizeTriangles(PixelTarget target, std::span<const RasterVertex> vertices, RasterRecording* record = nullptr);
// Plays a recording back onto a target it Fits.
void Replay(PixelTarget target, const RasterRecording& recording);

}  // namespace sluice
