// Anchors keep elements on the edges they were pinned to, and world cameras keep their view whole,
// whatever the screen's shape.
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/screen_fit.h"
#include "ui_fixture.h"

namespace {

using sluice::Rect;
using sluice::Vec2;

// Their logical sizes are 1080x1920, 1080x2400 and 1440x1920, which the expected rectangles below
// build on.
constexpr Vec2 kShapes[] = {{540, 960}, {1080, 2400}, {1536, 2048}};  // reference, tall phone, tablet

TEST(ScreenFitTest, TheLogicalScreenHasTheOutputsShapeAndContainsTheReference) {
  const struct {
    Vec2 pixels, logical;
  } cases[] = {
      {{540, 960}, {1080, 1920}}, {{1080, 2400}, {1080, 2400}}, {{1536, 2048}, {1440, 1920}},
      {{1920, 1080}, {3413.333f, 1920}}, {{0, 0}, {1080, 1920}},
  };
  for (const auto& c : cases) {
    const Vec2 l = sluice::LogicalScreenSize(c.pixels);
    EXPECT_NEAR(l.x, c.logical.x, 0.01f) << c.pixels.x << "x" << c.pixels.y;
    EXPECT_NEAR(l.y, c.logical.y, 0.01f) << c.pixels.x << "x" << c.pixels.y;
    // An output of size zero has no pixels to map back to. For the others, the logical bottom edge
    // must land on the last pixel row's edge.
    if (c.pixels.x > 0) {
      EXPECT_NEAR(sluice::ScreenFit::For(c.pixels).ToPixels(l).y, c.pixels.y, 0.01f);
    }
  }
}

TEST(ScreenFitTest, PixelSizesParseOnlyAsTwoPositiveWholeNumbers) {
  // Number parsers such as strtol accept a leading sign and stop quietly at trailing text, so
  // forms like +540x960 and 540x960x2 need cases of their own.
  const struct {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"1080x1920", true, 1080, 1920}, {"1x1", true, 1, 1}, {"0x960", false, 0, 0}, {"540x", false, 0, 0},
      {"x960", false, 0, 0}, {"540*960", false, 0, 0}, {"-540x960", false, 0, 0}, {"+540x960", false, 0, 0},
      {"540x960x2", false, 0, 0}, {"54.0x960", false, 0, 0}, {"99999x960", false, 0, 0}, {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    // The 7s show whether a rejected text leaves both outputs untouched, including when its first
    // half was valid, as in 540x.
    int w = 7, h = 7;
    EXPECT_EQ(sluice::ParsePixelSize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.w : 7) << c.text;
    EXPECT_EQ(h, c.ok ? c.h : 7) << c.text;
  }
}

using LayoutTest = UIFixture;

TEST_F(LayoutTest, AnchorsPinOrStretchAgainstTheScreenAtEveryShape) {
  // Position is the element's centre as authored on the 1080x1920 reference. Anchors are fractions
  // of the screen, with 0, 0 at the top left.
  struct Case {
    const char* what;
    Vec2 position, size, anchorMin, anchorMax;
    Rect expected[3];  // per shape in kShapes
  };
  // An element keeps its distance from its anchor. The corner button sits 100 px in from 1080,
  // 1920, so on the tablet its centre is at 1440 - 100 = 1340 and its left edge at 1240. Where the
  // anchors differ, the size grows with the screen: the banner gains 360 px to become 1440 wide.
  const Case cases[] = {
      {"centred popup", {540, 960}, {600, 400}, {0.5f, 0.5f}, {0.5f, 0.5f},
       {{240, 760, 600, 400}, {240, 1000, 600, 400}, {420, 760, 600, 400}}},
      {"top bar", {540, 100}, {1080, 200}, {0.5f, 0}, {0.5f, 0},
       {{0, 0, 1080, 200}, {0, 0, 1080, 200}, {180, 0, 1080, 200}}},
      {"bottom-right corner button", {980, 1820}, {200, 200}, {1, 1}, {1, 1},
       {{880, 1720, 200, 200}, {880, 2200, 200, 200}, {1240, 1720, 200, 200}}},
      {"full-screen background", {540, 960}, {1080, 1920}, {0, 0}, {1, 1},
       {{0, 0, 1080, 1920}, {0, 0, 1080, 2400}, {0, 0, 1440, 1920}}},
      {"banner stretched along the bottom", {540, 1850}, {1080, 140}, {0, 1}, {1, 1},
       {{0, 1780, 1080, 140}, {0, 2260, 1080, 140}, {0, 1780, 1440, 140}}},
  };
  for (int shape = 0; shape < 3; ++shape) {
    // Set before the elements are made; their positions are still given for the reference screen,
    // not for this one.
    engine().SetScreenSize(kShapes[shape]);
    for (const Case& c : cases) {
      auto* e = Element(c.what, nullptr, c.position, c.size);
      e->anchorMin = c.anchorMin;
      e->anchorMax = c.anchorMax;
      const Rect r = e->ScreenRect(), want = c.expected[shape];
      EXPECT_NEAR(r.x, want.x, 0.01f) << c.what << " at shape " << shape;
      EXPECT_NEAR(r.y, want.y, 0.01f) << c.what << " at shape " << shape;
      EXPECT_NEAR(r.w, want.w, 0.01f) << c.what << " at shape " << shape;
      EXPECT_NEAR(r.h, want.h, 0.01f) << c.what << " at shape " << shape;
      engine().Destroy(&e->gameObject());
    }
    Frames(1);
  }
}

TEST_F(LayoutTest, ElementsPinnedToAnEdgeKeepClearOfTheScreensCoveredEdges) {
  // A tall phone (1080x2400 logical) whose notch covers the top 5 % and whose bar covers the bottom 2.5 %,
  // and a landscape-held phone's rounded corners taking 10 % of the width on the left only.
  struct Case {
    const char* what;
    Vec2 position, size, anchorMin, anchorMax;
    Rect expected[2];  // per screen: portrait with top and bottom insets, the left inset
  };
  const sluice::ScreenInsets screens[] = {{0, 0.05f, 0, 0.025f}, {0.1f, 0, 0, 0}};
  const Case cases[] = {
      {"top-left button", {70, 70}, {140, 140}, {0, 0}, {0, 0},
       {{0, 120, 140, 140}, {108, 0, 140, 140}}},
      {"level label at the top's centre", {540, 70}, {330, 116}, {0.5f, 0}, {0.5f, 0},
       {{375, 132, 330, 116}, {375, 12, 330, 116}}},
      {"bottom bar", {540, 1800}, {900, 240}, {0.5f, 1}, {0.5f, 1},
       {{90, 2100, 900, 240}, {90, 2160, 900, 240}}},
      {"centred popup", {540, 960}, {600, 400}, {0.5f, 0.5f}, {0.5f, 0.5f},
       {{240, 1000, 600, 400}, {240, 1000, 600, 400}}},
      {"full-screen dimmer", {540, 960}, {1080, 1920}, {0, 0}, {1, 1},
       {{0, 0, 1080, 2400}, {0, 0, 1080, 2400}}},
  };
  engine().SetScreenSize({1080, 2400});
  for (int screen = 0; screen < 2; ++screen) {
    engine().SetSafeArea(screens[screen]);
    for (const Case& c : cases) {
      auto* e = Element(c.what, nullptr, c.position, c.size);
      e->anchorMin = c.anchorMin;
      e->anchorMax = c.anchorMax;
      const Rect r = e->ScreenRect(), want = c.expected[screen];
      EXPECT_NEAR(r.x, want.x, 0.01f) << c.what << " on screen " << screen;
      EXPECT_NEAR(r.y, want.y, 0.01f) << c.what << " on screen " << screen;
      EXPECT_NEAR(r.w, want.w, 0.01f) << c.what << " on screen " << screen;
      EXPECT_NEAR(r.h, want.h, 0.01f) << c.what << " on screen " << screen;
      engine().Destroy(&e->gameObject());
    }
    Frames(1);
  }
  // Below a canvas that covers the screen, the insets reach through a panel stretched over it to the
  // button pinned in its corner; a bar pinned to the top moves down whole, its children with it.
  engine().SetSafeArea({0, 0.05f, 0, 0});
  auto* canvas = Canvas("Hud");
  auto* panel = Element("Panel", canvas, {540, 960}, {1080, 1920});
  panel->anchorMin = {0, 0};
  panel->anchorMax = {1, 1};
  auto* corner = Element("Corner", &panel->gameObject(), {-470, -890}, {140, 140});
  corner->anchorMin = corner->anchorMax = {0, 0};
  auto* bar = Element("Bar", canvas, {540, 100}, {1080, 200});
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  auto* pause = Element("Pause", &bar->gameObject(), {-470, 0}, {140, 140});
  pause->anchorMin = pause->anchorMax = {0, 0};
  EXPECT_NEAR(panel->ScreenRect().y, 0, 0.01f);
  EXPECT_NEAR(corner->ScreenRect().Center().y, 70 + 120, 0.01f);
  EXPECT_NEAR(bar->ScreenRect().y, 120, 0.01f);
  EXPECT_NEAR(pause->ScreenRect().Center().y, 100 + 120, 0.01f);
  // Nonsense from the page covers nothing, or no more than 40 % of a side.
  engine().SetSafeArea({-1, 7, std::numeric_limits<float>::quiet_NaN(), 0});
  const sluice::ScreenInsets kept = engine().safeAreaInsets();
  EXPECT_EQ(kept.left, 0);
  EXPECT_NEAR(kept.top, 0.4f * 2400, 0.01f);
  EXPECT_EQ(kept.right, 0);
}

TEST_F(LayoutTest, ChildrenAnchorAgainstTheirParentsGrowth) {
  engine().SetScreenSize({1536, 2048});  // 360 logical pixels wider than the reference
  auto* canvas = Canvas("Hud");          // a canvas-only root covers the screen
  auto* bar = Element("Bar", canvas, {540, 100}, {1080, 200});
  // Anchored to both sides, so the bar grows by the 360 extra pixels, from 1080 to 1440.
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  // A child's position counts from its parent's centre: 440 is 100 px short of the bar's right end
  // at 540, and that gap stays when the bar grows.
  auto* pause = Element("Pause", &bar->gameObject(), {440, 0}, {120, 120});  // at the bar's right end
  pause->anchorMin = pause->anchorMax = {1, 0.5f};
  // Keeps the default anchors and so stays in the middle of the grown bar, at 1440 / 2 = 720.
  auto* title = Element("Title", &bar->gameObject(), {0, 0}, {400, 100});
  auto* corner = Element("Corner", canvas, {60, 60}, {120, 120});
  corner->anchorMin = corner->anchorMax = {0, 0};
  EXPECT_NEAR(bar->ScreenRect().w, 1440, 0.01f);
  EXPECT_NEAR(pause->ScreenRect().Center().x, 1440 - 100, 0.01f);
  EXPECT_NEAR(title->ScreenRect().Center().x, 720, 0.01f);
  EXPECT_NEAR(corner->ScreenRect().x, 0, 0.01f);
  // A scaled parent scales its children's offsets and stretch with it.
  bar->transform().localScale = {0.5f, 0.5f, 1};
  // The bar's growth moves its right end by 180, half of 360. The offset of 620 is then halved by
  // the scale, which puts the centre at 720 + 310 = 1030.
  EXPECT_NEAR(pause->ScreenRect().Center().x, 720 + (440 + 180) * 0.5f, 0.01f);
  EXPECT_NEAR(pause->ScreenRect().w, 60, 0.01f);
}

TEST_F(LayoutTest, CamerasFitTheirReferenceViewWholeAndCentred) {
  struct Case {
    Vec2 pixels;
    Vec2 topLeftWorld;  // what the screen's corner shows with orthographicSize 10 at the origin
  };
  const Case cases[] = {
      {{540, 960}, {-5.625f, 10}},      // exactly the reference view
      {{1080, 2400}, {-5.625f, 12.5f}}, // a tall phone shows more height
      {{1536, 2048}, {-7.5f, 10}},      // a tablet shows more width
      {{1920, 1080}, {-17.7778f, 10}},  // landscape: the view fills the height, the side columns beside it
  };
  auto* o = engine().CreateObject("cam");
  auto* cam = o->AddComponent<sluice::Camera>();
  cam->orthographicSize = 10;
  for (const Case& c : cases) {
    engine().SetScreenSize(c.pixels);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 96);
    const sluice::Vec3 corner = cam->ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.x, c.topLeftWorld.x, 1e-3f) << c.pixels.x;
    EXPECT_NEAR(corner.y, c.topLeftWorld.y, 1e-3f) << c.pixels.x;
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 0}), engine().logicalSize() * 0.5f);
    const Vec2 back = cam->WorldToScreenPoint(corner);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
  }
}

}  // namespace
