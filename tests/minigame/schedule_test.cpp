// The drop schedule, the win and the loss, and the colour ramp.
#include "mini_game_fixture.h"

namespace {

using S = BALL_SIZE_LEVEL;

class ScheduleTest : public MiniGameFixture {};

TEST_F(ScheduleTest, TheFirstTouchReleasesTheBallsInOrderAndLaterTouchesDoNotRestart) {
  // The waits of 1, 2 and 1 seconds put the releases at 0, 1 and 3 seconds, and the schedule runs
  // out at 4. The extra 0.05 in the waits below absorbs the frame step.
  PlayLevel({{S::LEVEL_2, 0, 1, 1}, {S::LEVEL_1, 5, 1, 2}, {S::LEVEL_3, 7, 1, 1}});
  Seconds(1);
  EXPECT_EQ(Living(), 0u) << "nothing drops before the first touch";
  manager().OnPointerDown();
  Frames(1);
  ASSERT_EQ(Living(), 1u);
  EXPECT_EQ(manager().listLivingObjstacle[0]->sizeLevel, S::LEVEL_2);
  EXPECT_EQ(manager().listLivingObjstacle[0]->health->currentHealth, 1) << "health below 1 is raised to 1";
  manager().OnPointerUp();
  // A schedule restarted by this touch would release the LEVEL_2 ball again and spoil the counts
  // and the order below.
  manager().OnPointerDown();
  Seconds(1.05f);
  ASSERT_EQ(Living(), 2u);
  EXPECT_FALSE(manager().isOutOfEnemy);
  Seconds(2);
  ASSERT_EQ(Living(), 3u);
  EXPECT_EQ(manager().listLivingObjstacle[2]->sizeLevel, S::LEVEL_3);
  Seconds(1.05f);
  EXPECT_TRUE(manager().isOutOfEnemy);
}

TEST_F(ScheduleTest, ClearingTheScreenBeforeTheLastReleaseDoesNotWin) {
  PlayLevel({{S::LEVEL_1, 1, 1, 1}, {S::LEVEL_1, 1, 1, 1}});
  manager().OnPointerDown();
  Frames(1);
  // The board is now empty while the second ball is still a second away.
  Kill(manager().listLivingObjstacle[0]);
  Frames(1);
  EXPECT_FALSE(manager().isGameOver);
  Seconds(1.05f);
  ASSERT_EQ(Living(), 1u);
  Kill(manager().listLivingObjstacle[0]);
  // The last drop's wait also has to pass before the schedule counts as finished, so the win comes
  // after this second and not at the kill.
  Seconds(1.05f);
  EXPECT_TRUE(manager().isGameOver);
  Seconds(2.1f);
  EXPECT_EQ(LevelResult::Last(), GameOverState::WIN);
}

TEST_F(ScheduleTest, AnEmptyLevelIsWonAtTheFirstTouchAndTheLayerOpensTwoSecondsLater) {
  PlayLevel({});
  manager().OnPointerDown();
  Frames(1);
  EXPECT_TRUE(manager().isGameOver);
  EXPECT_FALSE(player().isFollowMouse) << "the win stops following and firing";
  Seconds(1.9f);
  EXPECT_FALSE(LevelResult::Last().has_value());
  Seconds(0.2f);
  EXPECT_EQ(LevelResult::Last(), GameOverState::WIN);
}

TEST_F(ScheduleTest, TheLastBallsChildrenMustGoBeforeTheStageIsWon) {
  PlayLevel({{S::LEVEL_2, 4, 5, 0.1f}});
  manager().OnPointerDown();
  Seconds(0.2f);
  ASSERT_TRUE(manager().isOutOfEnemy);
  // With the schedule finished, an empty list alone decides the win. If the parent left before its
  // children joined, the list would be empty for a moment and the stage won too early.
  Kill(manager().listLivingObjstacle[0]);
  EXPECT_FALSE(manager().isGameOver) << "the children joined the list before the parent left it";
  ASSERT_EQ(Living(), 2u);
  Kill(manager().listLivingObjstacle[0]);
  EXPECT_FALSE(manager().isGameOver);
  Kill(manager().listLivingObjstacle[0]);
  EXPECT_TRUE(manager().isGameOver);
}

TEST_F(ScheduleTest, TheCharactersDeathLosesOnceAndLaterTouchesAreIgnored) {
  PlayLevel({{S::LEVEL_1, 5, 1, 0.5f}, {S::LEVEL_1, 5, 1, 0.5f}});
  manager().OnPointerDown();
  Frames(1);
  Health& health = *player().health;
  int died = 0;
  health.OnDie.Add([&] { ++died; });
  // Nineteen hits take 95 and leave 5. The twentieth brings the health to 0, and the one after it
  // must not report a second death.
  for (int hit = 1; hit <= 19; ++hit) health.TakeDamage(5);
  EXPECT_FALSE(manager().isGameOver) << "health 100 survives nineteen hits of 5";
  health.TakeDamage(5);
  health.TakeDamage(5);
  EXPECT_EQ(died, 1);
  EXPECT_TRUE(manager().isGameOver);
  EXPECT_TRUE(player().isDie);
  manager().OnPointerDown();
  EXPECT_FALSE(player().isFollowMouse);
  Seconds(0.6f);
  EXPECT_EQ(Living(), 2u) << "a loss does not stop the schedule";
  // With the 0.6 above this makes 2.1 seconds since the death, just past the two-second delay
  // before the result is set.
  Seconds(1.5f);
  EXPECT_EQ(LevelResult::Last(), GameOverState::LOSE);
}

TEST(ColorPatternTest, TheFirstPatternHoldingTheScoreRampsItAndOutsideAllTheLastMaximumIsUsed) {
  MiniGameResource r;
  r.listPattern = {{{0, 0, 0, 1}, {1, 1, 1, 1}, 0, 10}, {{1, 0, 0, 1}, {0, 0, 1, 1}, 5, 20}};
  struct Case {
    int score;
    float red;
  };
  // Scores 5 to 10 lie in both patterns. Score 5 must give red 0.5, halfway up the first, where
  // the second would give 1.
  for (Case c : {Case{0, 0}, Case{5, 0.5f}, Case{10, 1}, Case{20, 0}, Case{-3, 0}, Case{99, 0}}) {
    EXPECT_FLOAT_EQ(r.GetColorByScore(c.score).r, c.red) << "score " << c.score;
  }
  EXPECT_FLOAT_EQ(r.GetColorByScore(99).b, 1) << "outside every pattern: the last colorMax";
  // The second pattern runs from 5 to 20, so 15 is (15 - 5) / (20 - 5) of the way to blue.
  EXPECT_FLOAT_EQ(r.GetColorByScore(15).b, 10.0f / 15.0f);
}

}  // namespace
