/*
 * Checks where a skeleton drawn as a UI element lands on screen, which skin and animation it
 * shows, and when it draws nothing. The tests build a graphic in code or from a content template
 * and read the result through Draw, which reduces the triangles to a bounding rectangle and one
 * colour each. SetUp has to write the character before a graphic loads it by path. Positions and
 * bounds share the UI's reference coordinates, with y growing downwards.
 */
#include "engine/anim/skeleton_graphic.h"

#include <gtest/gtest.h>

#include "engine/render/draw_context.h"
#include "ui_fixture.h"

namespace sluice {
namespace {

using nlohmann::json;

// A unit square body standing on the origin, and a red dot to its right that the "hide" animation hides.
json Character() {
  // In nlohmann's brace lists, a list of two-item lists that each begin with a string becomes an
  // object, so an array of objects takes one more brace level. The s1 skin redefines the body in
  // green and has no entry for the dot; hide sets the dot's attachment to null from time 0.
  return {{"bones", {{{"name", "root"}}}},
          {"slots", {{{"name", "body"}, {"bone", "root"}, {"attachment", "body"}},
                     {{"name", "dot"}, {"bone", "root"}, {"attachment", "dot"}}}},
          {"skins",
           {{"default",
             {{"body", {{"body", {{"type", "polygon"}, {"points", {{-0.5, 0}, {0.5, 0}, {0.5, 1}, {-0.5, 1}}}, {"fill", "#FFFFFF"}}}}},
              {"dot", {{"dot", {{"type", "circle"}, {"x", 1.5}, {"y", 0.5}, {"radius", 0.1}, {"fill", "#FF0000"}}}}}}},
            {"s1", {{"body", {{"body", {{"type", "polygon"}, {"points", {{-0.5, 0}, {0.5, 0}, {0.5, 1}, {-0.5, 1}}}, {"fill", "#00FF00"}}}}}}}}},
          {"animations",
           {{"hide", {{"duration", 1}, {"slots", {{"dot", {{"attachment", {{{"time", 0}, {"name", nullptr}}}}}}}}}},
            {"spin", {{"duration", 1}, {"bones", {{"root", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 360}}}}}}}}}}}}};
}

struct Drawn {
  Rect bounds;  // of every vertex
  std::vector<Color> colors;  // one per triangle
};

class SkeletonGraphicTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    WriteContent("Chars/Square", Character());
  }
  SkeletonGraphic* Graphic(Vec2 position, float scaleX = 1, float scaleY = 1) {
    auto* graphic = Element<SkeletonGraphic>("Hero", Canvas("Canvas"), position, {200, 200});
    graphic->transform().localScale = {scaleX, scaleY, 1};
    EXPECT_TRUE(graphic->LoadSkeletonData("Chars/Square"));
    graphic->Initialize(true);
    return graphic;
  }
  static Drawn Draw(SkeletonGraphic& graphic) {
    DrawList list;
    DrawContext ctx{list, Affine2{}};
    graphic.Draw(ctx);
    Drawn out;
    // Inverted start values let the first vertex set all four bounds. With no vertices the
    // rectangle stays inverted, so tests for an empty drawing look at colors instead.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const auto& v = list.Vertices();
    for (size_t i = 0; i < v.size(); ++i) {
      x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
      if (i % 3 == 0) out.colors.push_back(v[i].color);
    }
    out.bounds = {x0, y0, x1 - x0, y1 - y0};
    return out;
  }
};

TEST_F(SkeletonGraphicTest, StandsOnTheBottomEdgeScaledByItsTransformAndMirroredByANegativeScale) {
  struct Case {
    float scaleX, scaleY;
    // At scale 1 the square spans x 490 to 590 and the dot, centred at 690 with radius 10, ends at
    // 700: width 210. Mirrored, the dot ends at 380 and the square still at 590, again 210.
    Rect expected;  // the square and the dot together
  } cases[] = {
      {1, 1, {490, 960, 210, 100}},   // 100 px a unit; feet at y 1060, the dot reaches x 700
      {2, 2, {440, 960, 420, 200}},   // rectangle 400 tall: feet at 1160, 200 px a unit
      {-1, 1, {380, 960, 210, 100}},  // the dot swaps to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleX);
    SkeletonGraphic* graphic = Graphic({540, 960}, c.scaleX, c.scaleY);
    const Rect b = Draw(*graphic).bounds;
    EXPECT_NEAR(b.x, c.expected.x, 1);
    EXPECT_NEAR(b.y, c.expected.y, 1);
    EXPECT_NEAR(b.w, c.expected.w, 1);
    EXPECT_NEAR(b.h, c.expected.h, 1);
    engine().Destroy(&graphic->gameObject());
    Frames(1);
  }
}

TEST_F(SkeletonGraphicTest, SkinChangesShowAtOnceAndAnUnknownSkinKeepsTheCurrentOne) {
  SkeletonGraphic* graphic = Graphic({540, 960});
  // The body slot comes first in the data, so the first triangle carries its fill.
  EXPECT_EQ(Draw(*graphic).colors.front(), (Color{1, 1, 1, 1}));
  ASSERT_TRUE(graphic->SetSkin("s1"));
  // No frame runs here: the slots are reset under the new skin, and UpdateNow refreshes the
  // drawing before the next line reads it.
  graphic->SetSlotsToSetupPose();
  graphic->UpdateNow();
  EXPECT_EQ(Draw(*graphic).colors.front(), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(graphic->SetSkin("s99"));
  EXPECT_EQ(graphic->skeleton()->SkinName(), "s1");
}

TEST_F(SkeletonGraphicTest, BuiltFromContentWithItsAnimationAndKeepsMovingUnderAPausedGame) {
  WriteContent("UI/Hero", {{"name", "Hero"},
                           {"components", {{{"type", "UICanvas"}}}},
                           {"children", {{{"name", "Graphic"},
                                          {"position", {540, 960}},
                                          {"components", {{{"type", "SkeletonGraphic"}, {"size", {200, 200}},
                                                           {"skeletonData", "Chars/Square"}, {"initialSkinName", "s1"},
                                                           {"animationName", "hide"}, {"loop", true}}}}}}}});
  GameObject* root = engine().Instantiate("UI/Hero");
  ASSERT_TRUE(root);
  auto* graphic = root->GetComponentInChildren<SkeletonGraphic>();
  ASSERT_TRUE(graphic && graphic->skeleton());
  EXPECT_EQ(graphic->skeleton()->SkinName(), "s1");
  // The drawing is read before the test runs a frame; 100 is the square alone, where the dot would
  // make it 210.
  EXPECT_NEAR(Draw(*graphic).bounds.w, 100, 1) << "the animation hides the dot from the first frame";

  engine().time.timeScale = 0;
  ASSERT_TRUE(graphic->SetAnimation("spin", true));
  // Fifteen frames at 60 a second are 0.25 s, counted although timeScale is 0 because the graphic
  // runs on unscaled time until told otherwise.
  Frames(15);
  EXPECT_NEAR(graphic->state()->GetCurrent(0)->trackTime, 0.25f, 0.02f);
  // Now the track follows game time, which stands still; had it moved, another 15 frames would
  // bring it to 0.5.
  graphic->unscaledTime = false;
  Frames(15);
  EXPECT_NEAR(graphic->state()->GetCurrent(0)->trackTime, 0.25f, 0.02f);
}

TEST_F(SkeletonGraphicTest, MissingDataOrAHiddenCanvasDrawsNothing) {
  WriteContent("UI/Ghost", {{"name", "Ghost"},
                            {"components", {{{"type", "UICanvas"}, {"alpha", 0}}}},
                            {"children", {{{"name", "Missing"},
                                           {"components", {{{"type", "SkeletonGraphic"}, {"skeletonData", "Chars/None"}}}}},
                                          {{"name", "Square"},
                                           {"components", {{{"type", "SkeletonGraphic"}, {"skeletonData", "Chars/Square"}}}}}}}});
  GameObject* root = engine().Instantiate("UI/Ghost");
  ASSERT_TRUE(root);
  Frames(2);
  auto* missing = root->transform().GetChild(0)->gameObject().GetComponent<SkeletonGraphic>();
  auto* square = root->transform().GetChild(1)->gameObject().GetComponent<SkeletonGraphic>();
  EXPECT_FALSE(missing->skeleton());
  EXPECT_TRUE(Draw(*missing).colors.empty());
  // The loaded skeleton shows that the empty drawing comes from the canvas's alpha of 0 and not
  // from missing data.
  ASSERT_TRUE(square->skeleton());
  EXPECT_TRUE(Draw(*square).colors.empty());
}

}  // namespace
}  // namespace sluice
