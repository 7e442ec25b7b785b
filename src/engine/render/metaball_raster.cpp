// Metaball rasterizer: splat a compact kernel per particle into a float field, then shade only the rectangle
// the layer touched. The field's gradient turns the threshold into a distance in pixels, which gives an
// even-width outline and a one-pixel anti-aliased edge whatever the particle spacing.
#include "engine/render/metaball_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/base/draw_list.h"
#include "engine/base/scratch.h"

namespace sluice {
namespace {

// Needs e0 < e1, since equal edges would divide by zero.
float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

uint32_t Pack(float r, float g, float b, float a) { return PackRGBA8({r, g, b, a}); }

// Straight-alpha "over" onto the packed destination pixel.
void BlendOver(uint32_t& dst, float r, float g, float b, float a) {
  if (a <= 0.0f) return;
  const float da = static_cast<float>(dst >> 24) * (1.0f / 255.0f);
  // An empty destination takes the source colour as it is, so its meaningless black does not bleed
  // into soft edges.
  if (da <= 0.0f) {
    dst = Pack(r, g, b, a);
    return;
  }
  const float dr = static_cast<float>(dst & 0xff) * (1.0f / 255.0f);
  const float dg = static_cast<float>((dst >> 8) & 0xff) * (1.0f / 255.0f);
  const float db = static_cast<float>((dst >> 16) & 0xff) * (1.0f / 255.0f);
  // Straight alpha needs the division by outA, which is above zero because a is. Half-opaque over
  // opaque gives outA 1 and k 0.5, an even mix.
  const float outA = a + da * (1.0f - a);
  const float k = da * (1.0f - a);
  dst = Pack((r * a + dr * k) / outA, (g * a + dg * k) / outA, (b * a + db * k) / outA, outA);
}

// The working buffers, the thread's own and kept: the field, the bare field under the blur, one blurred run.
struct Buffers {
  std::vector<float> field, bare, run;
};
Buffers& Scratch() {
  thread_local Buffers buffers;
  return buffers;
}

// One box pass of radius r along a run of n samples `stride` apart (zero beyond the run), through `scratch`.
void BoxPass(float* run, int n, int stride, int r, std::vector<float>& scratch) {
  scratch.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) scratch[i] = run[static_cast<size_t>(i) * stride];
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0.0f;
  for (int i = 0; i < std::min(r, n); ++i) sum += scratch[i];
  for (int i = 0; i < n; ++i) {
    if (i + r < n) sum += scratch[i + r];
    if (i - r - 1 >= 0) sum -= scratch[i - r - 1];
    run[static_cast<size_t>(i) * stride] = std::max(sum, 0.0f) * scale;
  }
}

void RasterizeLayer(const MetaballLayer& layer, int width, int height, std::vector<float>& field,
                    std::vector<uint32_t>& pixels) {
  const float radius = layer.radius;
  if (layer.centers.empty() || radius <= 0.0f) return;
  // The blur spreads the field two radii past the particles' reach.
  const int smoothing = std::clamp(layer.smoothing, 0, 16);
  const float reach = radius + 2.0f * static_cast<float>(smoothing);
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (const Vec2& c : layer.centers) {
    x0 = std::min(x0, static_cast<int>(std::floor(c.x - reach)));
    y0 = std::min(y0, static_cast<int>(std::floor(c.y - reach)));
    x1 = std::max(x1, static_cast<int>(std::ceil(c.x + reach)));
    y1 = std::max(y1, static_cast<int>(std::ceil(c.y + reach)));
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width - 1);
  y1 = std::min(y1, height - 1);
  if (x0 > x1 || y0 > y1) return;
  // A one-pixel cleared border lets the gradient read neighbours without bounds checks inside the image.
  const int bx0 = std::max(x0 - 1, 0), bx1 = std::min(x1 + 1, width - 1);
  for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, height - 1); ++y)
    std::fill(&field[y * width + bx0], &field[y * width + bx1] + 1, 0.0f);

  const float invR2 = 1.0f / (radius * radius);
  for (const Vec2& c : layer.centers) {
    const int sx0 = std::max(x0, static_cast<int>(std::ceil(c.x - radius - 0.5f)));
    const int sx1 = std::min(x1, static_cast<int>(std::floor(c.x + radius - 0.5f)));
    const int sy0 = std::max(y0, static_cast<int>(std::ceil(c.y - radius - 0.5f)));
    const int sy1 = std::min(y1, static_cast<int>(std::floor(c.y + radius - 0.5f)));
    float dy = sy0 + 0.5f - c.y;
    for (int y = sy0; y <= sy1; ++y, dy += 1.0f) {
      const float rowT = 1.0f - dy * dy * invR2;
      float* row = &field[y * width];
      float dx = sx0 + 0.5f - c.x;
      for (int x = sx0; x <= sx1; ++x, dx += 1.0f) {
        const float t = std::max(rowT - dx * dx * invR2, 0.0f);
        row[x] += t * t * t;
      }
    }
  }
  // The blur evens a body's surface; the bare field, a little weaker, still shows through it where the blur
  // would thin a lone drop away.
  if (smoothing > 0) {
    std::vector<float>& bare = Scratch().bare;
    std::vector<float>& scratch = Scratch().run;
    // Room for the whole picture: the liquid's bounds change every frame.
    GrowScratch(bare, static_cast<size_t>(width) * height);
    GrowScratch(scratch, static_cast<size_t>(std::max(width, height)));
    const int w = x1 - x0 + 1;
    bare.resize(static_cast<size_t>(w) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y) std::copy_n(&field[y * width + x0], w, &bare[static_cast<size_t>(y - y0) * w]);
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = y0; y <= y1; ++y) BoxPass(&field[y * width + x0], w, 1, smoothing, scratch);
      for (int x = x0; x <= x1; ++x) BoxPass(&field[y0 * width + x], y1 - y0 + 1, width, smoothing, scratch);
    }
    constexpr float kBareShare = 0.85f;
    for (int y = y0; y <= y1; ++y) {
      float* row = &field[y * width + x0];
      const float* b = &bare[static_cast<size_t>(y - y0) * w];
      for (int x = 0; x < w; ++x) row[x] = std::max(row[x], kBareShare * b[x]);
    }
  }

  const float cutoff = layer.alphaCutoff;
  const float band = 0.35f * std::max(layer.outlineStrength, 0.0f);
  const Color fill = layer.fill, outline = layer.outline;
  // Light from the upper left of the image; the highlight sits just inside the lit rim.
  const float lightX = -0.6f, lightY = -0.8f;
  const float rim = std::max(1.5f, radius);
  const float skip = cutoff * 0.25f;
  for (int y = y0; y <= y1; ++y) {
    const float* row = &field[y * width];
    const float* above = &field[std::max(y - 1, 0) * width];
    const float* below = &field[std::min(y + 1, height - 1) * width];
    uint32_t* out = &pixels[y * width];
    for (int x = x0; x <= x1; ++x) {
      const float f = row[x];
      if (f < skip) continue;
      const float gx = 0.5f * (row[std::min(x + 1, width - 1)] - row[std::max(x - 1, 0)]);
      const float gy = 0.5f * (below[x] - above[x]);
      const float g = std::sqrt(gx * gx + gy * gy);
      const float depth = (f - cutoff) / std::max(g, 1e-4f);  // pixels inside the surface
      const float coverage = std::clamp(depth + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const float outlineMix = band > 0.0f ? 1.0f - Smoothstep(band - 0.5f, band + 0.5f, depth) : 0.0f;
      const float oa = outline.a * outlineMix;
      float r = fill.r + (outline.r - fill.r) * oa;
      float gg = fill.g + (outline.g - fill.g) * oa;
      float b = fill.b + (outline.b - fill.b) * oa;
      const float a = oa + fill.a * (1.0f - oa);
      if (g > 1e-4f) {
        const float facing = std::max(0.0f, -(gx * lightX + gy * lightY) / g);
        const float shine = 0.3f * facing * (1.0f - Smoothstep(0.0f, rim, depth - band));
        r += (1.0f - r) * shine;
        gg += (1.0f - gg) * shine;
        b += (1.0f - b) * shine;
      }
      const float shade = 1.0f - 0.08f * Smoothstep(0.0f, 3.0f * rim, depth);
      BlendOver(out[x], r * shade, gg * shade, b * shade, a * coverage);
    }
  }
}

}  // namespace

void ReserveMetaballs(int width, int height, std::vector<uint32_t>& pixels) {
  const size_t w = static_cast<size_t>(std::max(width, 0)), h = static_cast<size_t>(std::max(height, 0));
  GrowScratch(pixels, w * h);
  Buffers& b = Scratch();
  GrowScratch(b.field, w * h);
  GrowScratch(b.bare, w * h);
  GrowScratch(b.run, std::max(w, h));
}

void RasterizeMetaballs(std::span<const MetaballLayer> layers, int width, int height, std::vector<uint32_t>& pixels) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  RefillScratch(pixels, static_cast<size_t>(width) * height, 0u);
  if (width == 0 || height == 0) return;
  std::vector<float>& field = Scratch().field;
  if (field.size() < pixels.size()) ResizeScratch(field, pixels.size());
  for (const MetaballLayer& layer : layers) RasterizeLayer(layer, width, height, field, pixels);
}

}  // namespace sluice
