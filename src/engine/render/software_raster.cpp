#include "engine/render/software_raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace sluice {
namespace {

// Vertices in half pixels (one fraction bit), cut to whole pixels first.
struct Point {
  int x, y;
};

uint32_t Pack(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// A translucent triangle pixel over the destination, in the 8-bit steps of SDL's blitter.
uint32_t BlendTrianglePixel(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 0) return dst;
  if (a == 255) return src;
  const uint32_t keep = 255 - a;
  auto channel = [&](int shift, uint32_t value) { return ((value * a) >> 8) + ((((dst >> shift) & 255) * keep) >> 8); };
  return channel(24, 255) << 24 | channel(16, (src >> 16) & 255) << 16 | channel(8, (src >> 8) & 255) << 8 |
         channel(0, src & 255);
}

// Division of sums in [0, 2^31) by one divisor below 2^31 as a multiply and a shift, exact (Granlund and
// Montgomery); other sums and divisors take the plain division.
class ExactDivision {
 public:
  explicit ExactDivision(int64_t divisor) : divisor_(divisor), usable_(divisor > 0 && divisor < (int64_t{1} << 31)) {
    if (!usable_) return;
    while ((int64_t{1} << shift_) < divisor) ++shift_;
    multiplier_ = ((uint64_t{1} << (31 + shift_)) / static_cast<uint64_t>(divisor)) + 1;
  }
  static bool Fast(int64_t n) { return n >= 0 && n < (int64_t{1} << 31); }
  // Only for a usable divisor and a sum that is Fast.
  uint32_t FastQuotient(uint64_t n) const { return static_cast<uint32_t>((n * multiplier_) >> (31 + shift_)); }
  int operator()(int64_t n) const {
    return usable_ && Fast(n) ? static_cast<int>(FastQuotient(static_cast<uint64_t>(n))) : static_cast<int>(n / divisor_);
  }

 private:
  int64_t divisor_;
  bool usable_;
  int shift_ = 0;
  uint64_t multiplier_ = 0;
};

// One translucent colour over many pixels: its own share of each channel is worked out once.
class FlatBlend {
 public:
  explicit FlatBlend(uint32_t src) : keep_(255 - (src >> 24)) {
    const uint32_t a = src >> 24;
    for (int k = 0; k < 4; ++k) share_[k] = (((k == 3 ? 255 : (src >> (8 * k)) & 255)) * a) >> 8;
  }
  uint32_t Apply(uint32_t dst) const {
    if (keep_ == 255) return dst;  // fully transparent
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= (share_[k] + ((((dst >> (8 * k)) & 255) * keep_) >> 8)) << (8 * k);
    return out;
  }

 private:
  uint32_t keep_;
  uint32_t share_[4];
};

int64_t Cross(Point a, Point b, int cx, int cy) {
  return int64_t{b.x - a.x} * (cy - a.y) - int64_t{b.y - a.y} * (cx - a.x);
}

bool IsTopLeft(Point a, Point b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Output coordinates are kept within this many pixels of the origin, far past any screen, so the integer
// steps below cannot overflow; what lies beyond is off screen anyway.
constexpr float kCoordinateLimit = 1 << 20;
float Limited(float v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }
bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Point ToPoint(const RasterVertex& v) { return {static_cast<int>(Limited(v.x)) * 2, static_cast<int>(Limited(v.y)) * 2}; }

bool SameColor(const RasterVertex& a, const RasterVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SamePlace(const RasterVertex& a, const RasterVertex& b) { return a.x == b.x && a.y == b.y; }

// Adds a run of one row's pixels to a recording, if there is one.
void Note(RasterRecording* record, PixelTarget t, const uint32_t* first, int count, RasterRecording::Op op, uint32_t color) {
  if (record) record->spans.push_back({static_cast<uint32_t>(first - t.pixels), static_cast<uint32_t>(count), color, op});
}

void FillTriangle(PixelTarget t, const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2,
                  RasterRecording* record) {
  if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return;  // no place to draw it
  const Point d0 = ToPoint(v0), d1 = ToPoint(v1), d2 = ToPoint(v2);
  int64_t area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  // The box spans (max - min) whole pixels from the first: the last column and row of a shape stay empty.
  int x0 = minX >> 1, y0 = minY >> 1;
  int x1 = x0 + ((maxX - minX) >> 1), y1 = y0 + ((maxY - minY) >> 1);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, t.width), y1 = std::min(y1, t.height);
  if (x1 <= x0 || y1 <= y0) return;

  const bool clockwise = area > 0;
  const int sign = clockwise ? 1 : -1;
  area = std::abs(area);
  const int64_t stepX0 = sign * ((d1.y - d2.y) << 1), stepX1 = sign * ((d2.y - d0.y) << 1), stepX2 = sign * ((d0.y - d1.y) << 1);
  const int64_t stepY0 = sign * ((d2.x - d1.x) << 1), stepY1 = sign * ((d0.x - d2.x) << 1), stepY2 = sign * ((d1.x - d0.x) << 1);
  const int px = (x0 << 1) + 1, py = (y0 << 1) + 1;  // the first pixel's centre
  int64_t row0 = sign * Cross(d1, d2, px, py), row1 = sign * Cross(d2, d0, px, py), row2 = sign * Cross(d0, d1, px, py);
  const int bias0 = IsTopLeft(d1, d2, clockwise) ? 0 : -1;
  const int bias1 = IsTopLeft(d2, d0, clockwise) ? 0 : -1;
  const int bias2 = IsTopLeft(d0, d1, clockwise) ? 0 : -1;
  row0 += bias0, row1 += bias1, row2 += bias2;

  const bool uniform = SameColor(v0, v1) && SameColor(v1, v2);
  if (uniform && v0.a == 0) return;
  const uint32_t flat = Pack(v0.a, v0.r, v0.g, v0.b);
  const FlatBlend over(flat);
  const bool opaque = v0.a == 255 && v1.a == 255 && v2.a == 255;
  const ExactDivision quotient(area);
  // Each channel's weighted sum (weights without the tie bias) is linear across the box: set up once.
  // Inside, the weights are at least zero and add up to the area, so every sum lies in [0, 255 * area].
  const bool fast = int64_t{255} * area < (int64_t{1} << 31);
  int64_t sumRow[4] = {}, sumStepX[4] = {}, sumStepY[4] = {};
  if (!uniform) {
    const uint8_t channel[3][4] = {{v0.a, v0.r, v0.g, v0.b}, {v1.a, v1.r, v1.g, v1.b}, {v2.a, v2.r, v2.g, v2.b}};
    for (int k = 0; k < 4; ++k) {
      sumRow[k] = (row0 - bias0) * channel[0][k] + (row1 - bias1) * channel[1][k] + (row2 - bias2) * channel[2][k];
      sumStepX[k] = int64_t{stepX0} * channel[0][k] + int64_t{stepX1} * channel[1][k] + int64_t{stepX2} * channel[2][k];
      sumStepY[k] = int64_t{stepY0} * channel[0][k] + int64_t{stepY1} * channel[1][k] + int64_t{stepY2} * channel[2][k];
    }
  }
  for (int y = y0; y < y1; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
    if (y > y0)
      for (int k = 0; k < 4; ++k) sumRow[k] += sumStepY[k];
    // The run of pixels where all three edge values are at least zero, solved per edge instead of tested.
    int first = 0, last = x1 - x0 - 1;
    auto clip = [&](int64_t value, int64_t step) {
      // Divisions in 32 bits when the numbers fit (nearly always): several times cheaper than in 64.
      auto divide = [](int64_t n, int64_t d) {
        return n <= INT32_MAX && d <= INT32_MAX ? static_cast<int64_t>(static_cast<int32_t>(n) / static_cast<int32_t>(d))
                                                : n / d;
      };
      if (step == 0) {
        if (value < 0) last = -1;
      } else if (step > 0) {
        if (value < 0) first = static_cast<int>(std::max<int64_t>(first, divide(-value + step - 1, step)));
      } else {
        last = value < 0 ? -1 : static_cast<int>(std::min<int64_t>(last, divide(value, -step)));
      }
    };
    clip(row0, stepX0);
    clip(row1, stepX1);
    clip(row2, stepX2);
    if (first > last) continue;
    uint32_t* out = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    const int count = last - first + 1;
    if (uniform) {
      if (v0.a == 255) std::fill(out + first, out + last + 1, flat);
      else
        for (int x = first; x <= last; ++x) out[x] = over.Apply(out[x]);
      Note(record, t, out + first, count, v0.a == 255 ? RasterRecording::Op::Fill : RasterRecording::Op::BlendFlat, flat);
      continue;
    }
    int64_t sum[4];
    const int64_t* step = sumStepX;
    for (int k = 0; k < 4; ++k) sum[k] = sumRow[k] + sumStepX[k] * first;
    if (fast && opaque) {
      uint64_t r = sum[1], g = sum[2], b = sum[3];
      for (int x = first; x <= last; ++x, r += step[1], g += step[2], b += step[3])
        out[x] = 0xff000000u | quotient.FastQuotient(r) << 16 | quotient.FastQuotient(g) << 8 | quotient.FastQuotient(b);
      if (record) {
        Note(record, t, out + first, count, RasterRecording::Op::Store, 0);
        record->colors.insert(record->colors.end(), out + first, out + last + 1);
      }
      continue;
    }
    Note(record, t, out + first, count, RasterRecording::Op::Blend, 0);
    if (fast) {
      uint64_t a = sum[0], r = sum[1], g = sum[2], b = sum[3];
      for (int x = first; x <= last; ++x, a += step[0], r += step[1], g += step[2], b += step[3]) {
        const uint32_t color = quotient.FastQuotient(a) << 24 | quotient.FastQuotient(r) << 16 |
                               quotient.FastQuotient(g) << 8 | quotient.FastQuotient(b);
        out[x] = BlendTrianglePixel(out[x], color);
        if (record) record->colors.push_back(color);
      }
      continue;
    }
    for (int x = first; x <= last; ++x) {
      int value[4];
      for (int k = 0; k < 4; ++k) {
        value[k] = quotient(sum[k]);
        sum[k] += step[k];
      }
      const uint32_t color = Pack(value[0], value[1], value[2], value[3]);
      out[x] = BlendTrianglePixel(out[x], color);
      if (record) record->colors.push_back(color);
    }
  }
}

// One translucent rectangle colour over many pixels: premultiplied once, with exact division, another rounding
// than a triangle's.
class RectangleBlend {
 public:
  explicit RectangleBlend(uint32_t src)
      : a_(src >> 24), keep_(255 - a_), r_(((src >> 16) & 255) * a_ / 255), g_(((src >> 8) & 255) * a_ / 255),
        b_((src & 255) * a_ / 255) {}
  uint32_t Apply(uint32_t d) const {
    return Pack(static_cast<int>((d >> 24) * keep_ / 255 + a_), static_cast<int>(((d >> 16) & 255) * keep_ / 255 + r_),
                static_cast<int>(((d >> 8) & 255) * keep_ / 255 + g_), static_cast<int>((d & 255) * keep_ / 255 + b_));
  }

 private:
  unsigned a_, keep_, r_, g_, b_;
};

// An axis-aligned rectangle of one colour: the position cut to whole pixels, the size too (at least one).
void FillRectangle(PixelTarget t, float x, float y, float w, float h, const RasterVertex& c, RasterRecording* record) {
  if (c.a == 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
  x = Limited(x), y = Limited(y), w = std::min(w, 2 * kCoordinateLimit), h = std::min(h, 2 * kCoordinateLimit);
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int x1 = std::min(left + std::max(static_cast<int>(w), 1), t.width);
  const int y1 = std::min(top + std::max(static_cast<int>(h), 1), t.height);
  if (x1 <= x0 || y1 <= y0) return;
  const uint32_t color = Pack(c.a, c.r, c.g, c.b);
  const RectangleBlend over(color);
  for (int row = y0; row < y1; ++row) {
    uint32_t* out = t.pixels + static_cast<ptrdiff_t>(row) * t.pitch + x0;
    if (c.a == 255) std::fill_n(out, x1 - x0, color);
    else
      for (int col = 0; col < x1 - x0; ++col) out[col] = over.Apply(out[col]);
    Note(record, t, out, x1 - x0, c.a == 255 ? RasterRecording::Op::Fill : RasterRecording::Op::BlendRect, color);
  }
}

// Two triangles that share a diagonal from the top-left to the bottom-right corner of an axis-aligned
// rectangle, all of one colour, are that rectangle; its corners come back in `rect` (x, y, w, h).
bool AsRectangle(std::span<const RasterVertex> first, std::span<const RasterVertex> second, float rect[4]) {
  for (int i = 1; i < 3; ++i)
    if (!SameColor(first[0], first[i]) || !SameColor(first[0], second[i])) return false;
  if (!SameColor(first[0], second[0])) return false;
  int shared[3];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    bool found = false;
    for (int j = 0; j < 3; ++j) found = found || SamePlace(second[k], first[j]);
    if (found && count < 3) shared[count] = k;
    count += found;
  }
  if (count != 2) return false;
  const RasterVertex& p = second[shared[0]];
  const RasterVertex& q = second[shared[1]];
  const RasterVertex& topLeft = p.x <= q.x ? p : q;
  const RasterVertex& bottomRight = p.x <= q.x ? q : p;
  if (!(topLeft.x < bottomRight.x) || !(topLeft.y < bottomRight.y)) return false;
  const RasterVertex& third = second[3 - shared[0] - shared[1]];
  const RasterVertex* other = nullptr;  // the first triangle's corner off the diagonal
  for (int j = 0; j < 3; ++j)
    if (!SamePlace(first[j], p) && !SamePlace(first[j], q)) other = &first[j];
  if (!other) return false;
  auto corner = [&](const RasterVertex& v, bool lowerLeft) {
    return lowerLeft ? v.x == topLeft.x && v.y == bottomRight.y : v.x == bottomRight.x && v.y == topLeft.y;
  };
  if (!((corner(third, true) && corner(*other, false)) || (corner(third, false) && corner(*other, true)))) return false;
  rect[0] = topLeft.x;
  rect[1] = topLeft.y;
  rect[2] = bottomRight.x - topLeft.x;
  rect[3] = bottomRight.y - topLeft.y;
  return true;
}

}  // namespace

void RasterRecording::Start(PixelTarget target) {
  spans.clear();
  colors.clear();
  width = target.width, height = target.height, pitch = target.pitch;
  runs = 0;
}

void RasterizeTriangles(PixelTarget target, std::span<const RasterVertex> vertices, RasterRecording* record) {
  if (record) ++record->runs;
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const size_t count = vertices.size() / 3 * 3;
  // Each triangle waits for the next, which may close it into a rectangle.
  const RasterVertex* pending = nullptr;
  for (size_t i = 0; i < count; i += 3) {
    const RasterVertex* current = &vertices[i];
    if (!pending) {
      pending = current;
      continue;
    }
    float rect[4];
    if (AsRectangle({pending, 3}, {current, 3}, rect)) {
      FillRectangle(target, rect[0], rect[1], rect[2], rect[3], *current, record);
      pending = nullptr;
      continue;
    }
    FillTriangle(target, pending[0], pending[1], pending[2], record);
    pending = current;
  }
  if (pending) FillTriangle(target, pending[0], pending[1], pending[2], record);
}

void Replay(PixelTarget target, const RasterRecording& recording) {
  if (!target.pixels || !recording.Fits(target)) return;
  const uint32_t* color = recording.colors.data();
  for (const RasterRecording::Span& span : recording.spans) {
    uint32_t* out = target.pixels + span.offset;
    switch (span.op) {
      case RasterRecording::Op::Fill:
        std::fill_n(out, span.count, span.color);
        break;
      case RasterRecording::Op::BlendFlat: {
        const FlatBlend over(span.color);
        for (uint32_t i = 0; i < span.count; ++i) out[i] = over.Apply(out[i]);
        break;
      }
      case RasterRecording::Op::Store:
        std::copy_n(color, span.count, out);
        color += span.count;
        break;
      case RasterRecording::Op::Blend:
        for (uint32_t i = 0; i < span.count; ++i) out[i] = BlendTrianglePixel(out[i], color[i]);
        color += span.count;
        break;
      case RasterRecording::Op::BlendRect: {
        const RectangleBlend over(span.color);
        for (uint32_t i = 0; i < span.count; ++i) out[i] = over.Apply(out[i]);
        break;
      }
    }
  }
}

}  // namespace sluice
