// Ear clipping must cover exactly the polygon, whatever its shape, winding or sloppiness.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/base/draw_list.h"
#include "geometry.h"

namespace sluice {
namespace {

using test::SignedArea;
using test::TriangleArea;

// Takes the points by value, so the caller's list keeps its order. Reversing flips the winding and
// leaves the covered area as it was.
std::vector<Vec2> Reversed(std::vector<Vec2> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

// Even points lie on the outer radius and odd ones on the inner, half a tip apart. Five tips give
// 10 points at steps of 36 degrees, with a concave corner between each two tips.
std::vector<Vec2> Star(int tips, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < tips * 2; ++i) {
    const float r = i % 2 ? inner : outer, a = kPi * i / tips;
    points.push_back({500 + r * std::cos(a), 800 + r * std::sin(a)});
  }
  return points;
}

// A spine along y 90..100 with `teeth` narrow teeth rising to y 0.
std::vector<Vec2> Comb(int teeth) {
  // Eight teeth give 32 points and an area of 9400: a spine of 220 by 10 plus eight teeth of 10 by
  // 90.
  std::vector<Vec2> points{{0, 100}};
  for (int t = 0; t < teeth; ++t) {
    const float x = t * 30.0f;
    points.push_back({x, 0});
    points.push_back({x + 10, 0});
    // The last tooth has no gap after it; its right side runs straight down to the end of the
    // spine.
    if (t + 1 < teeth) {
      points.push_back({x + 10, 90});
      points.push_back({x + 30, 90});
    }
  }
  points.push_back({(teeth - 1) * 30.0f + 10, 100});
  return points;
}

// A star-shaped polygon (always simple) with jagged random radii.
std::vector<Vec2> RandomStarShaped(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> angle(0, 2 * kPi), radius(20, 400);
  std::vector<float> angles(count);
  for (float& a : angles) a = angle(rng);
  // Sorting makes the outline go round the centre once. In random order the edges would cross and
  // the expected area would mean nothing.
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> points;
  for (float a : angles) {
    const float r = radius(rng);
    points.push_back({540 + r * std::cos(a), 960 + r * std::sin(a)});
  }
  return points;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PolygonCase {
  std::string name;
  std::vector<Vec2> points;
  double area;  // expected covered area
  // Off for the keyhole, whose outline runs along its bridge twice. There the area sum and the
  // common winding must reveal a wrong triangle.
  bool checkCentroids = true;
};

std::vector<PolygonCase> PolygonCases() {
  // The sloppy square repeats corners, has extra points along its sides and ends on its first
  // point again. It still covers 100 by 100, so its expected area is that of the plain square.
  const std::vector<Vec2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<Vec2> ell{{0, 0}, {40, 0}, {40, 60}, {100, 60}, {100, 100}, {0, 100}};
  const std::vector<Vec2> sloppy{{0, 0}, {50, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {100, 100},
                                 {60, 100}, {30, 100}, {0, 100}, {0, 50}, {0, 0}};
  // A square with a square hole, cut open along a doubled bridge edge.
  const std::vector<Vec2> keyhole{{0, 0},   {100, 0},  {100, 100}, {0, 100},  {0, 50}, {30, 50},
                                  {30, 70}, {70, 70},  {70, 30},   {30, 30},  {30, 50}, {0, 50}};
  const auto star = Star(5, 300, 120);
  const auto comb = Comb(8);
  std::vector<PolygonCase> cases = {
      {"square_ccw", square, 10000},
      {"square_cw", Reversed(square), 10000},
      {"ell", ell, 100 * 100 - 60 * 60},
      {"ell_reversed", Reversed(ell), 100 * 100 - 60 * 60},
      {"star", star, std::fabs(SignedArea(star))},
      {"star_reversed", Reversed(star), std::fabs(SignedArea(star))},
      {"comb", comb, std::fabs(SignedArea(comb))},
      {"comb_reversed", Reversed(comb), std::fabs(SignedArea(comb))},
      {"collinear_and_duplicate_points", sloppy, 10000},
      {"keyhole", keyhole, 10000 - 1600, false},
  };
  // The seeds are fixed, so each random shape is the same on every run and a failing name points
  // to one polygon.
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const auto shape = RandomStarShaped(seed, 40);
    cases.push_back({"random_" + std::to_string(seed), shape, std::fabs(SignedArea(shape))});
  }
  return cases;
}

class TriangulationTest : public ::testing::TestWithParam<PolygonCase> {};

// No single check proves a tiling. A common winding rules out folds, the centroids catch triangles
// outside the outline, and the area sum catches gaps and overlaps.
TEST_P(TriangulationTest, TrianglesTileThePolygonExactly) {
  const PolygonCase& c = GetParam();
  const std::vector<int> indices = TriangulatePolygon(c.points);
  ASSERT_EQ(indices.size() % 3, 0u);
  ASSERT_FALSE(indices.empty());
  // A simple polygon of n points splits into n - 2 triangles, so the square gives at most 2.
  // Dropping duplicate or collinear points gives fewer. Every case has at least 4 points, so the
  // unsigned subtraction cannot wrap.
  EXPECT_LE(indices.size() / 3, c.points.size() - 2);

  double sum = 0;
  double orientation = 0;
  for (size_t t = 0; t < indices.size(); t += 3) {
    const Vec2 a = c.points[indices[t]], b = c.points[indices[t + 1]], d = c.points[indices[t + 2]];
    const double area = TriangleArea(a, b, d);
    ASSERT_NE(area, 0.0) << "degenerate triangle " << t / 3;
    // The first triangle sets the sign the others must share, so either winding is accepted as
    // long as it is consistent.
    if (orientation == 0) orientation = area;
    EXPECT_GT(area * orientation, 0) << "triangle " << t / 3 << " is flipped: it folds over its neighbours";
    sum += std::fabs(area);
    if (c.checkCentroids) {
      EXPECT_TRUE(test::InPolygon((a + b + d) / 3, c.points)) << "triangle " << t / 3 << " lies outside";
    }
  }
  // The tolerance grows with the shape: 1 for an area of 10000, which leaves room for rounding in
  // float coordinates.
  EXPECT_NEAR(sum, c.area, c.area * 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriangulationTest, ::testing::ValuesIn(PolygonCases()),
                         [](const auto& info) { return info.param.name; });

TEST(TriangulationDegenerateTest, DegeneratePolygonsDrawNothing) {
  // Every ordered comparison with NaN is false, so a check written as a test for a bad value can
  // let it through.
  const float nan = std::nanf("");
  const std::vector<std::pair<std::string, std::vector<Vec2>>> cases = {
      {"empty", {}},
      {"one_point", {{5, 5}}},
      {"two_points", {{0, 0}, {10, 10}}},
      {"collinear", {{0, 0}, {10, 10}, {20, 20}}},
      {"collinear_back_and_forth", {{0, 0}, {50, 0}, {20, 0}, {80, 0}, {10, 0}}},
      {"one_point_repeated", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}},
      {"triangle_collapsing_to_a_point", {{0, 0}, {0, 0}, {10, 0}, {10, 0}}},
      {"not_a_number", {{0, 0}, {nan, 10}, {10, 10}}},
  };
  for (const auto& [name, points] : cases) {
    EXPECT_TRUE(TriangulatePolygon(points).empty()) << name;
    // A fresh list for each case, so whatever it holds came from this polygon. A command without
    // vertices would fail too.
    DrawList list;
    list.FillPolygon(points, {1, 0, 0, 1});
    EXPECT_TRUE(list.Commands().empty()) << name;
    EXPECT_TRUE(list.Vertices().empty()) << name;
  }
}

TEST(TriangulationDegenerateTest, SelfCrossingInputStillTerminates) {
  // The bowtie's two lobes wind opposite ways and cancel to a signed area of 0, so its winding
  // cannot be read from the area.
  const std::vector<Vec2> bowtie{{0, 0}, {100, 100}, {100, 0}, {0, 100}};
  const std::vector<Vec2> pentagram{{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
  for (const auto& points : {bowtie, pentagram}) {
    const std::vector<int> indices = TriangulatePolygon(points);
    // A crossing outline has no single right cover, so an empty result passes as well; what is
    // asked for is whole triangles and indices below the point count.
    EXPECT_EQ(indices.size() % 3, 0u);
    for (int i : indices) EXPECT_LT(i, static_cast<int>(points.size()));
  }
}

}  // namespace
}  // namespace sluice
