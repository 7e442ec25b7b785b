// Tutorial hints: the anchored marker that follows its anchor and leaves at the first press, and the swipe hand.
#include "engine/anim/tween.h"
#include "game_fixture.h"
#include "puzzle/hand_point_swipe_tutorial.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/tutorial_manager.h"

namespace {

using nlohmann::json;
using sluice::Vec2;

// The hints live in screen coordinates while pins and taps are given in world ones. The camera
// made here links the two; without it, ScreenOf and TapWorld have nothing to convert with.
class HintsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Spawn({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 10}}}}});
  }
  Vec2 ScreenOf(Vec2 world) { return engine().mainCamera()->WorldToScreenPoint({world, 0}); }
  static Vec2 Pos(const sluice::GameObject* o) { return o->transform().position().xy(); }
};

TEST_F(HintsTest, AnchoredHintFollowsItsAnchorAndLeavesAtTheFirstPressWhichAlsoPullsThePin) {
  sluice::GameObject* level = Spawn({{"name", "Level"},
                                     {"children",
                                      {{{"template", "Prefabs/Pin"}, {"name", "Pin1"}, {"position", {2, 3, 0}}},
                                       {{"template", "Prefabs/HintTap"},
                                        {"components",
                                         {{{"type", "TutorialManager"},
                                           {"Anchor_Object", {{"ref", "Pin1"}}},
                                           {"Config_pos", {0.5, -1}}}}}},
                                       {{"name", "Pins"}, {"components", {{{"type", "Pull_trigger_manager"}}}}}}}});
  auto* hint = engine().FindObjectOfType<TutorialManager>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->Anchor_Object);
  sluice::GameObject* pin = hint->Anchor_Object.Get();
  Frames(1);
  // The offset is added in world space before the conversion: (2, 3) + (0.5, -1) gives (2.5, 2).
  EXPECT_EQ(Pos(&hint->gameObject()), ScreenOf({2.5f, 2}));

  // It keeps up with a moving anchor (the pin slides home again), and its marker breathes.
  pin->transform().SetPosition({-1, 0, 0});
  sluice::GameObject* marker = hint->pulseTransf.Get();
  ASSERT_NE(marker, nullptr);
  const float scale = marker->transform().localScale.x;
  Frames(10);
  // Shows that the pin is still on its way home from (-1, 0), so the next check compares against a
  // moving anchor and not one at rest.
  ASSERT_GT(sluice::Distance(Pos(pin), {2, 3}), 1.0f);
  EXPECT_EQ(Pos(&hint->gameObject()), ScreenOf(Pos(pin) + Vec2(0.5f, -1)));
  EXPECT_LT(marker->transform().localScale.x, scale);

  // A press far from the hint still hides it; the same press reaches the pin under it.
  TapWorld(Pos(pin));
  EXPECT_FALSE(hint->gameObject().activeSelf());
  EXPECT_FALSE(pin->GetComponent<Pull_trigger_point>()->IsClose);
  // Half a second and a second press later the hint must still be hidden: leaving is final, and
  // following the anchor does not bring it back.
  Frames(30);
  TapWorld({4, -6});
  EXPECT_FALSE(hint->gameObject().activeSelf());
  EXPECT_TRUE(level->activeSelf());
}

TEST_F(HintsTest, HintWithoutAnchorStaysWherePlacedAndSurvivesPresses) {
  // The position is already in screen units and must come through both frames and presses
  // unchanged.
  sluice::GameObject* o = Spawn({{"template", "Prefabs/HintTap"}, {"position", {300, 700, 0}}});
  Frames(2);
  TapWorld({0, 0});
  Frames(2);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(Pos(o), Vec2(300, 700));
}

// Takes the hand and both corners from the real prefab once, so the tests compare against where
// the content puts them.
class SwipeHintTest : public HintsTest {
 protected:
  void SetUp() override {
    HintsTest::SetUp();
    root_ = Spawn({{"template", "Prefabs/HintSwipe"}});
    swipe_ = root_->GetComponent<HandPointSwipeTutorial>();
    ASSERT_TRUE(swipe_->handpointTransf && swipe_->transfLeftCorner && swipe_->transfRightCorner);
    hand_ = swipe_->handpointTransf.Get();
    left_ = Pos(swipe_->transfLeftCorner.Get());
    right_ = Pos(swipe_->transfRightCorner.Get());
  }
  sluice::GameObject* root_ = nullptr;
  HandPointSwipeTutorial* swipe_ = nullptr;
  sluice::GameObject* hand_ = nullptr;
  Vec2 left_, right_;
};

TEST_F(SwipeHintTest, HandSwingsFromTheRightCornerToTheLeftAndBackOnlyInX) {
  ASSERT_LT(left_.x, right_.x);
  // Checked before any frame runs: the hand is put at the right corner as soon as the hint
  // appears.
  EXPECT_EQ(Pos(hand_), right_);
  const float y = Pos(hand_).y;
  // One swing takes a second. After 30 frames the hand is between the corners, at 60 it is at the
  // left, at 120 back at the right and at 180 at the left again.
  Frames(30);
  EXPECT_LT(Pos(hand_).x, right_.x);
  EXPECT_GT(Pos(hand_).x, left_.x);
  Frames(30);
  EXPECT_NEAR(Pos(hand_).x, left_.x, 0.5f);
  Frames(60);
  EXPECT_NEAR(Pos(hand_).x, right_.x, 0.5f);
  Frames(60);  // and again: it repeats without end
  EXPECT_NEAR(Pos(hand_).x, left_.x, 0.5f);
  EXPECT_EQ(Pos(hand_).y, y);
  EXPECT_TRUE(swipe_->sequenceTutorial.IsActive());
}

TEST_F(SwipeHintTest, ShowingItAgainRestartsFromTheRightWithOneSwingRunning) {
  // Takes the hand well away from the right corner, so that a restart is visible as a jump back.
  Frames(40);
  const int before = engine().tweens().ActiveCount();
  root_->SetActive(false);
  root_->SetActive(true);
  EXPECT_EQ(Pos(hand_), right_);
  root_->SetActive(false);
  root_->SetActive(true);
  // Two more showings leave the number of running tweens as it was, because each showing stops the
  // old swing before it starts its own. Otherwise several would pull at the same hand.
  EXPECT_EQ(engine().tweens().ActiveCount(), before);
  Frames(30);
  const float x = Pos(hand_).x;
  EXPECT_LT(x, right_.x);
  EXPECT_GT(x, left_.x);
  // While hidden nothing is started; the old swing is stopped only by the next showing.
  root_->SetActive(false);
  EXPECT_EQ(engine().tweens().ActiveCount(), before);
  EXPECT_TRUE(swipe_->sequenceTutorial.IsActive());
}

TEST_F(SwipeHintTest, ContentNamesTheEaseAndLoopAndABadNameKeepsTheDefault) {
  sluice::GameObject* o = Spawn({{"template", "Prefabs/HintSwipe"},
                                 {"components", {{{"type", "HandPointSwipeTutorial"}, {"easeType", "OutBack"},
                                                  {"loopType", "Yoyo"}}}}});
  EXPECT_EQ(o->GetComponent<HandPointSwipeTutorial>()->easeType, sluice::Ease::OutBack);
  EXPECT_EQ(o->GetComponent<HandPointSwipeTutorial>()->loopType, sluice::LoopType::Yoyo);
  sluice::GameObject* bad = Spawn({{"template", "Prefabs/HintSwipe"},
                                   {"components", {{{"type", "HandPointSwipeTutorial"}, {"easeType", "Wobbly"}}}}});
  // An unknown ease name falls back to InOutSine and the component is still built.
  EXPECT_EQ(bad->GetComponent<HandPointSwipeTutorial>()->easeType, sluice::Ease::InOutSine);
}

TEST_F(HintsTest, SwipeHintWithoutItsHandDoesNothing) {
  sluice::GameObject* o = Spawn({{"name", "Broken"}, {"components", {{{"type", "HandPointSwipeTutorial"}}}}});
  // Counted after the spawn, so the comparison covers hiding, showing and the frames that follow.
  // With no hand or corners set, showing it must start no tween and must not crash.
  const int before = engine().tweens().ActiveCount();
  o->SetActive(false);
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(engine().tweens().ActiveCount(), before);
}

}  // namespace
