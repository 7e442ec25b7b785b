// Clip animations: the tracks of the played clip start at their `from` and come to rest where the template
// put them; the end callback waits for the last finite track and ignores endless ones.
#include "game_fixture.h"
#include "ui/clip_animation.h"

namespace {

class ClipAnimationTest : public GameFixture {
 protected:
  ClipAnimation* Build() {
    using nlohmann::json;
    sluice::GameObject* root = Spawn(
        {{"name", "Screen"},
         {"components", {{{"type", "ClipAnimation"}}}},
         {"children",
          {{{"name", "Ribbon"}, {"position", {0, -300}},
            {"components", json::array({{{"type", "ClipTrack"}, {"clips", {"Win", "Lose"}}, {"property", "position"},
                                         {"from", {0, -200, 0}}, {"delay", 0.5}, {"duration", 0.5}}})}},
           {{"name", "Star"}, {"scale", 2},
            {"components", json::array({{{"type", "ClipTrack"}, {"clips", {"Win"}}, {"property", "scale"},
                                         {"from", {0, 0, 1}}, {"duration", 0.25}}})}},
           {{"name", "Rays"},
            {"components", json::array({{{"type", "ClipTrack"}, {"clips", {"Win"}}, {"property", "rotation"},
                                         {"from", {0, 0, 0}}, {"to", {360, 0, 0}}, {"duration", 0.1},
                                         {"ease", "Linear"}, {"loops", -1}}})}}}}});
    auto* clips = root->GetComponent<ClipAnimation>();
    clips->onClipEnd = [this] { ++ends; };
    Frames(1);
    return clips;
  }
  sluice::Transform& Child(ClipAnimation* clips, int i) { return *clips->transform().GetChild(i); }
  int ends = 0;
};

TEST_F(ClipAnimationTest, TracksStartAtFromAndRestWhereTheTemplatePutThem) {
  ClipAnimation* clips = Build();
  ASSERT_TRUE(clips->Play("Win"));
  EXPECT_FLOAT_EQ(Child(clips, 0).localPosition.y, -500);
  EXPECT_FLOAT_EQ(Child(clips, 1).localScale.x, 0);
  Seconds(1.2f);
  EXPECT_NEAR(Child(clips, 0).localPosition.y, -300, 1e-3);
  EXPECT_NEAR(Child(clips, 1).localScale.x, 2, 1e-3);
}

TEST_F(ClipAnimationTest, TheEndWaitsForTheLastFiniteTrackOnlyAndOtherClipsLeaveTracksAlone) {
  ClipAnimation* clips = Build();
  clips->Play("Win");
  Seconds(0.9f);
  EXPECT_EQ(ends, 0);
  Seconds(0.2f);
  EXPECT_EQ(ends, 1);  // the endless rays did not hold it back
  Seconds(1);
  EXPECT_EQ(ends, 1);
  clips->Play("Lose");
  EXPECT_NEAR(Child(clips, 1).localScale.x, 2, 1e-3);  // the star has no track in this clip
  EXPECT_FLOAT_EQ(Child(clips, 0).localPosition.y, -500);
  EXPECT_FALSE(clips->Play("Missing"));
}

}  // namespace
