// The balls beside the classic one (triple, shielded, bomber), the power-up a ball leaves, the blocks that
// stop bullets, the progress share, and the ramp of the shipped levels.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/shot/shot_controller.h"
#include "mini_game_fixture.h"
#include "minigame/block_obstacle.h"
#include "minigame/falling_drop.h"
#include "minigame/mini_game_bars.h"
#include "minigame/mini_game_snapshot.h"

namespace {

using S = BALL_SIZE_LEVEL;
using K = BALL_KIND;

// The helpers act on the live scene: balls, bombs and power-ups come from the manager's own pools,
// and one test's rounds share them. Tests that loop over cases therefore clear the board before
// each round.
class KindsTest : public MiniGameFixture {
 protected:
  // Release makes a moving classic ball without shield or power-up, and the second SetKind
  // replaces that. The order matters, since Release's own SetKind would wipe a kind set earlier.
  BallObstacle* ReleaseKind(S size, int health, K kind, int shield = 0, POWER_UP leaves = POWER_UP::NONE,
                            sluice::Vec2 at = {0, 2}) {
    BallObstacle* ball = Release(size, health, at);
    ball->SetKind(kind, shield, leaves);
    return ball;
  }
  // Bursting a ball can add children to the list, so the loop takes the front ball until none is
  // left instead of walking a fixed count. A shielded ball takes several rounds, because its ring
  // absorbs hits before its health.
  void ClearBoard() {
    while (Living() > 0) Kill(manager().listLivingObjstacle[0]);
  }
  // Drops falling or lying now.
  std::vector<FallingDrop*> Drops(bool bombs) {
    // Drops are found as children of the pool manager's object. Those waiting in a pool are
    // inactive, so the activeSelf test is what limits the result to drops in play.
    std::vector<FallingDrop*> out;
    for (sluice::Transform* child : manager().objectPoolManager->transform().children())
      if (FallingDrop* d = child->gameObject().GetComponent<FallingDrop>(); d && child->gameObject().activeSelf() && d->isBomb == bombs)
        out.push_back(d);
    return out;
  }
  // Goes through the static instance because the fixture's manager() is not const.
  float PlayerX() const { return MiniGameManager::instance->player.Get()->transform().position().x; }
};

TEST_F(KindsTest, ATripleSplitsIntoThreeClassicBallsSharingItsStartingHealth) {
  struct Case {
    S size;
    int health;
    S children;
    // In the order the children join the list. The first two get a third rounded down and the last
    // gets the rest: 10 gives 3, 3 and 4. For 2 the third is 0, so the first two are raised to 1
    // while the last still gets 2, four in all.
    int shares[3];
  };
  const Case cases[] = {{S::LEVEL_3, 9, S::LEVEL_2, {3, 3, 3}},
                        {S::LEVEL_4, 10, S::LEVEL_3, {3, 3, 4}},
                        {S::LEVEL_2, 2, S::LEVEL_1, {1, 1, 2}},  // shares of 0 are raised to 1
                        {S::LEVEL_1, 7, S::LEVEL_1, {2, 2, 3}}};  // the smallest splits into its own size
  for (const Case& c : cases) {
    // Children left from the case before would shift the indices 0 to 2 read below.
    ClearBoard();
    BallObstacle* parent = ReleaseKind(c.size, c.health, K::TRIPLE);
    Kill(parent);
    // The parent has left the list by now, so three means the children alone. It is an assertion
    // because the loop indexes the list.
    ASSERT_EQ(Living(), 3u) << ToString(c.size) << " health " << c.health;
    for (int i = 0; i < 3; ++i) {
      const BallObstacle* child = manager().listLivingObjstacle[i];
      EXPECT_EQ(child->sizeLevel, c.children) << ToString(c.size);
      EXPECT_EQ(child->kind, K::CLASSIC) << "children are classic";
      EXPECT_EQ(child->health->startHealth, c.shares[i]) << ToString(c.size) << " health " << c.health << " child " << i;
    }
    EXPECT_FALSE(parent->gameObject().activeSelf());
  }
  ClearBoard();
  // A child splits in two as any classic ball does.
  Kill(ReleaseKind(S::LEVEL_3, 9, K::TRIPLE));
  // One LEVEL_2 child goes and two LEVEL_1 balls come: 3 - 1 + 2 = 4.
  Kill(manager().listLivingObjstacle[0]);
  EXPECT_EQ(Living(), 4u);
}

TEST_F(KindsTest, AShieldTakesItsHitsBeforeTheHealthAndItsRingGoesWithTheLast) {
  for (int shield : {1, 3, 5}) {
    ClearBoard();
    BallObstacle* ball = ReleaseKind(S::LEVEL_2, 10, K::SHIELDED, shield);
    sluice::ShapeRenderer* ring = ball->shieldRing.Get();
    ASSERT_NE(ring, nullptr);
    // The ring is checked before the hit and the count after it, so with shield 3 the counts run
    // 2, 1, 0 and the ring is still seen ahead of the last hit.
    for (int hit = 0; hit < shield; ++hit) {
      EXPECT_TRUE(ring->visible) << "shield " << shield << " before hit " << hit;
      ball->health->TakeDamage(1);
      EXPECT_EQ(ball->health->currentHealth, 10) << "shield " << shield << " hit " << hit;
      EXPECT_EQ(ball->shieldLeft(), shield - hit - 1);
    }
    EXPECT_FALSE(ring->visible) << "shield " << shield;
    ball->health->TakeDamage(1);
    EXPECT_EQ(ball->health->currentHealth, 9) << "the next hit reaches the health";
    // The ball stays SHIELDED in the snapshot after its ring is spent. Only the number shows that
    // nothing is left to absorb a hit.
    const nlohmann::json snap = MiniGameSnapshot();
    EXPECT_EQ(snap["balls"][0]["kind"], "SHIELDED");
    EXPECT_EQ(snap["balls"][0]["shield"], 0);
  }
  // A pooled ball taken again as a classic one wears no ring and takes damage at once.
  ClearBoard();
  ReleaseKind(S::LEVEL_2, 10, K::SHIELDED, 4);
  ClearBoard();
  // Both the ring's visibility and the remaining shield hits must be reset on reuse. A leftover
  // hit would absorb the damage below and leave the health at 10.
  BallObstacle* again = ReleaseKind(S::LEVEL_2, 10, K::CLASSIC);
  EXPECT_FALSE(again->shieldRing.Get()->visible);
  again->health->TakeDamage(1);
  EXPECT_EQ(again->health->currentHealth, 9);
}

TEST_F(KindsTest, AShieldedBallsRingStopsRealBullets) {
  // The ball hangs straight above the character, in the line of fire.
  BallObstacle* ball = ReleaseKind(S::LEVEL_4, 20, K::SHIELDED, 3, POWER_UP::NONE, {PlayerX(), -2});
  // Replaces the speed of 2 that Release gave. With speed 0 and a glide-in of 30 seconds the ball
  // does not start bouncing while the test runs.
  ball->SetDirection(0, BALL_DIRECTION::LEFT, 30);
  // The input takes screen positions, so the world point is converted first. Its x is the
  // character's own, which keeps the gun under the ball.
  engine().input.QueuePointerMove(engine().mainCamera()->WorldToScreenPoint({PlayerX(), -8, 0}));
  manager().OnPointerDown();
  // Stops at the first loss of health. The limit of 240 frames turns bullets that miss into a
  // failed check instead of an endless loop.
  for (int frame = 0; frame < 240 && ball->health->currentHealth == 20; ++frame) Frames(1);
  manager().OnPointerUp();
  EXPECT_EQ(ball->shieldLeft(), 0) << "three bullets broke the ring before the health was touched";
  EXPECT_LT(ball->health->currentHealth, 20);
}

TEST_F(KindsTest, BombsHurtTheCharacterTheyTouchAndBurstHarmlesslyElsewhere) {
  struct Case {
    float dx;      // from the character
    int shield;    // the character's ring hits
    int damage;    // health lost
  };
  // The second case still touches the character although it is off centre, and the third falls
  // past. In the last one a single ring hit absorbs the whole bomb, so no health is lost and the
  // ring is used up.
  const Case cases[] = {{0, 0, 10}, {0.7f, 0, 10}, {2.5f, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    Health& h = *player().health;
    // Health and ring carry over between rounds, so both are set afresh, and the damage can be
    // read as 100 minus what is left.
    h.SetHealth(100);
    h.shieldHits = c.shield;
    manager().DropBomb({PlayerX() + c.dx, -2});
    ASSERT_EQ(Drops(true).size(), 1u);
    // Long enough for the bomb to fall from y -2 and burst on the character or the ground.
    Seconds(2);
    EXPECT_EQ(100 - h.currentHealth, c.damage) << "dx " << c.dx << " shield " << c.shield;
    EXPECT_EQ(h.shieldHits, 0) << "dx " << c.dx;
    EXPECT_TRUE(Drops(true).empty()) << "dx " << c.dx << ": burst on the character or the ground";
  }
  // Each burst bomb went back to the pool and was handed out again. Making a new one for each drop
  // would leave more than one here.
  EXPECT_EQ(manager().objectPoolManager->bombPool.Count(), 1u) << "one bomb, used four times";
}

TEST_F(KindsTest, ABomberDropsBombsOnlyOnceItBounces) {
  BallObstacle* ball = ReleaseKind(S::LEVEL_3, 30, K::BOMBER, 0, POWER_UP::NONE, {3, 2});
  // The glide-in lasts one second, and the waits below are measured against it.
  ball->SetDirection(0, BALL_DIRECTION::LEFT, 1.0f);
  Seconds(0.9f);
  EXPECT_TRUE(Drops(true).empty()) << "gliding in";
  // The first 0.1 completes the glide-in, kFirstBomb is the wait after it, and the last 0.1 is
  // margin. The sum has to stay short of a second bomb, since exactly one is expected.
  Seconds(0.1f + BallObstacle::kFirstBomb + 0.1f);
  EXPECT_EQ(Drops(true).size(), 1u);
  Kill(ball);
  Frames(1);
  // The bomber's children would otherwise go on bouncing during the long wait.
  ClearBoard();
  // More than a whole interval, so a bomb timer still running would show. The extra three seconds
  // let the bomb already in the air burst.
  Seconds(BallObstacle::kBombInterval + 3);
  EXPECT_TRUE(Drops(true).empty()) << "a burst bomber drops no more";
}

TEST_F(KindsTest, APowerUpFromABurstBallShieldsTheCharacterThatWalksOverIt) {
  // Three units to the side is outside the character's reach, so the power-up can land and be
  // checked before anyone collects it.
  BallObstacle* ball = ReleaseKind(S::LEVEL_1, 1, K::CLASSIC, 0, POWER_UP::SHIELD, {PlayerX() + 3, -3});
  Kill(ball);
  ASSERT_EQ(Drops(false).size(), 1u);
  Seconds(2);
  ASSERT_EQ(Drops(false).size(), 1u) << "it lies where it fell, out of reach";
  EXPECT_TRUE(Drops(false)[0]->onGround());
  EXPECT_EQ(MiniGameSnapshot()["powerUps"][0]["kind"], "SHIELD");
  EXPECT_EQ(player().powerUp(), POWER_UP::NONE);
  // The finger goes to where the power-up lies, and the character follows it there once the touch
  // begins.
  engine().input.QueuePointerMove(engine().mainCamera()->WorldToScreenPoint({PlayerX() + 3, -8, 0}));
  manager().OnPointerDown();
  Seconds(1.5f);
  manager().OnPointerUp();
  EXPECT_TRUE(Drops(false).empty());
  EXPECT_EQ(player().powerUp(), POWER_UP::SHIELD);
  EXPECT_EQ(MiniGameSnapshot()["player"]["powerUp"], "SHIELD");
  EXPECT_TRUE(player().shieldRing.Get()->visible);
  // The ring takes the next hits whole, then is gone.
  Health& h = *player().health;
  const int before = h.currentHealth;
  // The ring counts hits, not damage: a hit of 20 costs it one, just as a hit of 1 would. After
  // kShieldHits of them the health is unchanged and the power-up has ended.
  for (int hit = 0; hit < PlayerShooter::kShieldHits; ++hit) h.TakeDamage(20);
  EXPECT_EQ(h.currentHealth, before);
  EXPECT_EQ(player().powerUp(), POWER_UP::NONE);
  EXPECT_FALSE(player().shieldRing.Get()->visible);
  h.TakeDamage(20);
  EXPECT_EQ(h.currentHealth, before - 20);
}

TEST_F(KindsTest, APowerUpNobodyTakesVanishesAfterItsTime) {
  Kill(ReleaseKind(S::LEVEL_1, 1, K::CLASSIC, 0, POWER_UP::SHIELD, {PlayerX() + 4, -5}));
  ASSERT_EQ(Drops(false).size(), 1u);
  // Read from the drop itself, so the waits follow its setting.
  const float lie = Drops(false)[0]->lieTime;
  Seconds(lie - 0.5f);
  EXPECT_EQ(Drops(false).size(), 1u);
  // Together with the wait above this ends one second past lieTime, which leaves room for the
  // short fall from y -5.
  Seconds(1.5f);
  EXPECT_TRUE(Drops(false).empty());
  EXPECT_EQ(player().powerUp(), POWER_UP::NONE);
}

TEST_F(KindsTest, ABlockStopsBulletsAndABallBehindItTakesNoDamage) {
  struct Case {
    float blockDx;  // the block's centre from the gun's muzzle, where the bullets leave
    bool stops;
  };
  // The block is 1.6 wide, so it reaches 0.8 to either side. Offsets of 0.6 still cover the
  // muzzle, while at 2.5 its near edge is 1.7 away and the bullets pass.
  for (Case c : {Case{0, true}, Case{0.6f, true}, Case{-0.6f, true}, Case{2.5f, false}}) {
    ClearBoard();
    MiniGameLevelData level;
    // Bullets leave at the muzzle and not at the character's centre, so block and ball are placed
    // by the muzzle. It is read again in each round in case the character has moved.
    const float muzzleX = player().shotController.Get()->muzzle.Get()->transform().position().x;
    level.obstacles.push_back({muzzleX + c.blockDx, -1, 1.6f, 0.35f, 0, 0});
    ObjectPoolManager& pools = *manager().objectPoolManager;
    // The earlier block has to go before Prewarm adds the new one. Otherwise the centred block of
    // the first round would still stop the bullets in the round that expects them to pass.
    // Destroying comes before clearing because the list holds the pointers.
    for (BlockObstacle* old : pools.obstacles) engine().Destroy(&old->gameObject());
    pools.obstacles.clear();
    pools.Prewarm(level);
    ASSERT_EQ(pools.obstacles.size(), 1u);
    // Held still above the block at y -1 by speed 0 and a long glide-in, with more health than a
    // second of fire is meant to use up.
    BallObstacle* ball = Release(S::LEVEL_4, 50, {muzzleX, 3}, 0, 30);
    engine().input.QueuePointerMove(engine().mainCamera()->WorldToScreenPoint({PlayerX(), -8, 0}));
    manager().OnPointerDown();
    Seconds(1);
    manager().OnPointerUp();
    // Bullets fired just before the finger lifted need time to arrive.
    Seconds(0.5f);
    if (c.stops) EXPECT_EQ(ball->health->currentHealth, 50) << "block at dx " << c.blockDx;
    else EXPECT_LT(ball->health->currentHealth, 50) << "block at dx " << c.blockDx;
    EXPECT_EQ(MiniGameSnapshot()["obstacles"].size(), 1u);
  }
}

TEST(BlockSlideTest, AMovingBlockSweepsItsRangeAsATriangleWave) {
  const ObstacleData bar{1, 0, 1, 0.3f, 2, 4};  // 2 either side at 4 a second: a round takes 2 s
  struct Case {
    float t, x;
  };
  // The wave starts at the centre, x 1, moving right. At 4 a second it gains 1 in 0.25 s and
  // reaches the right end, 3, at 0.5 s. It is back at 1 after 1 s, at the left end, -1, after 1.5
  // s, and repeats from 2 s, so 2.5 s equals 0.5 s.
  for (Case c : {Case{0, 1}, Case{0.25f, 2}, Case{0.5f, 3}, Case{1, 1}, Case{1.5f, -1}, Case{1.75f, 0}, Case{2, 1}, Case{2.5f, 3}})
    EXPECT_NEAR(BlockObstacle::SlideX(bar, c.t), c.x, 1e-4) << "t " << c.t;
  EXPECT_EQ(BlockObstacle::SlideX({1, 0, 1, 0.3f, 0, 4}, 7), 1) << "no range: it stands";
}

TEST(ProgressTest, TheShareOfTheScheduleHealthDestroyed) {
  struct Case {
    int64_t total, left;
    float share;
  };
  // The share is (total - left) / total, as in (100 - 25) / 100 = 0.75, held between 0 and 1 when
  // the remainder is negative or exceeds the total. An empty schedule counts as complete, which
  // also avoids dividing by zero.
  for (Case c : {Case{100, 100, 0}, Case{100, 25, 0.75f}, Case{100, 0, 1}, Case{100, -5, 1}, Case{100, 130, 0}, Case{0, 0, 1}})
    EXPECT_FLOAT_EQ(ProgressShare(c.total, c.left), c.share) << c.total << " " << c.left;
  struct Worth {
    BallDropData drop;
    int64_t health;
  };
  // Children together hold the health their parent started with, so a classic ball counts once per
  // size level: LEVEL_4 with 5 is 4 * 5 = 20. A triple LEVEL_3 is 5 for itself and 2 * 5 for its
  // LEVEL_2 children, 15. Shield hits are not counted, so the shielded LEVEL_2 stays at 10.
  const Worth worths[] = {{{S::LEVEL_1, 5}, 5},
                          {{S::LEVEL_4, 5}, 20},
                          {{S::LEVEL_1, 0}, 1},  // raised to 1
                          {{S::LEVEL_1, 5, 1, 1, K::TRIPLE}, 10},
                          {{S::LEVEL_3, 5, 1, 1, K::TRIPLE}, 15},
                          {{S::LEVEL_2, 5, 1, 1, K::SHIELDED, 4}, 10}};
  for (const Worth& w : worths)
    EXPECT_EQ(ScheduleHealth({{w.drop}, {}}), w.health) << ToString(w.drop.ballSize) << " " << ToString(w.drop.kind);
}

TEST_F(KindsTest, ProgressRisesWithTheHealthDestroyedAndIsFullAtTheWin) {
  PlayLevel({{S::LEVEL_2, 10, 0, 0.1f}, {S::LEVEL_1, 20, 0, 0.1f}});  // 20 + 20 in all
  EXPECT_FLOAT_EQ(manager().Progress(), 0);
  // The first touch starts the schedule. Lifting at once keeps the gun from firing on into the
  // health being counted.
  manager().OnPointerDown();
  manager().OnPointerUp();
  Seconds(0.5f);
  ASSERT_EQ(Living(), 2u);
  EXPECT_FLOAT_EQ(manager().Progress(), 0);
  // Index 1 is the LEVEL_1 ball, released second. Its loss of 10 out of 40 gives 0.25.
  manager().listLivingObjstacle[1]->health->TakeDamage(10);
  EXPECT_FLOAT_EQ(manager().Progress(), 0.25f);
  Kill(manager().listLivingObjstacle[0]);  // 10 of the big one, its children still hold 10
  EXPECT_FLOAT_EQ(manager().Progress(), 0.5f);
  ClearBoard();
  EXPECT_FLOAT_EQ(manager().Progress(), 1);
  EXPECT_FLOAT_EQ(MiniGameSnapshot()["progress"].get<float>(), 1);
  // The bar takes up the new progress in a frame, so its width is read only after one has run.
  Frames(1);
  const MiniGameBars* bars = engine().FindObjectOfType<MiniGameBars>();
  ASSERT_NE(bars, nullptr);
  EXPECT_FLOAT_EQ(bars->progressFill.Get()->size.x, bars->progressWidth);
}

TEST(BarFillTest, AFillGrowsFromItsLeftEnd) {
  struct Case {
    float share, width, offset;
    bool visible;
  };
  // The bar is 6 wide and centred, so its left end lies at -3. A fill of width w needs the offset
  // (w - 6) / 2 to start there: half full is 3 wide at -1.5. Shares outside 0 to 1 are clamped,
  // and an empty fill is hidden.
  for (Case c : {Case{0, 0, -3, false}, Case{0.5f, 3, -1.5f, true}, Case{1, 6, 0, true}, Case{1.5f, 6, 0, true}, Case{-1, 0, -3, false}}) {
    sluice::ShapeRenderer fill;
    MiniGameBars::Fill(fill, c.share, 6);
    EXPECT_FLOAT_EQ(fill.size.x, c.width) << c.share;
    EXPECT_FLOAT_EQ(fill.offset.x, c.offset) << c.share;
    EXPECT_EQ(fill.visible, c.visible) << c.share;
  }
}

TEST_F(KindsTest, PrewarmBuildsEveryBallBombAndPowerUpANewKindCanNeed) {
  MiniGameLevelData level;
  level.listBallDrop = {{S::LEVEL_3, 9, 1, 1, K::TRIPLE},
                        {S::LEVEL_1, 9, 1, 1, K::TRIPLE, 0, POWER_UP::SHIELD},
                        {S::LEVEL_2, 9, 1, 1, K::BOMBER}};
  ObjectPoolManager& real = *manager().objectPoolManager;
  // This adds to pools the scene has already filled, so the checks below are lower bounds and not
  // exact counts.
  real.Prewarm(level);
  // Triple LEVEL_3: 1 + 3 LEVEL_2 + 6 LEVEL_1; triple LEVEL_1: 1 + 3; bomber LEVEL_2: 1 + 2.
  struct Case {
    S size;
    size_t atLeast;
  };
  // LEVEL_2 needs the triple's 3 children and the bomber itself, 4. LEVEL_1 needs 6 from the first
  // triple, 4 from the second and 2 from the bomber, 12.
  for (Case c : {Case{S::LEVEL_3, 1}, Case{S::LEVEL_2, 4}, Case{S::LEVEL_1, 12}})
    EXPECT_GE(real.ballObstaclePools[static_cast<int>(c.size)]->Count(), c.atLeast) << ToString(c.size);
  // Two triples: two more of every burst effect than the content asks for, as their children burst together.
  for (int index = 1; index < kFxMiniConfigCount; ++index)
    EXPECT_GE(real.fxPools[index]->Count(), static_cast<size_t>(real.resource->PrewarmEffects(index) + 4)) << index;
  // One bomber and one power-up in the level, so one bomber's share of bombs and a single power-up
  // must be ready.
  EXPECT_GE(real.bombPool.Count(), static_cast<size_t>(ObjectPoolManager::kBombsPerBomber));
  EXPECT_GE(real.powerUpPool.Count(), 1u);
}

TEST(KindContentTest, AKindIsReadByNameDefaultsToClassicAndABadOneLeavesTheEntryOut) {
  const nlohmann::json j = nlohmann::json::parse(R"({"listLevels": [{"listBallDrop": [
      {"ballSize": "LEVEL_2", "ballHealth": 3, "delayBeforeActive": 1, "delayTime": 1},
      {"ballSize": "LEVEL_2", "ballHealth": 3, "delayBeforeActive": 1, "delayTime": 1, "kind": "SHIELDED", "shield": 2},
      {"ballSize": "LEVEL_2", "ballHealth": 3, "delayBeforeActive": 1, "delayTime": 1, "kind": "SHIELDED"},
      {"ballSize": "LEVEL_2", "ballHealth": 3, "delayBeforeActive": 1, "delayTime": 1, "kind": "BOMBER", "powerUp": "SHIELD"},
      {"ballSize": "LEVEL_2", "ballHealth": 3, "delayBeforeActive": 1, "delayTime": 1, "kind": "SPIKY"}],
      "obstacles": [{"x": 1, "y": 2, "width": 1, "height": 0.3}, {"x": 1, "y": 2, "width": 0, "height": 0.3}]}]})");
  const MiniGameResource r = MiniGameResource::FromJson(j, "test");
  ASSERT_EQ(r.listLevels.size(), 1u);
  const auto& drops = r.listLevels[0].listBallDrop;
  // Entries that are kept stay in order, so the indices below match the first four in the text.
  // The count is asserted before they are used.
  ASSERT_EQ(drops.size(), 4u) << "the unknown kind is left out";
  EXPECT_EQ(drops[0].kind, K::CLASSIC);
  EXPECT_EQ(drops[0].ShieldHits(), 0);
  EXPECT_EQ(drops[1].ShieldHits(), 2);
  // A shielded ball without a shield number gets the default, while a classic one has no hits at
  // all.
  EXPECT_EQ(drops[2].ShieldHits(), BallDropData::kDefaultShield);
  EXPECT_EQ(drops[3].kind, K::BOMBER);
  EXPECT_EQ(drops[3].powerUp, POWER_UP::SHIELD);
  EXPECT_EQ(r.listLevels[0].obstacles.size(), 1u) << "a block without width is left out";
}

// Difficulty: the health to destroy (shields included) times the square root of the time pressure (health a
// second of schedule), a tenth more per bomber and a little per block.
double Difficulty(const MiniGameLevelData& level) {
  // For example, 100 health over 25 seconds with one bomber and two blocks gives 100 * sqrt(4) *
  // 1.1 * 1.08 = 237.6.
  double health = static_cast<double>(ScheduleHealth(level)), seconds = 0;
  int bombers = 0;
  for (const BallDropData& d : level.listBallDrop) {
    // ScheduleHealth leaves shield hits out, so they are added here.
    health += d.ShieldHits();
    seconds += d.delayTime;
    bombers += d.kind == K::BOMBER;
  }
  return health * std::sqrt(health / seconds) * (1 + 0.1 * bombers) * (1 + 0.04 * static_cast<double>(level.obstacles.size()));
}

// Past the first four levels none eases more than 12% from the one before (a level far harder than the next is
// a spike: the old level 6 was 14% above level 7), and each is harder than the one four before.
TEST(LevelRampTest, TheShippedLevelsRiseWithSmallBreathersAndNoSpikes) {
  std::ifstream in(std::string(SLUICE_CONTENT_DIR) + "/Data/MiniGameResource.json");
  ASSERT_TRUE(in.good());
  const MiniGameResource r = MiniGameResource::FromJson(nlohmann::json::parse(in), "content");
  ASSERT_EQ(r.listLevels.size(), 40u);
  for (size_t i = 0; i < r.listLevels.size(); ++i) {
    // Without drops the seconds stay 0 and Difficulty would divide by zero, so the test stops
    // first.
    ASSERT_FALSE(r.listLevels[i].listBallDrop.empty()) << "level " << i + 1;
    const double d = Difficulty(r.listLevels[i]);
    // The index counts from 0, so 4 is level 5, the first that has a level four before it.
    if (i >= 4) {  // the first levels teach, doubling freely
      // After a level of difficulty 100 the next may be 88 but no lower. In the message i is the
      // number of the earlier level, since numbers shown count from 1.
      EXPECT_GE(d, Difficulty(r.listLevels[i - 1]) * 0.88) << "level " << i << " is a spike before level " << i + 1;
      EXPECT_GT(d, Difficulty(r.listLevels[i - 4])) << "level " << i + 1 << " is no harder than four before";
    }
  }
}

}  // namespace
