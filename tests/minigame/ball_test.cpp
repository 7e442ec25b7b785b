// Balls: splitting and health sharing, the glide-in, edge turns, the bounce by size, the shadow and the
// sounds of bouncing and bursting.
#include <cmath>
#include <set>

#include "mini_game_fixture.h"
#include "minigame/shadow_object.h"
#include "sound/audio_assistant.h"

namespace {

using S = BALL_SIZE_LEVEL;

class BallTest : public MiniGameFixture {};

TEST_F(BallTest, ABallSplitsIntoTwoOfTheNextSizeSharingItsStartingHealth) {
  struct Case {
    int health;
    std::set<std::pair<int, int>> children;  // (child 0, child 1) outcomes allowed
  };
  // The outcomes form a set because 10 may split into 3 and 7 or 4 and 6. Small healths need not
  // add up, since a child gets at least 1: health 1 gives 1 and 1, health 2 gives 1 and 2.
  const Case cases[] = {{10, {{3, 7}, {4, 6}}}, {1, {{1, 1}}}, {2, {{1, 2}}}, {3, {{1, 2}}}};
  for (const Case& c : cases) {
    // Killing the two children at the end of a round leaves their own children on the list.
    // Clearing it keeps entries 0 and 1 for this round's pair.
    manager().listLivingObjstacle.clear();
    BallObstacle* parent = Release(S::LEVEL_3, c.health, {0, 2});
    Kill(parent);
    ASSERT_EQ(Living(), 2u) << "health " << c.health;
    BallObstacle* a = manager().listLivingObjstacle[0];
    BallObstacle* b = manager().listLivingObjstacle[1];
    EXPECT_EQ(a->sizeLevel, S::LEVEL_2);
    EXPECT_EQ(b->sizeLevel, S::LEVEL_2);
    EXPECT_TRUE(c.children.count({a->health->startHealth, b->health->startHealth}))
        << "health " << c.health << " gave " << a->health->startHealth << " and " << b->health->startHealth;
    EXPECT_EQ(a->direction, BALL_DIRECTION::LEFT) << "both children turn clockwise";
    EXPECT_EQ(b->direction, BALL_DIRECTION::LEFT);
    EXPECT_FLOAT_EQ(a->velocity.x, 2);
    EXPECT_FLOAT_EQ(b->velocity.x, -2);
    EXPECT_FALSE(parent->gameObject().activeSelf()) << "the parent went back to its pool";
    Kill(a);
    Kill(b);
  }
}

TEST_F(BallTest, ALargestBallClearsAfterFifteenBallsAndASmallestOneLeavesNoChildren) {
  BallObstacle* big = Release(S::LEVEL_4, 40, {0, 2});
  int cleared = 0;
  Kill(big);
  ++cleared;
  // Four sizes give 1 + 2 + 4 + 8 = 15 balls. The loop ends because the smallest balls add nothing
  // to the list.
  while (Living() > 0) {
    Kill(manager().listLivingObjstacle[0]);
    ++cleared;
  }
  EXPECT_EQ(cleared, 15);
}

TEST_F(BallTest, ABallShotDownWhileGlidingInNeverStartsWorking) {
  BallObstacle* ball = Release(S::LEVEL_1, 1, {-6, 2}, 2, 1.0f);
  Seconds(0.5f);
  EXPECT_FALSE(ball->isStartWorking);
  Kill(ball);
  EXPECT_EQ(Living(), 0u);
  // This wait runs past the 1.0 given to Release, so a start still pending for the dead ball would
  // show.
  Seconds(1);
  EXPECT_FALSE(ball->isStartWorking);
  EXPECT_FALSE(ball->gameObject().activeSelf());
}

TEST_F(BallTest, ABallTurnsOnlyWhenMovingOutwardAtOrBeyondAnEdge) {
  BallObstacle* ball = Release(S::LEVEL_2, 50, {0, 2}, 2, 0);
  Frames(2);
  ASSERT_TRUE(ball->isStartWorking);
  struct Case {
    float x, vx, after;
  };
  // Outward motion flips at or beyond an edge. Inward motion must stay as it is, or a ball still
  // outside would be turned away from the field again.
  for (Case c : {Case{ball->maxPosX + 0.5f, 2, -2}, Case{ball->maxPosX + 0.5f, -2, -2}, Case{ball->maxPosX, 3, -3},
                 Case{ball->minPosX - 0.5f, -2, 2}, Case{ball->minPosX - 0.5f, 2, 2}, Case{0, -2, -2}}) {
    ball->transform().SetPosition({c.x, 2, 0});
    ball->velocity.x = c.vx;
    ball->CheckIfChangeDirection();
    EXPECT_FLOAT_EQ(ball->velocity.x, c.after) << "x " << c.x << " moving " << c.vx;
  }
  EXPECT_EQ(ball->direction, BALL_DIRECTION::LEFT) << "turning back leaves the sense of turning";
}

TEST_F(BallTest, TheGroundGivesEachSizeTheUpwardSpeedOfItsForce) {
  for (S size : {S::LEVEL_1, S::LEVEL_2, S::LEVEL_3, S::LEVEL_4}) {
    BallObstacle* ball = Release(size, 99, {0, -4}, 2, 0);
    float lowest = 1e9f, fastestUp = 0;
    for (int frame = 0; frame < 180; ++frame) {
      Frames(1);
      lowest = std::min(lowest, ball->transform().position().y);
      fastestUp = std::max(fastestUp, ball->rig2D->velocity().y);
    }
    // A force held for one 0.02 s step changes the speed by force * time / mass.
    const float expected = ball->ballForce() * 0.02f / ball->rig2D->mass;
    EXPECT_NEAR(fastestUp, expected, 0.05f * expected) << ToString(size);
    EXPECT_GT(lowest, -7.0f) << ToString(size) << " bounced off the ground's top";
    // A larger ball leaves children behind; the loop below removes them so that the next size
    // bounces alone.
    Kill(ball);
    while (Living() > 0) Kill(manager().listLivingObjstacle[0]);
  }
}

TEST_F(BallTest, TheShadowIsTwiceTheRadiusOnTheGroundAndGoneTenUnitsUp) {
  BallObstacle* ball = Release(S::LEVEL_3, 9, {1, 0}, 2, 0);
  Frames(1);
  ASSERT_NE(ball->shadowObject, nullptr);
  const float r = ball->GetRadius();
  struct Case {
    float height, scale;
  };
  // Heights count from yPosGround. The shrinking is not one straight line, which would give 0.6 r
  // at height 7 where r is expected. Above 10 the scale stays 0 and does not turn negative.
  for (Case c : {Case{0, 2 * r}, Case{7, r}, Case{10, 0}, Case{12, 0}}) {
    ball->transform().SetPosition({1, ball->yPosGround + c.height, 0});
    ball->CheckTheGroundToDropShadow();
    EXPECT_NEAR(ball->shadowObject->transform().localScale.x, c.scale, 1e-4f) << "height " << c.height;
  }
  EXPECT_FLOAT_EQ(ball->yPosGround, -7) << "the ray found the ground's top";
  EXPECT_FLOAT_EQ(ball->shadowObject->GetPosition().x, 1);
}

TEST_F(BallTest, AReusedBallStartsAfreshAtAngleZero) {
  BallObstacle* ball = Release(S::LEVEL_1, 3, {0, 2}, 2, 0);
  Seconds(1);
  EXPECT_NE(ball->transform().rotationZ(), 0);
  Kill(ball);
  // Released with health 0, which must come out as 1.
  BallObstacle* again = Release(S::LEVEL_1, 0, {0, 2}, -2, 0);
  ASSERT_EQ(again, ball) << "the pool hands back the ball just stored";
  Frames(1);
  EXPECT_NEAR(again->transform().rotationZ(), 0, 1.0f);
  EXPECT_EQ(again->health->currentHealth, 1);
  EXPECT_FALSE(again->health->isdead);
}

TEST_F(BallTest, EachBounceThudsOnceAndOnlyTheBigBallsBurstWithABoom) {
  Spawn({{"name", "Director"},
         {"components", {{{"type", "AudioSource"}, {"loop", true}}, {{"type", "AudioSource"}}, {{"type", "AudioAssistant"}}}}})
      ->GetComponent<AudioAssistant>()
      ->InitConstant();
  // Reads through AudioAssistant::instance, so the director above must exist before the first
  // call. A sound not yet played has no entry and counts as 0.
  auto played = [](NameSound s) {
    const auto& p = AudioAssistant::instance->played();
    return p.count(s) ? p.at(s) : 0;
  };
  BallObstacle* ball = Release(S::LEVEL_1, 99, {0, -4}, 2, 0);
  int bounces = 0;
  bool falling = false;
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1);
    const float vy = ball->rig2D->velocity().y;
    if (vy < 0) falling = true;
    // A bounce is a change from falling to rising. Clearing the flag counts a rise once, though it
    // lasts many frames.
    if (vy > 0 && falling) ++bounces, falling = false;
  }
  ASSERT_GE(bounces, 2);
  EXPECT_EQ(played(NameSound::BALL_TOUCH_GROUND), bounces);
  Kill(ball);
  Frames(3);
  EXPECT_EQ(played(NameSound::BALL_CRUSH), 1);
  EXPECT_EQ(played(NameSound::BOX_EXPLOSION), 0) << "a small ball only cracks";
  struct Case {
    S size;
    int booms;
  };
  // Starts at 1 for the small ball crushed above.
  int crushes = 1, booms = 0;
  for (Case c : {Case{S::LEVEL_2, 0}, Case{S::LEVEL_3, 1}, Case{S::LEVEL_4, 1}}) {
    Kill(Release(c.size, 9, {0, 2}));
    Frames(3);
    booms += c.booms;
    EXPECT_EQ(played(NameSound::BALL_CRUSH), ++crushes) << ToString(c.size);
    EXPECT_EQ(played(NameSound::BOX_EXPLOSION), booms) << ToString(c.size);
    while (Living() > 0) Kill(manager().listLivingObjstacle[0]);
    Frames(3);
    // Removing the children adds crushes, so the count is read back. booms is not: LEVEL_3 leaves
    // LEVEL_2 children, which make no boom, but LEVEL_4 leaves LEVEL_3 children, which do, so
    // LEVEL_4 has to stay the last case.
    crushes = played(NameSound::BALL_CRUSH);
  }
}

}  // namespace
