/*
 * Renders small sets of particle centres into a 64 by 48 pixel buffer and checks single pixels of
 * the result. Cluster supplies the centres, Layer wraps them with fixed radius and outline, and
 * RasterizeMetaballs writes row by row, so pixel (x, y) sits at y * kW + x. Channel then picks one
 * byte out of the packed colour.
 */
#include "engine/render/metaball_raster.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sluice
