/*
 * Checks when coroutines and delayed calls run, by counting ticks or stages after a known number
 * of frames. Counter supplies a repeating routine that waits on scaled or real time. A routine
 * belongs to the component that started it and ends when that object is deactivated or destroyed.
 * The expected counts rest on 60 frames to the second, so 30 frames hold five waits of 0.1 s.
 */
#include "engine_fixture.h"

namespace {

struct Counter : sluice::Component {
  int ticks = 0;
  sluice::Routine Every(float seconds, bool realTime) {
    // Has no exit of its own: it runs until its owner stops it.
    for (;;) {
      if (realTime) co_await sluice::WaitForSecondsRealtime{seconds};
      else co_await sluice::WaitForSeconds{seconds};
      ++ticks;
    }
  }
};

using RoutineTest = EngineFixture;

TEST_F(RoutineTest, StopsWhenItsOwnerIsDeactivatedOrDestroyed) {
  auto* a = engine().CreateObject("a")->AddComponent<Counter>();
  auto* b = engine().CreateObject("b")->AddComponent<Counter>();
  a->StartCoroutine(a->Every(0.1f, false));
  b->StartCoroutine(b->Every(0.1f, false));
  Frames(30);
  EXPECT_EQ(a->ticks, 5);
  a->gameObject().SetActive(false);
  engine().Destroy(&b->gameObject());
  Frames(60);
  EXPECT_EQ(a->ticks, 5);
  a->gameObject().SetActive(true);  // switching back on does not resume it
  Frames(30);
  EXPECT_EQ(a->ticks, 5);
  // Stopped routines must also leave the engine's list, not just stay silent in it.
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
  auto* scaled = engine().CreateObject("s")->AddComponent<Counter>();
  auto* real = engine().CreateObject("r")->AddComponent<Counter>();
  scaled->StartCoroutine(scaled->Every(0.5f, false));
  real->StartCoroutine(real->Every(0.5f, true));
  engine().time.timeScale = 0;
  Frames(120);
  EXPECT_EQ(scaled->ticks, 0);
  EXPECT_EQ(real->ticks, 4);
  engine().time.timeScale = 1;
  // The 120 frames at scale zero added nothing to this wait, so it needs its full 0.5 s, or 30
  // frames, from here.
  Frames(31);
  EXPECT_EQ(scaled->ticks, 1);
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndWaitUntilPolls) {
  auto* c = engine().CreateObject("c")->AddComponent<Counter>();
  bool ready = false;
  int stage = 0;
  // The closure is held in a variable because the coroutine reaches its captures through it after
  // each wait. Calling a temporary lambda would leave the suspended routine with a dangling
  // closure.
  auto routine = [&]() -> sluice::Routine {
    stage = 1;
    co_await sluice::WaitUntil{[&] { return ready; }};
    stage = 2;
    co_await sluice::NextFrame{};
    stage = 3;
  };
  c->StartCoroutine(routine());
  EXPECT_EQ(stage, 1);
  Frames(5);
  EXPECT_EQ(stage, 1);
  ready = true;
  Frames(1);
  EXPECT_EQ(stage, 2);
  Frames(1);
  EXPECT_EQ(stage, 3);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelay) {
  auto* c = engine().CreateObject("c")->AddComponent<Counter>();
  c->Invoke([c] { ++c->ticks; }, 0.25f);
  // 0.25 s is 15 frames, so the call is still pending after 14 and done after 16.
  Frames(14);
  EXPECT_EQ(c->ticks, 0);
  Frames(2);
  EXPECT_EQ(c->ticks, 1);
  Frames(60);
  EXPECT_EQ(c->ticks, 1);
}

}  // namespace
