/*
 * Checks the easing curves and the tween manager by advancing time by hand and reading the
 * animated values. The Ease tests call Evaluate and ParseEase directly, while the others share a
 * fixture whose manager drives the field x through a getter and a setter. Time passes only through
 * Update, so a number of steps stands for a time: five default steps are 0.5 s. Callbacks are
 * counted or logged to show when a tween or sequence ended, and in what order.
 */
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/app_config.h"

namespace sluice {
namespace {

// Listed by hand: a new curve must be added here to get the end-point and reduced-motion checks.
constexpr Ease kAllEases[] = {Ease::Linear,   Ease::InSine,     Ease::OutSine,  Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,  Ease::InOutQuad,  Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InBack,   Ease::OutBack,    Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndParsesByName) {
  for (const Ease ease : kAllEases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Input outside 0 to 1 is clamped, even for curves that overshoot within that range.
    EXPECT_EQ(Evaluate(ease, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f);
    // Starts true, so the check below proves that ParseEase clears the flag.
    bool unknown = true;
    EXPECT_EQ(ParseEase(EaseName(ease), &unknown), ease);
    EXPECT_FALSE(unknown);
  }
}

TEST(Ease, ShapesDifferWhereTheyShould) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  // 0.5 squared is 0.25, and OutQuad mirrors it: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);   // winds up below the start
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots the end
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

TEST(Ease, UnknownNameIsLinearWithTheFlagSet) {
  bool unknown = false;
  EXPECT_EQ(ParseEase("Wobbly", &unknown), Ease::Linear);
  EXPECT_TRUE(unknown);
  // A lower-case name is accepted too, and the flag left set by the failed lookup is cleared.
  EXPECT_EQ(ParseEase("outquad", &unknown), Ease::OutQuad);
  EXPECT_FALSE(unknown);
}

class TweenTest : public testing::Test {
 protected:
  TweenHandle MoveX(float end, float duration) {
    return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration);
  }
  // Passes the same dt as scaled and unscaled time, so tests that tell the two clocks apart call
  // Update themselves.
  void Step(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
  }

  TweenManager tweens;
  float x = 0;
};

TEST_F(TweenTest, StartsFromTheGetterAfterTheDelayAndLandsOnTheEnd) {
  bool done = false;
  MoveX(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
  x = 2;  // changed before the tween starts: the tween must start from here
  Step(5);
  EXPECT_FLOAT_EQ(x, 2);
  Step(5);
  // 1.0 s less the 0.5 s delay is half of the duration, so x has covered half of the way from 2 to
  // 10.
  EXPECT_NEAR(x, 2 + 8 * 0.5f, 1e-4f);
  EXPECT_FALSE(done);
  // One step more than needed, so that rounding in the summed 0.1 s steps cannot leave the tween
  // just short of its end.
  Step(6);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_TRUE(done);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Reduced motion: no tween overshoots or bounces past its end, and a punch keeps its time but does not move.
TEST_F(TweenTest, ReducedMotionNeverOvershootsOrPunches) {
  AppConfig::reducedMotion = true;
  for (const Ease ease : kAllEases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    x = 0;
    MoveX(10, 1).SetEase(ease);
    float highest = 0;
    for (int i = 0; i < 12; ++i) {
      Step(1);
      highest = std::max(highest, x);
      // Rules out the dip below the start that InBack normally has.
      EXPECT_GE(x, -1e-4f);
    }
    EXPECT_LE(highest, 10 + 1e-4f);
    EXPECT_FLOAT_EQ(x, 10);
  }
  Vec3 scale{1, 1, 1};
  bool done = false;
  tweens.Punch([&] { return scale; }, [&](Vec3 s) { scale = s; }, {0.3f, 0.3f, 0}, 0.5f, 10, 1).OnComplete([&] { done = true; });
  // Three steps reach 0.3 s of the 0.5 s punch, so it is still running while the scale has to stay
  // at 1.
  for (int i = 0; i < 3; ++i) {
    Step(1);
    EXPECT_FLOAT_EQ(scale.x, 1);
  }
  Step(3);
  EXPECT_TRUE(done);
  // The flag is static, so leaving it on would change the results of later tests in the same
  // process.
  AppConfig::reducedMotion = false;
}

TEST_F(TweenTest, LoopTypesGiveTheirValuesPerCycle) {
  struct Case {
    LoopType type;
    float afterOneAndAHalf, atEnd;
  };
  // After 1.5 cycles Restart is halfway up again (5), Yoyo halfway back (5) and Incremental
  // halfway through a second rise (10 + 5). After two, Yoyo is back at 0 and Incremental at 20.
  for (const Case& c : {Case{LoopType::Restart, 5, 10}, Case{LoopType::Yoyo, 5, 0}, Case{LoopType::Incremental, 15, 20}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    x = 0;
    const TweenHandle h = MoveX(10, 1).SetEase(Ease::Linear).SetLoops(2, c.type);
    Step(15);
    EXPECT_NEAR(x, c.afterOneAndAHalf, 1e-4f);
    Step(6);
    EXPECT_NEAR(x, c.atEnd, 1e-4f);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, YoyoForeverKeepsBouncing) {
  const TweenHandle h = MoveX(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Step(23);  // 2.3 s: the fifth half-second leg, going out
  // Four legs take 2.0 s, leaving 0.3 s of the fifth: 0.3 / 0.5 = 0.6.
  EXPECT_NEAR(x, 0.6f, 1e-4f);
  Step(3);  // the sixth leg comes back
  // At 2.6 s the sixth leg is 0.1 s old: 1 - 0.1 / 0.5 = 0.8.
  EXPECT_NEAR(x, 0.8f, 1e-4f);
  EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheScaledClock) {
  float y = 0;
  // SetUpdate(true) puts the tween on Update's second argument, the unscaled time.
  tweens.To([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  MoveX(1, 1).SetEase(Ease::Linear);
  tweens.Update(0, 0.5f);  // time scale 0
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
  int completions = 0;
  TweenHandle h = MoveX(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Step(3);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  const float held = x;
  Step(20);
  EXPECT_FLOAT_EQ(x, held);
  EXPECT_EQ(completions, 0);
  h.Kill(true);  // dead handle: no-op
  EXPECT_EQ(completions, 0);
  // A default handle refers to no tween, and killing it has to be harmless.
  TweenHandle().Kill();
}

TEST_F(TweenTest, KillCompletingJumpsToTheEnd) {
  int completions = 0;
  TweenHandle h = MoveX(10, 1).OnComplete([&] { ++completions; });
  Step(1);
  // Unlike a plain Kill, this sets the end value and fires OnComplete.
  h.Kill(true);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ExpiredTargetKillsSilently) {
  auto owner = std::make_shared<int>(0);
  int completions = 0;
  const TweenHandle h = MoveX(10, 1).SetTarget(owner).OnComplete([&] { ++completions; });
  Step(2);
  const float held = x;
  // This must drop the last reference, so the tween may not keep its target alive.
  owner.reset();
  Step(20);
  EXPECT_FLOAT_EQ(x, held);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, SequencePlaysItemsInOrderWithJoinsIntervalsAndCallbacks) {
  std::vector<std::string> log;
  float y = 0;
  Sequence seq = tweens.CreateSequence();
  // The timeline: x runs from 0 to 1.0 s with y beside it until 0.5 s, the callback fires at 1.0
  // s, the interval lasts until 1.5 s, and the second move ends at 2.5 s.
  seq.Append(MoveX(1, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("x1"); }))
      .Join(tweens.To([&] { return y; }, [&](float v) { y = v; }, 4, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        log.push_back("y");
      }))
      .AppendCallback([&] { log.push_back("cb"); })
      .AppendInterval(0.5f)
      .Append(MoveX(3, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back("x2"); }));
  seq.OnComplete([&] { log.push_back("seq"); });

  Step(5);
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_NEAR(y, 4, 1e-4f);  // joined: ran alongside the first move
  Step(9);                   // 1.4 s: inside the interval
  EXPECT_NEAR(x, 1, 1e-4f);
  Step(6);  // 2.0 s: the second move started from where the first ended
  // Half of the second move: 1 + 2 * 0.5 = 2. Had it kept the x = 0 of its creation as its start,
  // this would be 1.5.
  EXPECT_NEAR(x, 2, 1e-4f);
  Step(6);
  EXPECT_NEAR(x, 3, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"y", "x1", "cb", "x2", "seq"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RestartingSequenceRewindsAndRefiresCallbacks) {
  int callbacks = 0;
  Sequence seq = tweens.CreateSequence();
  seq.Append(MoveX(5, 1).SetEase(Ease::Linear))
      .Append(MoveX(0, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; });
  seq.SetLoops(3);
  Step(25);  // 2.5 s: middle of the second cycle's first move
  EXPECT_NEAR(x, 2.5f, 1e-4f);
  EXPECT_EQ(callbacks, 1);
  // 6.5 s in all exceeds the three cycles of 2 s, so each has fired its callback once.
  Step(40);
  EXPECT_NEAR(x, 0, 1e-4f);
  EXPECT_EQ(callbacks, 3);
}

TEST_F(TweenTest, OneLargeStepStillRunsEveryCallback) {
  std::vector<int> order;
  Sequence seq = tweens.CreateSequence();
  seq.AppendCallback([&] { order.push_back(1); }).AppendInterval(1).AppendCallback([&] { order.push_back(2); });
  seq.SetLoops(2);
  // One step covers both 1 s cycles, and no callback may be skipped or reordered.
  tweens.Update(10, 10);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(TweenTest, PunchOscillatesAroundTheStartAndEndsExactlyThere) {
  Vec3 p{1, 2, 3};
  tweens.Punch([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3{1, 0, 0}, 1.0f, 10, 1.0f);
  float lowest = 1, highest = 1;
  // 101 steps of 0.01 s run just past the 1 s duration, so the final check sees the value at rest.
  for (int i = 0; i < 101; ++i) {
    tweens.Update(0.01f, 0.01f);
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
    EXPECT_FLOAT_EQ(p.y, 2);
  }
  // The two bounds show a swing to both sides of the starting 1.
  EXPECT_GT(highest, 1.5f);
  EXPECT_LT(lowest, 0.6f);
  EXPECT_EQ(p, (Vec3{1, 2, 3}));
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
  TweenHandle second;
  // Starts a tween while Update is still running, and the third tween's setter kills one, so the
  // manager has to cope with both changes during an update.
  MoveX(1, 0.1f).OnComplete([&] { second = MoveX(5, 0.1f); });
  // It also writes x, towards -1, so it would disturb the final 5 if it lived on.
  TweenHandle victim = MoveX(-1, 10);
  tweens.To([] { return 0.0f; }, [&](float) { victim.Kill(); }, 1, 1);
  Step(1);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(victim.IsActive());
  Step(2);
  EXPECT_FLOAT_EQ(x, 5);
}

}  // namespace
}  // namespace sluice
