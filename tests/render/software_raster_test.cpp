// Our rasteriser draws the pixels SDL's software renderer draws for the same triangles, so screenshots do
// not change with the back end that made them.
#include "engine/render/software_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace sluice {
namespace {

// Small enough to compare in full thousands of times, since 72 by 56 is 4032 pixels. Width and
// height differ, so a swap of the two would show.
constexpr int kW = 72, kH = 56;

// One kind of geometry, tried 300 times. With gradient off, all the corners of a shape share one
// colour; quads ignores the gradient flag.
struct Case {
  const char* name;
  bool translucent;
  bool gradient;
  bool quads;  // pairs of triangles forming axis-aligned rectangles, in either diagonal
};

// Random geometry reaching past the edges; quads use either diagonal and either triangle order.
std::vector<RasterVertex> Geometry(std::mt19937& rng, const Case& c) {
  std::uniform_real_distribution<float> x(-12, kW + 12), y(-12, kH + 12);
  // Both ends of an integer distribution are included, so pick yields 0 to 3, one for each row of
  // the quads table below. The bytes are drawn as int because the standard does not define this
  // distribution for 8-bit types.
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 3);
  // Copies the colour of the given vertex, or draws a new one when there is none. Alpha uses up a
  // random number only in translucent cases.
  auto color = [&](RasterVertex& v, const RasterVertex* same) {
    if (same) {
      v.r = same->r, v.g = same->g, v.b = same->b, v.a = same->a;
      return;
    }
    // The comma operator runs left to right, so the channels take their random numbers in a fixed
    // order. Function arguments would leave that order to the compiler.
    v.r = byte(rng), v.g = byte(rng), v.b = byte(rng);
    v.a = c.translucent ? byte(rng) : 255;
  };
  std::vector<RasterVertex> out;
  for (int shape = 0; shape < 6; ++shape) {
    if (c.quads) {
      // The second corner may fall left of or above the first, so rectangles come out in both
      // windings.
      const float x0 = x(rng), y0 = y(rng), x1 = x(rng), y1 = y(rng);
      RasterVertex a{x0, y0}, b{x1, y0}, cc{x1, y1}, d{x0, y1};
      color(a, nullptr);
      for (RasterVertex* v : {&b, &cc, &d}) color(*v, &a);
      const int order = pick(rng);
      // Rows 0 and 1 split the rectangle along a to cc, rows 2 and 3 along b to d. Within each
      // pair, one triangle starts from a different vertex.
      const RasterVertex quads[4][6] = {
          {a, b, cc, a, cc, d}, {a, b, cc, cc, d, a}, {a, b, d, b, cc, d}, {d, a, b, b, cc, d}};
      out.insert(out.end(), quads[order], quads[order] + 6);
      continue;
    }
    RasterVertex v[3];
    for (int i = 0; i < 3; ++i) {
      v[i].x = x(rng), v[i].y = y(rng);
      // Without a gradient, vertex 0 draws a colour and the other two copy it.
      color(v[i], c.gradient || i == 0 ? nullptr : &v[0]);
    }
    out.insert(out.end(), v, v + 3);
  }
  return out;
}

TEST(SoftwareRaster, MatchesSdlsSoftwareRenderer) {
  const Case cases[] = {
      {"opaque", false, false, false},
      {"opaque gradient", false, true, false},
      {"opaque rectangles", false, false, true},
      {"translucent", true, false, false},
      {"translucent gradient", true, true, false},
      {"translucent rectangles", true, false, true},
  };
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer);
  std::vector<uint32_t> ours(kW * kH);
  // A fixed seed makes a failure repeat. The generator runs on through the cases, so adding or
  // reordering one changes the geometry of those after it.
  std::mt19937 rng(12);
  for (const Case& c : cases) {
    int worst = 0, differing = 0;
    for (int trial = 0; trial < 300; ++trial) {
      const uint32_t background = 0xff000000u | (rng() & 0xffffffu);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, (background >> 16) & 255, (background >> 8) & 255, background & 255, 255);
      SDL_RenderClear(renderer);
      std::fill(ours.begin(), ours.end(), background);
      const std::vector<RasterVertex> geometry = Geometry(rng, c);
      std::vector<SDL_Vertex> sdl;
      for (const RasterVertex& v : geometry) sdl.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {0, 0}});
      // Untextured geometry takes the renderer's draw blend mode, so this must be set after the
      // clear and before the triangles.
      SDL_SetRenderDrawBlendMode(renderer, c.translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(renderer, nullptr, sdl.data(), static_cast<int>(sdl.size()), nullptr, 0);
      // SDL may queue draw calls; the flush makes them reach the surface before its pixels are
      // read.
      SDL_RenderFlush(renderer);
      RasterizeTriangles({ours.data(), kW, kH, kW}, geometry);
      const auto* theirs = static_cast<const uint32_t*>(surface->pixels);
      // One index can walk both images because rows have no padding: 72 pixels of 4 bytes make a
      // pitch of 288.
      for (int i = 0; i < kW * kH; ++i) {
        if (theirs[i] == ours[i]) continue;
        ++differing;
        // Compares blue, green, red and alpha in turn, so worst is the largest gap in a single
        // channel, not in the packed value.
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((theirs[i] >> shift) & 255) - static_cast<int>((ours[i] >> shift) & 255)));
      }
    }
    if (c.translucent) {
      // SDL picks its blending code by the processor's features; the roundings of the others differ by a step.
      EXPECT_LE(worst, 2) << c.name;
    } else {
      EXPECT_EQ(differing, 0) << c.name;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(SoftwareRaster, FarAndBrokenVerticesStayInsideTheTarget) {
  // Eight guard pixels follow the 4032 of the target, so a write just past the last row changes a
  // known value.
  std::vector<uint32_t> pixels(kW * kH + 8, 0xff000000u);
  const uint32_t guard = 0x12345678u;
  for (size_t i = kW * kH; i < pixels.size(); ++i) pixels[i] = guard;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Green and blue stay 0, so the coverage count below needs to look at red alone.
  auto vertex = [](float x, float y, uint8_t r, uint8_t a = 255) { return RasterVertex{x, y, r, 0, 0, a}; };
  // Coordinates of 3e9 lie beyond the 32-bit integer limit of about 2.1e9, so converting them
  // straight to int would overflow.
  const std::vector<RasterVertex> geometry = {
      vertex(nan, 3, 255), vertex(40, 3, 255), vertex(20, 30, 255),          // not drawn
      vertex(-inf, 0, 255), vertex(inf, 0, 255), vertex(0, inf, 255),        // not drawn
      vertex(-3e9f, -3e9f, 10), vertex(3e9f, -3e9f, 200), vertex(0, 3e9f, 90),  // covers it all
  };
  RasterizeTriangles({pixels.data(), kW, kH, kW}, geometry);
  for (size_t i = kW * kH; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], guard) << "wrote past the target";
  int covered = 0;
  // The background has red 0 and the huge triangle's corners have 10, 200 and 90, so any blend of
  // them is at least 10 and marks a pixel as drawn.
  for (int i = 0; i < kW * kH; ++i) covered += (pixels[i] >> 16 & 255) > 0;
  EXPECT_EQ(covered, kW * kH) << "the huge triangle covers every pixel";
}

}  // namespace
}  // namespace sluice
