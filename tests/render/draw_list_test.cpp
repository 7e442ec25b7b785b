// Shapes tessellate to the area they promise, strokes have no cracks, and triangle calls merge.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/draw_list.h"
#include "geometry.h"

namespace sluice {
namespace {

// Feeds shapes, text and images to a DrawList and checks the commands and triangles that come out.
// Area tests sum the recorded triangles, while the stroke tests probe a grid of points against
// them, using the helpers in geometry.h. Commands keep call order, and a triangle command refers
// to a run of the shared vertex array, which is what lets neighbouring shapes merge.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

DrawText Label(std::string text) {
  DrawText label;
  label.text = std::move(text);
  return label;
}

TEST(DrawListTest, ConsecutiveTriangleCallsMergeIntoOneCommand) {
  DrawList list;
  const std::vector<Vec2> ell{{0, 0}, {40, 0}, {40, 60}, {100, 60}, {100, 100}, {0, 100}};
  const std::vector<Vec2> line{{0, 0}, {100, 0}, {100, 100}};
  list.FillRect({0, 0, 10, 10}, kRed);
  list.FillCircle({50, 50}, 20, kBlue);
  list.FillPolygon(ell, kRed);
  list.StrokePolyline(line, 4, kBlue);
  list.FillRoundedRect({0, 0, 100, 50}, 10, kRed);
  ASSERT_EQ(list.Commands().size(), 1u);
  EXPECT_EQ(list.Commands()[0].kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(list.Commands()[0].firstVertex, 0);
  // The single command must span the whole vertex array, so no shape's vertices are left out of
  // the merge.
  EXPECT_EQ(list.Commands()[0].vertexCount, static_cast<int>(list.Vertices().size()));

  list.AddText(Label("score"));
  list.FillRect({0, 0, 10, 10}, kRed);
  list.StrokeCircle({5, 5}, 5, 1, kRed);
  ASSERT_EQ(list.Commands().size(), 3u);
  EXPECT_EQ(list.Commands()[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(list.Commands()[1].index, 0);
  const DrawCommand& after = list.Commands()[2];
  // Text adds no vertices, so the second run starts exactly where the first ended. It needs its
  // own command all the same, or the later shapes would be drawn before the text.
  EXPECT_EQ(after.firstVertex, list.Commands()[0].vertexCount);
  EXPECT_EQ(after.firstVertex + after.vertexCount, static_cast<int>(list.Vertices().size()));

  list.Clear();
  EXPECT_TRUE(list.Commands().empty());
  EXPECT_TRUE(list.Vertices().empty());
  EXPECT_TRUE(list.Texts().empty());
}

TEST(DrawListTest, RawTrianglesDropAnIncompleteTail) {
  DrawList list;
  const std::vector<DrawVertex> vertices(5, DrawVertex{{1, 1}, kRed});
  // Five vertices hold one whole triangle, so three are kept and two dropped. The two passed next
  // hold none, and must not pair up with earlier leftovers or add a command.
  list.AddTriangles(vertices);
  EXPECT_EQ(list.Vertices().size(), 3u);
  list.AddTriangles(std::span(vertices).first(2));
  EXPECT_EQ(list.Vertices().size(), 3u);
  EXPECT_EQ(list.Commands().size(), 1u);
}

TEST(DrawListTest, GradientRunsFromTopColourToBottomColour) {
  DrawList list;
  const std::vector<Vec2> shape{{0, 100}, {50, 150}, {100, 100}, {100, 300}, {0, 300}};
  list.FillPolygonGradient(shape, kRed, kBlue);
  ASSERT_FALSE(list.Vertices().empty());
  for (const DrawVertex& v : list.Vertices()) {
    // The shape spans y 100 to 300, so t is the fraction of the way down. The notch at y 150 gives
    // t = 0.25, hence red 0.75 and blue 0.25, which shows that the colour follows height and not
    // vertex order.
    const float t = (v.position.y - 100) / 200;
    EXPECT_NEAR(v.color.r, 1 - t, 1e-5) << v.position.y;
    EXPECT_NEAR(v.color.b, t, 1e-5) << v.position.y;
  }
}

TEST(DrawListTest, FilledShapesCoverTheirArea) {
  struct Case {
    std::string name;
    void (*draw)(DrawList&);
    double area, tolerance;
  };
  // Six triangles with two sides of 100 and 60 degrees between them, about 25981 in all.
  const double hexagon = 0.5 * 6 * 100.0 * 100.0 * std::sin(2 * kPi / 6);
  // Tolerances are fractions of the area, looser where curves are approximated by straight edges.
  // Rounding the corners removes (4 - pi) * 20 * 20, about 343, from 20000. A radius of 500 is cut
  // to half the short side, 50, leaving a 100 by 100 middle and two half discs. The ring of radius
  // 10 and width 40 reaches out to 10 + 20 = 30, and its inner radius of 10 - 20 stops at zero, so
  // it is a full disc.
  const Case cases[] = {
      {"rect", [](DrawList& l) { l.FillRect({10, 20, 30, 40}, kRed); }, 1200, 1e-6},
      {"circle_hexagon", [](DrawList& l) { l.FillCircle({0, 0}, 100, kRed, 6); }, hexagon, 1e-5},
      {"circle", [](DrawList& l) { l.FillCircle({0, 0}, 100, kRed, 128); }, kPi * 100 * 100, 1e-3},
      {"rounded_rect", [](DrawList& l) { l.FillRoundedRect({0, 0, 200, 100}, 20, kRed); },
       200 * 100 - (4 - kPi) * 400, 5e-3},
      {"rounded_rect_radius_too_big_is_a_stadium", [](DrawList& l) { l.FillRoundedRect({0, 0, 200, 100}, 500, kRed); },
       100 * 100 + kPi * 50 * 50, 5e-3},
      {"ring", [](DrawList& l) { l.StrokeCircle({0, 0}, 100, 20, kRed, 128); }, kPi * (110 * 110 - 90 * 90), 2e-3},
      {"ring_thicker_than_radius_is_a_disc", [](DrawList& l) { l.StrokeCircle({0, 0}, 10, 40, kRed, 128); },
       kPi * 30 * 30, 2e-3},
  };
  for (const Case& c : cases) {
    DrawList list;
    c.draw(list);
    // CoveredArea counts overlapping triangles twice, so this also catches shapes whose pieces
    // overlap.
    EXPECT_NEAR(test::CoveredArea(list), c.area, c.area * c.tolerance) << c.name;
  }
}

TEST(DrawListTest, DegenerateShapesDrawNothing) {
  DrawList list;
  const std::vector<Vec2> onePoint{{5, 5}};
  const std::vector<Vec2> samePoint{{5, 5}, {5, 5}, {5, 5}};
  list.FillRect({0, 0, 0, 10}, kRed);
  list.FillRect({0, 0, 10, -1}, kRed);
  list.FillCircle({0, 0}, 0, kRed);
  list.FillRoundedRect({0, 0, -5, 5}, 2, kRed);
  list.StrokePolyline(onePoint, 5, kRed);
  // Equal points give no direction to stroke along, even when the line is closed.
  list.StrokePolyline(samePoint, 5, kRed, true);
  list.StrokePolyline(std::vector<Vec2>{{0, 0}, {10, 0}}, 0, kRed);
  list.StrokeCircle({0, 0}, 10, 0, kRed);
  list.AddText(Label(""));
  list.AddImage({});
  EXPECT_TRUE(list.Commands().empty());
  EXPECT_TRUE(list.Vertices().empty());
}

struct StrokeCase {
  std::string name;
  std::vector<Vec2> points;
  bool closed;
};

class StrokeTest : public ::testing::TestWithParam<StrokeCase> {};

// Every point near the centre line is covered (no cracks at joins), nothing far from it is.
TEST_P(StrokeTest, CoversTheLineAndNothingFarFromIt) {
  const StrokeCase& c = GetParam();
  constexpr float kWidth = 20;
  DrawList list;
  // Repeated and collinear points are passed as they are, so StrokePolyline has to cope with them
  // itself.
  list.StrokePolyline(c.points, kWidth, kRed, c.closed);
  ASSERT_EQ(list.Commands().size(), 1u);

  std::vector<std::pair<Vec2, Vec2>> segments;
  for (size_t i = 0; i + 1 < c.points.size(); ++i) segments.push_back({c.points[i], c.points[i + 1]});
  // When the first point is repeated at the end this segment has zero length, which
  // DistanceToSegment treats as a point.
  if (c.closed) segments.push_back({c.points.back(), c.points.front()});
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Vec2 p : c.points) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x),
                          maxY = std::max(maxY, p.y);
  int checkedNear = 0;
  // The margin of two widths gives spilled joins room to show up. A step of 1.7 puts about eleven
  // samples across a stroke of width 20.
  for (float y = minY - 2 * kWidth; y <= maxY + 2 * kWidth; y += 1.7f) {
    for (float x = minX - 2 * kWidth; x <= maxX + 2 * kWidth; x += 1.7f) {
      const Vec2 p{x, y};
      double distance = 1e9;
      for (auto [a, b] : segments) distance = std::min(distance, test::DistanceToSegment(p, a, b));
      const bool covered = test::Covered(list, p);
      // Open ends are cut square, so the region past either end is not owed any cover.
      const Vec2 first = c.points.front(), last = c.points.back();
      // A negative dot product means the point lies behind an end, looking along the line from
      // there. For the straight case, (-5, 0) gives -5 * 200 < 0 and is excused, though it is only
      // 5 from the line.
      const bool pastEnds = !c.closed && (Dot(p - first, c.points[1] - first) < 0 ||
                                          Dot(p - last, c.points[c.points.size() - 2] - last) < 0);
      // The stroke reaches 10 from its centre line, and testing only within 9 keeps rounding at
      // the edge from failing the test.
      if (distance < kWidth * 0.45 && !pastEnds) {
        ++checkedNear;
        ASSERT_TRUE(covered) << c.name << ": crack at (" << x << ", " << y << ")";
      }
      // A join may reach out by at most the miter limit (two half-widths).
      if (distance > kWidth * 1.01) {
        // Points between 9 and 20.2 from the line are not judged either way, since a join may or
        // may not cover them.
        ASSERT_FALSE(covered) << c.name << ": spill at (" << x << ", " << y << ")";
      }
    }
  }
  // Guards against passing merely because no sample fell near the line.
  EXPECT_GT(checkedNear, 100);
}

// The cases stress joins: near-reversals where a miter would shoot far out, points that add no
// turn, and closed outlines with a join at the starting point. Case names become part of the test
// names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Polylines, StrokeTest,
    ::testing::Values(StrokeCase{"straight", {{0, 0}, {200, 0}}, false},
                      StrokeCase{"right_angle", {{0, 0}, {200, 0}, {200, 200}}, false},
                      StrokeCase{"gentle_bends", {{0, 0}, {100, 20}, {200, 0}, {300, 30}}, false},
                      StrokeCase{"sharp_zigzag", {{0, 0}, {200, 30}, {0, 60}, {200, 90}}, false},
                      StrokeCase{"hairpin", {{0, 0}, {200, 0}, {0, 0.5f}}, false},
                      StrokeCase{"collinear_and_duplicates", {{0, 0}, {50, 0}, {50, 0}, {100, 0}, {100, 80}}, false},
                      StrokeCase{"closed_square", {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, true},
                      StrokeCase{"closed_thin_triangle", {{0, 0}, {300, 40}, {0, 80}}, true},
                      StrokeCase{"closed_square_repeating_first_point", {{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}, true}),
    [](const auto& info) { return info.param.name; });

TEST(DrawListTest, TextAndImagesAreRecordedInOrder) {
  DrawList list;
  // Four pixels are exactly enough for the 2 by 2 image.
  auto pixels = std::make_shared<const std::vector<uint32_t>>(4, 0xFF0000FFu);
  list.AddImage({pixels, 2, 2, {0, 0, 10, 10}});
  list.AddText({"hi", {5, 5}, 30, kRed, TextAlign::Left, true});
  list.AddImage({pixels, 3, 3, {0, 0, 10, 10}});  // fewer pixels than 3x3: refused
  ASSERT_EQ(list.Commands().size(), 2u);
  EXPECT_EQ(list.Commands()[0].kind, DrawCommand::Kind::Image);
  EXPECT_EQ(list.Commands()[1].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(list.Texts()[0].text, "hi");
  EXPECT_EQ(list.Images().size(), 1u);
}

}  // namespace
}  // namespace sluice
