#include "engine/render/metaball_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sluice {
namespace {

constexpr int kW = 64, kH = 48;

// As the tests read it, shift 0 is red, 8 green, 16 blue and 24 alpha.
uint32_t Channel(uint32_t px, int shift) { return (px >> shift) & 0xffu; }

// A 5 by 5 grid reaching 3 units either side of c. Its 1.5 spacing is well below the radius of 4,
// so neighbouring blobs overlap.
std::vector<Vec2> Cluster(Vec2 c) {
  std::vector<Vec2> out;
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) out.push_back({c.x + i * 1.5f, c.y + j * 1.5f});
  return out;
}

MetaballLayer Layer(const std::vector<Vec2>& centers, Color fill) {
  MetaballLayer layer;
  layer.centers = centers;
  layer.radius = 4.0f;
  layer.fill = fill;
  layer.outline = {1.0f, 1.0f, 1.0f, 0.76f};
  return layer;
}

TEST(MetaballRaster, ClusterIsFilledAsOneBodyAndFarPixelsStayClear) {
  const std::vector<Vec2> centers = Cluster({20.0f, 20.0f});
  const MetaballLayer layer = Layer(centers, {0.9f, 0.2f, 0.2f, 1.0f});
  std::vector<uint32_t> pixels(kW * kH, 0xdeadbeefu);  // cleared first
  RasterizeMetaballs({&layer, 1}, kW, kH, pixels);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH));

  // Between particle centres too: one fluid, not dots.
  for (Vec2 p : {Vec2{20, 20}, Vec2{20.75f, 20.75f}, Vec2{18, 22}}) {
    const uint32_t px = pixels[static_cast<int>(p.y) * kW + static_cast<int>(p.x)];
    EXPECT_EQ(Channel(px, 24), 255u);
    // 0.9 * 255 is about 230.
    EXPECT_NEAR(Channel(px, 0), 230, 30) << "red fill";
    EXPECT_LT(Channel(px, 8), 90u);
  }
  EXPECT_EQ(pixels[2 * kW + 60], 0u);
  EXPECT_EQ(pixels[45 * kW + 2], 0u);

  // Walking out of the body: fill, then the light outline band, then a soft edge, then nothing.
  bool sawOutline = false, sawSoftEdge = false;
  for (int x = 20; x < kW; ++x) {
    const uint32_t px = pixels[20 * kW + x];
    // The fill's green is only 0.2 * 255 = 51, so a value above 150 has to come from the white
    // outline.
    if (Channel(px, 8) > 150 && Channel(px, 24) > 128) sawOutline = true;
    if (Channel(px, 24) > 0 && Channel(px, 24) < 255) sawSoftEdge = true;
  }
  EXPECT_TRUE(sawOutline);
  EXPECT_TRUE(sawSoftEdge);
}

TEST(MetaballRaster, LayersCompositeInOrder) {
  const std::vector<Vec2> red = Cluster({24.0f, 24.0f}), blue = Cluster({28.0f, 24.0f});
  const MetaballLayer layers[2] = {Layer(red, {1, 0, 0, 1}), Layer(blue, {0, 0, 1, 1})};
  std::vector<uint32_t> pixels;
  RasterizeMetaballs(layers, kW, kH, pixels);
  // x = 26 lies inside both clusters, which span 21 to 27 and 25 to 31.
  const uint32_t overlap = pixels[24 * kW + 26];
  EXPECT_GT(Channel(overlap, 16), 200u) << "the later layer is on top";
  EXPECT_LT(Channel(overlap, 0), 40u);
  // x = 19 is 2 from the nearest red centre but 6 from the nearest blue one, beyond its radius.
  const uint32_t redOnly = pixels[24 * kW + 19];
  EXPECT_GT(Channel(redOnly, 0), 200u);
}

TEST(MetaballRaster, LoneSparseParticlesBelowTheCutoffDrawNothing) {
  const std::vector<Vec2> centers = {{10.0f, 10.0f}};
  MetaballLayer layer = Layer(centers, {0, 1, 0, 1});
  layer.alphaCutoff = 1.5f;  // a single kernel peaks at 1
  std::vector<uint32_t> pixels;
  RasterizeMetaballs({&layer, 1}, kW, kH, pixels);
  for (uint32_t px : pixels) ASSERT_EQ(px, 0u);
}

// Liquid at rest, as the game draws it (particles 3.4 px apart, drawn 5.2 px wide, a quarter-resolution field,
// smoothed over 2 px): how even the top edge runs across the middle columns, and how much a lone drop covers.
struct SurfaceCase {
  const char* name;
  int smoothing;
  float maxRipple;  // pixels between the highest and the lowest column of the body
};

class MetaballSurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(MetaballSurfaceTest, ARestingSurfaceIsAsEvenAsItsSmoothingAndALoneDropStillShows) {
  std::vector<Vec2> centers;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 16; ++i) centers.push_back({6.0f + i * 3.4f + (row % 2) * 1.7f, 40.0f - row * 2.95f});
  // The top row at rest is not a lattice: its particles sit up to 1.6 px higher or lower.
  for (int i = 0; i < 15; ++i) centers.push_back({7.7f + i * 3.4f, 28.2f - static_cast<float>((i * 7) % 5) * 0.4f});
  centers.push_back({56.0f, 8.0f});  // a lone drop in the air
  MetaballLayer layer = Layer(centers, {0.2f, 0.5f, 1.0f, 1.0f});
  layer.radius = 5.2f;
  layer.smoothing = GetParam().smoothing;
  std::vector<uint32_t> pixels;
  RasterizeMetaballs({&layer, 1}, kW, kH, pixels);
  // The body's height in each column, to a fraction of a pixel through the edge's coverage.
  float highest = 0.0f, lowest = static_cast<float>(kH);
  for (int x = 16; x < 44; ++x) {
    float height = 0.0f;
    for (int y = 0; y < kH; ++y) height += static_cast<float>(Channel(pixels[y * kW + x], 24)) / 255.0f;
    highest = std::max(highest, height);
    lowest = std::min(lowest, height);
  }
  EXPECT_LE(highest - lowest, GetParam().maxRipple) << GetParam().name;
  int drop = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 48; x < kW; ++x) drop += Channel(pixels[y * kW + x], 24) >= 128 ? 1 : 0;
  EXPECT_GE(drop, 5) << GetParam().name << ": a lone drop must not vanish";
}

INSTANTIATE_TEST_SUITE_P(Smoothing, MetaballSurfaceTest,
                         ::testing::Values(SurfaceCase{"bare_field", 0, 1.2f}, SurfaceCase{"smoothed", 2, 0.6f},
                                           SurfaceCase{"smoothed_wider", 3, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sluice
