// A wide screen's second placement: taken from the shape onwards, given back when the screen narrows.
#include <string>

#include "ui_fixture.h"

namespace {

using sluice::Rect;
using sluice::Vec2;

using WidePlacementTest = UIFixture;

TEST_F(WidePlacementTest, ElementsMoveAndBackdropsShowOnlyOnWideScreens) {
  // The level caption, top-centre by design, and a backdrop that only a wide screen shows.
  sluice::GameObject* hud = Canvas("Hud");
  auto* pill = Element("LevelPill", hud, {540, 135}, {330, 116});
  pill->anchorMin = pill->anchorMax = {0.5f, 0};
  auto* backdrop = engine().CreateObject("Backdrop", hud);
  auto* place = pill->gameObject().AddComponent<sluice::WidePlacement>();
  place->minWidthRatio = 1.4f;
  place->placeWhenWide = true;
  place->widePosition = {0, 135};
  place->wideAnchorMin = place->wideAnchorMax = {0.25f, 0};
  place->showWhenWide.emplace_back(backdrop);
  const float leftColumnMiddle = (3413.333f - 1080) / 4;  // a 16:9 screen is 3413 logical pixels wide
  const struct {
    Vec2 screen;
    bool wide;
    float centreX;  // logical pixels
  } cases[] = {
      {{540, 960}, false, 540},  {{1536, 2048}, false, 720}, {{1920, 1080}, true, leftColumnMiddle},
      {{1440, 1080}, false, 1280}, {{2560, 1440}, true, leftColumnMiddle}, {{1080, 2400}, false, 540},
  };
  for (const auto& c : cases) {
    engine().SetScreenSize(c.screen);
    Frames(1);
    SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.x)) + "x" + std::to_string(static_cast<int>(c.screen.y)));
    EXPECT_EQ(place->IsWide(), c.wide);
    EXPECT_EQ(backdrop->activeSelf(), c.wide);
    const Rect r = pill->ScreenRect();
    EXPECT_NEAR(r.Center().x, c.centreX, 0.5f);
    EXPECT_NEAR(r.y, 135 - 58, 0.5f);
  }
}

}  // namespace
