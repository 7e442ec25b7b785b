/*
 * Plays a clip on a small object tree and follows it through start, middle, end, replay and stop.
 * The fixture writes the tree as JSON content, instantiates it and sets the time scale to 0, so
 * any movement shows that the clip runs on real time. The test then steps frames and compares the
 * animated values with those worked out from the tracks, while a callback collects the names of
 * clips that ended.
 */
#include "engine/anim/clip_animation.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace sluice {
namespace {

using nlohmann::json;

class ClipAnimationTest : public UIFixture {
 protected:
  // A panel that slides in from 300 px below and a title that fades in after it, with a paused game.
  GameObject* Build() {
    // The slide takes 0.5 s and the fade runs from 0.5 to 0.75 s. The last two tracks are
    // deliberately wrong: a missing target is kept when loading, an unknown property is dropped,
    // which leaves three of four.
    WriteContent("UI/Intro",
                 {{"name", "Intro"},
                  {"components",
                   {{{"type", "UICanvas"}},
                    {{"type", "ClipAnimation"},
                     {"clips", {{{"name", "Show"},
                                 {"tracks", {{{"target", "Panel"}, {"property", "offset"}, {"from", {0, 300}}, {"to", {0, 0}},
                                              {"duration", 0.5}, {"ease", "Linear"}},
                                             {{"target", "Panel/Title"}, {"property", "alpha"}, {"from", 0}, {"to", 1},
                                              {"delay", 0.5}, {"duration", 0.25}},
                                             {{"target", "Nowhere"}, {"property", "scale"}, {"from", 0}, {"to", 1}},
                                             {{"target", "Panel"}, {"property", "wobble"}, {"from", 0}, {"to", 1}}}}}}}}}},
                  {"children", {{{"name", "Panel"}, {"position", {540, 960}},
                                 {"children", {{{"name", "Title"}, {"components", {{{"type", "CanvasGroup"}}}}}}}}}}});
    GameObject* root = engine().Instantiate("UI/Intro");
    engine().time.timeScale = 0;
    return root;
  }
};

TEST_F(ClipAnimationTest, TracksStartFromTheirFirstValueRunInRealTimeAndTheClipReportsItsEnd) {
  GameObject* root = Build();
  ASSERT_TRUE(root);
  auto* clips = root->GetComponent<ClipAnimation>();
  ASSERT_TRUE(clips);
  ASSERT_EQ(clips->clips.size(), 1u);
  EXPECT_EQ(clips->clips[0].tracks.size(), 3u) << "the unknown property is skipped";
  std::vector<std::string> ended;
  clips->onClipEnd = [&](const std::string& name) { ended.push_back(name); };
  EXPECT_FALSE(clips->Play("Hide"));
  ASSERT_TRUE(clips->Play("Show"));
  Transform& panel = root->transform().GetChild(0)->gameObject().transform();
  auto* title = panel.GetChild(0)->gameObject().GetComponent<CanvasGroup>();
  // The offset adds to the authored position: 960 + 300 = 1260, set by Play before a frame has
  // run.
  EXPECT_FLOAT_EQ(panel.localPosition.y, 1260);
  EXPECT_FLOAT_EQ(title->alpha, 0) << "a delayed track shows its first value at once";
  // Fifteen frames are about 0.25 s, half of the linear slide, so 150 of the 300 px remain: 960 +
  // 150 = 1110. The tolerance of 6 is less than the 10 px covered in one frame.
  Frames(15);
  EXPECT_NEAR(panel.localPosition.y, 1110, 6);
  // The panel is at rest by now, but the clip must not report its end before all its tracks are
  // through.
  Frames(30);
  EXPECT_FLOAT_EQ(panel.localPosition.y, 960);
  EXPECT_TRUE(clips->IsPlaying());
  EXPECT_TRUE(ended.empty());
  Frames(20);
  EXPECT_FLOAT_EQ(title->alpha, 1);
  EXPECT_FALSE(clips->IsPlaying());
  EXPECT_EQ(ended, std::vector<std::string>{"Show"});

  ASSERT_TRUE(clips->Play("Show"));  // replays from the authored place, not from where the last run ended
  EXPECT_FLOAT_EQ(panel.localPosition.y, 1260);
  clips->Stop(true);
  EXPECT_FLOAT_EQ(panel.localPosition.y, 960);
  // Longer than the whole clip, so an end reported late would be caught.
  Frames(60);
  EXPECT_EQ(ended.size(), 1u) << "a stopped clip does not report an end";
}

}  // namespace
}  // namespace sluice
