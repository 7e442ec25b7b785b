// Pins: the pin manager's tap dispatch, point pins, sliders (dragged and self-moving), wall pins, RotateEffect.
#include <cmath>
#include <vector>

#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "puzzle/level_manager.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/rotate_effect.h"

namespace {

using nlohmann::json;
using sluice::Vec2;

class PinsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Screen converts through the engine's main camera, so this has to exist before a test taps or
    // drags anything.
    Spawn({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 10}}}}});
  }
  // A prefab at a world point, with extra component fields merged in.
  sluice::GameObject* Place(const std::string& prefab, Vec2 at, json components = json::array()) {
    return Spawn({{"template", prefab}, {"position", {at.x, at.y, 0}}, {"components", components}});
  }
  // Tests place their pins first, then call this and run a frame, after which the manager's
  // `Pulls` holds the pins of the scene.
  Pull_trigger_manager* Manager() {
    return Spawn({{"name", "PinManager"}, {"components", {{{"type", "Pull_trigger_manager"}}}}})
        ->GetComponent<Pull_trigger_manager>();
  }
  Vec2 Screen(Vec2 world) { return engine().mainCamera()->WorldToScreenPoint({world, 0}); }
  // Leaves the pointer held down, so a drag is a Press, some MoveTo calls with frames between
  // them, and a Release. The move is queued first so that the press happens with the pointer
  // already in place.
  void Press(Vec2 world) {
    engine().input.QueuePointerMove(Screen(world));
    engine().input.QueuePointerDown(Screen(world));
    Frames(1);
  }
  // Only queues the move; it takes effect in the next frame the caller runs.
  void MoveTo(Vec2 world) { engine().input.QueuePointerMove(Screen(world)); }
  void Release() {
    // Released wherever the pointer is now, so that letting go does not count as another move.
    engine().input.QueuePointerUp(engine().input.pointerScreen());
    Frames(1);
  }
  static Vec2 Pos(const sluice::Component* c) { return c->transform().position().xy(); }
};

// The points are offsets from the object that carries them, not world positions: (0, -2) on a pin
// placed at (1, 1) ends up at (1, -1).
json Path(const std::vector<Vec2>& points) {
  json list = json::array();
  for (Vec2 p : points) list.push_back({p.x, p.y, 0});
  return {{{"type", "PathCreator"}, {"_List_Points", list}}};
}

// ---- pin manager ----

TEST_F(PinsTest, ATapReachesTheNearestPinWithinThreeUnits) {
  struct Case {
    float distance;
    bool tapped;
  };
  for (Case c : {Case{2.9f, true}, Case{3.0f, true}, Case{3.1f, false}}) {
    SCOPED_TRACE(c.distance);
    auto* pin = Place("Prefabs/Pin", {-2, 1})->GetComponent<Pull_trigger_point>();
    Pull_trigger_manager* manager = Manager();
    Frames(1);
    ASSERT_EQ(manager->Pulls.size(), 1u);
    TapWorld({-2, 1 + c.distance});
    // Pins start closed and a tap flips them, so a pin still closed is one that was not reached.
    // The limit of 3 units is itself within reach.
    EXPECT_EQ(pin->IsClose, !c.tapped);
    engine().Destroy(&pin->gameObject());
    // The manager goes along with its pin, so the next round starts with one pin in the scene and
    // one manager to list it.
    engine().Destroy(&manager->gameObject());
    Frames(1);
  }
}

TEST_F(PinsTest, EquallyNearPinsGoToTheEarlierListedAndOneTapReachesOnePin) {
  auto* left = Place("Prefabs/Pin", {-2, 0})->GetComponent<Pull_trigger_point>();
  auto* right = Place("Prefabs/Pin", {2, 0})->GetComponent<Pull_trigger_point>();
  auto* wall = Place("Prefabs/WallPin", {0, 5})->GetComponent<Pull_trigget_wall>();
  Pull_trigger_manager* manager = Manager();
  Frames(1);
  ASSERT_EQ(manager->Pulls.size(), 3u);
  EXPECT_EQ(manager->Pulls[0].Get(), left);
  EXPECT_EQ(manager->Pulls[2].Get(), wall);
  // Left and right are both 2 units away, so the order in the list decides. The wall pin is 5
  // units away, out of reach.
  TapWorld({0, 0});
  EXPECT_FALSE(left->IsClose);
  EXPECT_TRUE(right->IsClose);
  EXPECT_FALSE(wall->IsRotate);
  // About half a unit from the right pin, which is now the nearest and takes this tap.
  TapWorld({1.9f, 0.5f});
  EXPECT_FALSE(right->IsClose);
}

TEST_F(PinsTest, PressesAreIgnoredWithoutPinsAndOnceTheLevelIsOver) {
  Manager();
  Frames(1);
  TapWorld({0, 0});  // no pins: nothing to reach, nothing breaks

  auto* pin = Place("Prefabs/Pin", {0, -3})->GetComponent<Pull_trigger_point>();
  // A level controller with nothing to fill decides at once, leaving `playing`.
  auto* level = Spawn({{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}})->GetComponent<LevelManager>();
  // Another manager is spawned once the pin exists, so that the ignored tap below is due to the
  // finished level and not to an empty list.
  Manager();
  Frames(2);
  ASSERT_EQ(level->_GameState(), LevelManager::GAME_STATE::over);
  TapWorld({0, -3});
  EXPECT_TRUE(pin->IsClose);
}

// ---- point pin ----

TEST_F(PinsTest, PointPinTogglesItsColliderAndTravelsBetweenItsTwoPoints) {
  auto* pin = Place("Prefabs/Pin", {1, 2})->GetComponent<Pull_trigger_point>();
  auto* collider = pin->GetComponent<sluice::Collider2D>();
  Manager();
  Frames(2);
  ASSERT_EQ(pin->List_poitns.size(), 2u);
  const Vec2 closed = pin->List_poitns[0].xy(), open = pin->List_poitns[1].xy();
  // The stored points are world positions: the path's first point has become the place where the
  // pin was put.
  EXPECT_EQ(closed, Vec2(1, 2));
  auto blocked = [&] {
    // A vertical ray through the bar, as a falling drop would cross it.
    for (const auto& hit : engine().physics().RaycastAll({closed.x - 1.5f, closed.y - 2}, {0, 1}, 4))
      if (hit.collider == collider) return true;
    return false;
  };
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(blocked());

  TapWorld(closed);
  EXPECT_FALSE(pin->IsClose);
  // The collider goes off with the tap itself, not when the pin arrives, so drops can pass while
  // it is still moving.
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(blocked());
  const Vec2 a = Pos(pin);
  Frames(6);
  EXPECT_NEAR(sluice::Distance(a, Pos(pin)), pin->Speed * 6 / 60.0f, 1e-3f);  // speed x frame time, in a line
  Seconds(1);
  // Compared exactly, so the pin must end on the point itself and not merely close to it.
  EXPECT_EQ(Pos(pin), open);
  EXPECT_EQ(pin->transform().position().z, 0);

  // The pin now stands at its open point, so that is where the second tap goes.
  TapWorld(open);
  EXPECT_TRUE(pin->IsClose);
  EXPECT_TRUE(collider->enabled());
  Seconds(1);
  EXPECT_EQ(Pos(pin), closed);
  EXPECT_TRUE(blocked());
}

TEST_F(PinsTest, PointPinWithoutTwoPathPointsStaysPut) {
  auto* pin = Place("Prefabs/Pin", {0, 0}, Path({{0, 0}}))->GetComponent<Pull_trigger_point>();
  Manager();
  Frames(1);
  TapWorld({0, 0});
  Frames(30);
  // The tap still flips the state; what is missing is a second point to travel to.
  EXPECT_FALSE(pin->IsClose);
  EXPECT_EQ(Pos(pin), Vec2(0, 0));
}

TEST_F(PinsTest, PathPointsNotFiniteOrAbsurdlyFarAreDroppedWithALogLine) {
  sluice::ClearRecentLogLines();
  // 1e308 is a valid double but too large for a float, while 2e4 is a valid float that lies too
  // far away. The two points that remain put the open end at (1, -1).
  const json points = {{0, 0, 0}, {1e308, 0, 0}, {0, -2, 0}, {0, 2e4, 0}};
  auto* pin = Place("Prefabs/Pin", {1, 1}, {{{"type", "PathCreator"}, {"_List_Points", points}}})->GetComponent<Pull_trigger_point>();
  ASSERT_EQ(pin->List_poitns.size(), 2u);
  EXPECT_EQ(pin->List_poitns[1].xy(), Vec2(1, -1));
  // The content reader leaves out the point no float holds; the path leaves out the one absurdly far.
  int unreadable = 0, far = 0;
  for (const std::string& line : sluice::RecentLogLines()) {
    unreadable += line.find("_List_Points[1].v: expected [x, y, z] of finite numbers") != std::string::npos;
    // The far point is number 3 in the data but is reported as point 2, because the unreadable one
    // has already been taken out and numbering starts at 0.
    far += line.find("_List_Points: point 2 is not finite or lies beyond") != std::string::npos;
  }
  EXPECT_EQ(unreadable, 1);
  EXPECT_EQ(far, 1);
  Manager();
  Frames(2);
  TapWorld({1, 1});
  Seconds(2);
  EXPECT_LE(sluice::Distance(Pos(pin), {1, -1}), 0.01f);
}

// ---- slider ----

class SliderTest : public PinsTest {
 protected:
  // A straight slider with points every 2 units to the right of `at`.
  Pull_trigger_slide* Slider(Vec2 at, int points = 3) {
    json list = json::array();
    for (int i = 0; i < points; ++i) list.push_back({2.0f * i, 0, 0});
    auto* s = Place("Prefabs/Slider", at, {{{"type", "PathCreator"}, {"_List_Points", list}}})
                  ->GetComponent<Pull_trigger_slide>();
    Manager();
    Frames(2);
    return s;
  }
  // Runs frames until `done` or the limit, checking the slider never outruns its speed.
  void RunUntil(Pull_trigger_slide* s, float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
      const Vec2 before = Pos(s);
      Frames(1);
      ASSERT_LE(sluice::Distance(before, Pos(s)), s->speed / 60.0f + 1e-3f);
    }
  }
};

TEST_F(SliderTest, DragRunsSegmentBySegmentAndStopsAtThePointNearestThePointer) {
  Pull_trigger_slide* s = Slider({-2, 0});
  EXPECT_EQ(s->Current_index, 0);
  Press({-2, 0});
  EXPECT_TRUE(s->IsSlide);
  // The place of the press is kept, since the pointer has to move away from it before the slider
  // follows.
  EXPECT_EQ(s->origin_pos, Vec2(-2, 0));
  // The path points are at x = -2, 0 and 2, and the pointer is nearest to the last of them.
  MoveTo({2.3f, 0.8f});
  std::vector<int> indices{s->Current_index};
  RunUntil(s, 3, [&] {
    if (s->Current_index != indices.back()) indices.push_back(s->Current_index);
    return false;
  });
  // Recording each change shows that the slider passes through the middle point and does not jump
  // from 0 to 2.
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s->Target_index, 2);
  EXPECT_LE(sluice::Distance(Pos(s), {2, 0}), 0.2f);
  // The pointer is 0.8 above the path, yet the slider keeps to the line.
  EXPECT_NEAR(Pos(s).y, 0, 1e-4f);
  EXPECT_EQ(s->GetComponent<sluice::Rigidbody2D>()->velocity(), Vec2(0, 0));

  // Back toward the middle point: it returns and stops there.
  MoveTo({0.2f, -0.5f});
  RunUntil(s, 3, [] { return false; });
  EXPECT_EQ(s->Current_index, 1);
  EXPECT_LE(sluice::Distance(Pos(s), {0, 0}), 0.2f);

  // After release it stays, wherever the pointer goes.
  Release();
  const Vec2 rest = Pos(s);
  MoveTo({2, 0});
  Frames(60);
  EXPECT_FALSE(s->IsSlide);
  EXPECT_EQ(Pos(s), rest);
}

TEST_F(SliderTest, PointerMustLeaveTheTapPointAndStayNearThePath) {
  struct Case {
    Vec2 pointer;
    bool moves;
  };
  // The first pointer is 0.3 from the tap. The other two sit straight above the last path point,
  // 2.1 and 1.9 away, on either side of the limit.
  for (Case c : {Case{{-1.7f, 0}, false},   // still within 0.5 of where the tap began
                 Case{{2, 2.1f}, false},    // more than 2.0 from every path point
                 Case{{2, 1.9f}, true}}) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    Pull_trigger_slide* s = Slider({-2, 0});
    Press({-2, 0});
    MoveTo(c.pointer);
    Frames(30);
    EXPECT_EQ(Pos(s) != Vec2(-2, 0), c.moves);
    Release();
    engine().Destroy(&s->gameObject());
    // Slider does not hand back the manager it spawned, so it is looked up here; left alone, it
    // would still be there in the next round.
    engine().Destroy(&engine().FindObjectOfType<Pull_trigger_manager>()->gameObject());
    Frames(1);
  }
}

TEST_F(SliderTest, MidSegmentTheSliderTurnsBackOnlyPastTheSegmentStart) {
  // Pointer at the segment's own start point: it stops halfway.
  Pull_trigger_slide* s = Slider({-4, 0});
  Press({-4, 0});
  MoveTo({0, 0});
  // The points are at x = -4, -2 and 0, so -3 is the middle of the first segment.
  RunUntil(s, 3, [&] { return Pos(s).x > -3; });
  ASSERT_EQ(s->Current_index, 0);
  MoveTo({-4, 0});
  // A few frames let the slider come to rest before its place is taken as the value to compare
  // with.
  Frames(5);
  const Vec2 halfway = Pos(s);
  Frames(60);
  EXPECT_EQ(Pos(s), halfway);
  EXPECT_GT(halfway.x, -3.1f);
  EXPECT_LT(halfway.x, -2.5f);
  Release();

  // Pointer beyond the segment's start: the segment flips and it runs all the way back.
  Press(halfway);
  MoveTo({0, 0});
  // Past x = -1 the slider is halfway along the second segment, from point 1 to point 2.
  RunUntil(s, 3, [&] { return Pos(s).x > -1; });
  ASSERT_EQ(s->Current_index, 1);
  MoveTo({-4, 0.5f});  // off the point itself, so arriving there is not already "at the pointer"
  Frames(1);
  EXPECT_EQ(s->wayMoving, -1);
  // Turning back swaps the ends of the segment: it was going from 1 to 2 and now goes from 2 to 1,
  // so the current index becomes 2 although the slider has not been there.
  EXPECT_EQ(s->Current_index, 2);
  RunUntil(s, 4, [] { return false; });
  EXPECT_EQ(s->Current_index, 0);
  EXPECT_LE(sluice::Distance(Pos(s), {-4, 0}), 0.2f);
}

TEST_F(SliderTest, TurnsAlongItsSegment) {
  auto* s = Place("Prefabs/Slider", {0, 0}, Path({{0, 0}, {0, -3}, {-3, -3}}))->GetComponent<Pull_trigger_slide>();
  Manager();
  Frames(2);
  Press({0, 0});
  MoveTo({0, -3});
  Frames(10);
  EXPECT_NEAR(s->transform().rotationZ(), 270, 1e-3f);  // a downward segment reads 360 - 90
  MoveTo({-3, -3});
  // Index 1 means the corner has been reached; the two frames after it give the slider time to
  // turn along the next segment.
  RunUntil(s, 3, [&] { return s->Current_index == 1; });
  Frames(2);
  // Adding 360 before taking the remainder makes -180 and 180 read the same.
  EXPECT_NEAR(std::fmod(s->transform().rotationZ() + 360, 360.0f), 180, 1e-3f);
}

TEST_F(SliderTest, SelfMovingSliderShuttlesAndATapOnlyMovesItsOrigin) {
  // The path's ends lie at x = -1 and 2, so the limits checked below ask the slider to come within
  // 0.2 of both.
  auto* s = Place("Prefabs/SliderSelfMove", {-1, 3}, Path({{0, 0}, {1.5f, 0}, {3, 0}}))->GetComponent<Pull_trigger_slide>();
  Manager();
  Frames(2);
  int flips = 0;
  bool way = s->isRightWay;
  float minX = 10, maxX = -10;
  for (int i = 0; i < 60 * 6; ++i) {
    Frames(1);
    if (s->isRightWay != way) ++flips, way = s->isRightWay;
    minX = std::min(minX, Pos(s).x);
    maxX = std::max(maxX, Pos(s).x);
  }
  EXPECT_GE(flips, 2);
  EXPECT_LT(minX, -0.8f);
  EXPECT_GT(maxX, 1.8f);

  // A tap does not steer it: it keeps heading the same way.
  const bool heading = s->isRightWay;
  const float x0 = Pos(s).x;
  TapWorld(Pos(s));
  EXPECT_EQ(s->isRightWay, heading);
  Frames(6);
  // `isRightWay` is true while x is falling, so it stands for the way back to the first point
  // here, not for moving right on the screen.
  EXPECT_EQ(Pos(s).x < x0, heading);
}

TEST_F(SliderTest, SelfMovingSlidersOfTwoOrMorePointsKeepShuttlingBetweenTheirEnds) {
  // The three paths have the same length and differ in the number of points between their ends, so
  // the same limits fit them.
  const std::vector<std::vector<Vec2>> paths = {{{0, 0}, {3, 0}}, {{0, 0}, {1.5f, 0}, {3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
  for (const auto& path : paths) {
    SCOPED_TRACE(testing::Message() << path.size() << " points");
    auto* s = Place("Prefabs/SliderSelfMove", {-1, 3}, Path(path))->GetComponent<Pull_trigger_slide>();
    Manager();
    Frames(2);
    // Each end visited at least three times in 12 s (a 3-unit run at 2.5 units/s takes 1.2 s).
    int atStart = 0, atEnd = 0;
    bool wasNear = false;
    for (int i = 0; i < 60 * 12; ++i) {
      Frames(1);
      const float x = Pos(s).x;
      const bool nearStart = x < -0.7f, nearEnd = x > 1.7f;
      // Counts an arrival only on entering the zone near an end, so the frames spent there make
      // one visit. Twelve seconds allow about ten runs, or some five visits to each end, which
      // leaves room above the three required.
      if ((nearStart || nearEnd) && !wasNear) ++(nearStart ? atStart : atEnd);
      wasNear = nearStart || nearEnd;
    }
    EXPECT_GE(atStart, 3);
    EXPECT_GE(atEnd, 3);
    engine().Destroy(&s->gameObject());
    engine().Destroy(&engine().FindObjectOfType<Pull_trigger_manager>()->gameObject());
    Frames(1);
  }
}

TEST_F(SliderTest, SelfMovingSliderStopsAtAnEndNearItsOriginUntilATapMovesTheOrigin) {
  // origin_pos starts at (0, 0), within 0.5 of the first end point.
  auto* s = Place("Prefabs/SliderSelfMove", {-0.2f, 0}, Path({{0, 0}, {1.5f, 0}, {3, 0}}))->GetComponent<Pull_trigger_slide>();
  Manager();
  Frames(2);
  Seconds(3);
  // The direction has already flipped for the way back, though the slider is standing still at the
  // far end.
  ASSERT_TRUE(s->isRightWay);
  const Vec2 parked = Pos(s);
  EXPECT_GT(parked.x, 2.5f);
  Seconds(2);
  EXPECT_EQ(Pos(s), parked);
  // The tap moves the origin to the far end, so the first point is no longer close to it and the
  // way back is open.
  TapWorld(parked);
  Seconds(1);
  EXPECT_LT(Pos(s).x, parked.x - 1);
}

// ---- wall pin and RotateEffect ----

TEST_F(PinsTest, WallPinTurnsWhileHeldAndStopsTheFrameAfterRelease) {
  auto* wall = Place("Prefabs/WallPin", {0, 0})->GetComponent<Pull_trigget_wall>();
  Manager();
  Frames(2);
  auto* motor = wall->GetComponent<RotateEffect>();
  // The motor stays off until the pin is tapped, so the wall must not turn during the 30 frames
  // that follow.
  EXPECT_FALSE(motor->enabled());
  Frames(30);
  EXPECT_EQ(wall->transform().rotationZ(), 0);

  Press({0.5f, 0});
  EXPECT_TRUE(wall->IsRotate);
  Frames(61);
  // At 30 degrees a second a frame turns the wall by 0.5, so the tolerance of 0.6 allows for one
  // frame more or less.
  EXPECT_NEAR(wall->transform().rotationZ(), 30, 0.6f);  // Speed 30 degrees a second for one second
  EXPECT_EQ(motor->SpeedRotZ(), wall->Speed);
  Release();  // the release frame still turns
  EXPECT_FALSE(wall->IsRotate);
  // Release clears `IsRotate` at once, but the motor is switched off a frame later, so the resting
  // angle is read after that frame.
  EXPECT_TRUE(motor->enabled());
  Frames(1);
  EXPECT_FALSE(motor->enabled());
  const float stopped = wall->transform().rotationZ();
  Frames(60);
  EXPECT_EQ(wall->transform().rotationZ(), stopped);

  // The shipped wall keeps its angle between taps.
  Press({0.5f, 0});
  Frames(31);
  Release();
  // The turn goes on from the angle where the wall stopped: about 30 frames at 0.5 degrees add 15.
  EXPECT_NEAR(wall->transform().rotationZ(), stopped + 15, 0.6f);
}

TEST_F(PinsTest, RotateEffectRestartsInitialisesAndWraps) {
  struct Case {
    bool restart, init, left;
    float placedZ, seconds, speed, expected;
  };
  // With a start angle of 45, one second at 50 gives 95 if the angle is read and 50 if it is not.
  // Turning the other way from 0 gives -50, which is kept as 310, and two seconds at 200 give 400,
  // which is kept as 40.
  const Case cases[] = {
      {true, false, true, 45, 1, 50, 50},     // restart drops the placed angle
      {true, true, true, 45, 1, 50, 50},      // ...before start reads it
      {false, true, true, 45, 1, 50, 95},     // kept and read at start
      {false, false, true, 45, 1, 50, 50},    // kept, but turning starts from rota = 0
      {true, false, false, 0, 1, 50, 310},    // clockwise wraps below zero
      {true, false, true, 0, 2, 200, 40},     // and counter-clockwise past 360
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.restart << c.init << c.left << " z" << c.placedZ);
    auto* o = Spawn({{"name", "Spinner"},
                     {"rotation", {0, 0, c.placedZ}},
                     {"components",
                      {{{"type", "RotateEffect"}, {"IsRestart", c.restart}, {"IsInit", c.init},
                        {"IsRotate_left", c.left}, {"_SpeedRotZ", c.speed}, {"_SpeedRotY", 0}}}}});
    auto* spin = o->GetComponent<RotateEffect>();
    Frames(static_cast<int>(c.seconds * 60));
    EXPECT_NEAR(spin->Rota(), c.expected, 0.01f);
    EXPECT_GE(spin->Rota(), 0);
    EXPECT_LT(spin->Rota(), 360);
    // The transform may hold the same angle in another form, so it is brought into 0 to 360 before
    // it is compared.
    EXPECT_NEAR(std::fmod(o->transform().rotationZ() + 360, 360.0f), c.expected, 0.01f);
    engine().Destroy(o);
    Frames(1);
  }
}

TEST_F(PinsTest, RotateEffectWritesItsYAngleAndRestartsOnEveryEnable) {
  auto* o = Spawn({{"name", "Spinner"}, {"components", {{{"type", "RotateEffect"}, {"_SpeedRotY", 20}}}}});
  auto* spin = o->GetComponent<RotateEffect>();
  Frames(30);
  // No z speed is set, so the default applies: 25 degrees in half a second is 50 a second.
  EXPECT_NEAR(spin->Rota(), 25, 0.01f);
  // The y value is written as an angle and not built up over time; as a speed, 20 would have given
  // 10 after half a second.
  EXPECT_NEAR(o->transform().eulerAngles().y, 20, 1e-4f);
  spin->SetEnabled(false);
  EXPECT_NEAR(spin->Rota(), 25, 0.01f);
  spin->SetEnabled(true);
  // No frame is run in between, so the restart happens inside SetEnabled itself, while switching
  // off left the angle alone.
  EXPECT_EQ(spin->Rota(), 0);
  EXPECT_EQ(o->transform().rotationZ(), 0);
}

TEST_F(PinsTest, WallPinWithRestartStartsFromZeroAtEveryTap) {
  auto* wall = Place("Prefabs/WallPin", {0, 0}, {{{"type", "RotateEffect"}, {"IsRestart", true}}})
                   ->GetComponent<Pull_trigget_wall>();
  Manager();
  Frames(2);
  for (int tap = 0; tap < 2; ++tap) {
    Press({0, 0});
    Frames(31);
    Release();
    Frames(1);
    // Between 15.4 and 16.6 degrees is 31 to 33 frames of turning. Both taps must give it, whereas
    // an angle carried over from the first would roughly double the second reading.
    EXPECT_NEAR(wall->transform().rotationZ(), 16, 0.6f);
  }
}

}  // namespace
