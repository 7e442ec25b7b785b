/*
 * Drives a ParticleWorld coupled to a Box2D world and checks how the liquid settles, collides,
 * reports and stays deterministic. A fixture owns both worlds; a test adds rigid shapes, spawns
 * particles by handle, advances the pair with the rigid world first, then reads positions,
 * velocities or events back. Event lists describe the latest liquid step, so tests that count
 * events read them after single steps. Wall shapes, cup corners and coincident clumps run as
 * parameterised suites over case structs. The last test hashes final motion bit by bit, so it
 * depends on spawn order, step length and stepping order.
 */
#include "engine/physics/particle_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace sluice {
namespace {

// Fifty steps make a second, so the step counts below read as time: Run(200) is 4 s.
constexpr float kDt = 0.02f;

class LiquidTest : public ::testing::Test {
 protected:
  explicit LiquidTest(b2Vec2 gravity = {0.0f, -10.0f}) : world_(std::make_unique<b2World>(gravity)) {}

  b2Body* StaticBody() {
    // A default b2BodyDef is static, at the origin and unrotated, so fixture coordinates on this
    // body are world coordinates.
    b2BodyDef def;
    return world_->CreateBody(&def);
  }
  b2Body* Box(b2BodyType type, b2Vec2 center, float halfW, float halfH, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position = center;
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents. CreateFixture clones the shape, which is why a local one may go
    // out of scope here.
    shape.SetAsBox(halfW, halfH);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.isSensor = sensor;
    body->CreateFixture(&fd);
    return body;
  }
  // An open-topped container of two-sided edges, x in [0, w], y in [0, h].
  void Container(float w, float h) {
    b2Body* body = StaticBody();
    const b2Vec2 pts[4] = {{0, h}, {0, 0}, {w, 0}, {w, h}};
    // Three edges join four points: left wall, floor, right wall. None runs from pts[3] back to
    // pts[0], which leaves the top open.
    for (int i = 0; i < 3; ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided(pts[i], pts[i + 1]);
      body->CreateFixture(&edge, 0.0f);
    }
  }
  // Rigid bodies move first, so the liquid meets them where this step left them. After several
  // steps only the last step's events can be read, so tests that gather events over time call this
  // with 1.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      world_->Step(kDt, 8, 3);
      liquid_->Step(kDt);
    }
  }
  int32_t Spawn(Vec2 p, Vec2 v = {}) {
    ParticleDef def;
    def.position = p;
    def.velocity = v;
    return liquid_->Create(def);
  }
  std::vector<int32_t> Alive() const {
    std::vector<int32_t> out;
    liquid_->AliveHandles(out);
    return out;
  }

  // Declared before liquid_, because members are built in order and liquid_'s initializer takes
  // world_.get(). Destruction runs in reverse, so the liquid goes before its world.
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ParticleWorld> liquid_ = std::make_unique<ParticleWorld>(world_.get());
};

// Hands zero gravity to the world's constructor, so it holds before the liquid is built; other
// tests switch gravity off later, ahead of their first step.
class ZeroGravityTest : public LiquidTest {
 protected:
  ZeroGravityTest() : LiquidTest({0.0f, 0.0f}) {}
};

TEST_F(LiquidTest, PouredLiquidSettlesInsideTheContainer) {
  Container(4.0f, 3.0f);
  // Twenty columns and thirty rows at 0.14 spacing span x 0.6 to 3.26 and y 1.0 to 5.06. The block
  // starts clear of the floor, moving right and down, and has 4 s to splash and calm.
  for (int i = 0; i < 600; ++i) Spawn({0.6f + (i % 20) * 0.14f, 1.0f + (i / 20) * 0.14f}, {1.5f, -3.0f});
  Run(200);
  float meanSpeed = 0.0f, top = 0.0f;
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, 4.0f);
    EXPECT_GT(p.y, 0.0f);
    // Dividing by the constant 600 while summing gives the mean only as long as all spawned
    // particles are alive; change both counts together.
    meanSpeed += liquid_->GetVelocity(h).Length() / 600.0f;
    top = std::max(top, p.y);
  }
  EXPECT_LT(meanSpeed, 0.1f) << "a resting pool must be calm";
  // 600 particles at rest spacing fill about 9.6 m^2, 2.4 m deep: the block has slumped into a pool that is
  // neither heaped up nor squashed flat.
  EXPECT_LT(top, 2.6f);
  EXPECT_GT(top, 1.4f);
}

struct WallCase {
  const char* name;
  enum Kind { Edge, Chain, ThinBox, Circle } kind;
};

class ThinWallTest : public LiquidTest, public ::testing::WithParamInterface<WallCase> {};

// At 45 m/s a particle covers 0.9 m per step, far more than its 0.16 m diameter or a 0.02 m wall.
// One starting at x = 4.0 would be at 4.9 and then 5.8, touching the wall at neither step's end,
// so a check of end positions alone would miss the crossing.
TEST_P(ThinWallTest, FastParticlesNeverTunnel) {
  b2Body* wall = StaticBody();
  switch (GetParam().kind) {
    case WallCase::Edge: {
      b2EdgeShape edge;
      edge.SetTwoSided({5.0f, -5.0f}, {5.0f, 5.0f});
      wall->CreateFixture(&edge, 0.0f);
      break;
    }
    case WallCase::Chain: {
      b2ChainShape chain;
      const b2Vec2 pts[3] = {{5.0f, -5.0f}, {5.0f, 0.0f}, {5.0f, 5.0f}};
      // The two extra points are ghost vertices. They carry the line straight on beyond both ends,
      // so no corner forms there.
      chain.CreateChain(pts, 3, {5.0f, -6.0f}, {5.0f, 6.0f});
      wall->CreateFixture(&chain, 0.0f);
      break;
    }
    case WallCase::ThinBox: {
      b2PolygonShape box;
      // Half width 0.01 puts the faces at x = 4.99 and 5.01.
      box.SetAsBox(0.01f, 5.0f, {5.0f, 0.0f}, 0.0f);
      wall->CreateFixture(&box, 0.0f);
      break;
    }
    case WallCase::Circle: {
      b2CircleShape circle;
      // Radius 20 about x = 25 puts the leftmost point at x = 5, in line with the other walls.
      circle.m_p.Set(25.0f, 0.0f);
      circle.m_radius = 20.0f;
      wall->CreateFixture(&circle, 0.0f);
      break;
    }
  }
  world_->SetGravity({0.0f, 0.0f});
  for (int i = 0; i < 40; ++i) Spawn({4.0f - (i % 4) * 0.3f, -2.0f + (i / 4) * 0.4f}, {45.0f, (i % 3) - 1.0f});
  Run(30);
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    // The circle curves away from x = 5: at y = 1.6 its surface lies near x = 5.06, so a plain x
    // limit would reject particles that are still outside.
    if (GetParam().kind == WallCase::Circle) {
      EXPECT_GT(Distance(p, {25.0f, 0.0f}), 20.0f) << "particle " << h;
    } else {
      EXPECT_LT(p.x, 5.0f) << GetParam().name << " particle " << h;
    }
  }
}

// The strings returned by the lambda become test name suffixes, for which GoogleTest wants unique
// names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Walls, ThinWallTest,
                         ::testing::Values(WallCase{"edge", WallCase::Edge}, WallCase{"chain", WallCase::Chain},
                                           WallCase{"thin_box", WallCase::ThinBox},
                                           WallCase{"circle", WallCase::Circle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sensor spans -1 to 1 on both axes. Particle a covers at most about 0.16 m a step and so
// spends many steps inside, yet it must yield one event. Stepping is written out so that the
// events of all 100 steps are read.
TEST_F(LiquidTest, SensorReportsEachEntryOnce) {
  b2Body* sensor = Box(b2_staticBody, {0.0f, 0.0f}, 1.0f, 1.0f, true);
  world_->SetGravity({0.0f, 0.0f});
  const int32_t a = Spawn({-3.0f, 0.0f}, {8.0f, 0.0f});   // passes through the sensor
  const int32_t b = Spawn({0.0f, 0.3f});                  // sits inside from the start
  Spawn({-3.0f, 5.0f}, {8.0f, 0.0f});                     // passes far away
  int entriesA = 0, entriesB = 0;
  for (int i = 0; i < 100; ++i) {
    world_->Step(kDt, 8, 3);
    liquid_->Step(kDt);
    for (const ParticleSensorEvent& e : liquid_->SensorEvents()) {
      EXPECT_EQ(e.fixture, sensor->GetFixtureList());
      if (e.particle == a) ++entriesA;
      else if (e.particle == b) ++entriesB;
      else ADD_FAILURE() << "particle " << e.particle << " never entered";
    }
  }
  EXPECT_EQ(entriesA, 1);
  EXPECT_EQ(entriesB, 1);
  EXPECT_GT(liquid_->GetPosition(a).x, 1.0f) << "a sensor is not solid";
}

TEST_F(LiquidTest, ReenteringASensorIsANewEntry) {
  Box(b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f, true);
  world_->SetGravity({0.0f, 0.0f});
  const int32_t p = Spawn({0.0f, 0.0f});
  Run(1);
  ASSERT_EQ(liquid_->SensorEvents().size(), 1u);
  // SetPosition teleports the particle out of the box, whose half size is 0.5. The step that
  // follows sees it outside, which is what makes the later return a new entry.
  liquid_->SetPosition(p, {3.0f, 0.0f});
  Run(1);
  EXPECT_TRUE(liquid_->SensorEvents().empty());
  liquid_->SetPosition(p, {0.1f, 0.0f});
  Run(1);
  EXPECT_EQ(liquid_->SensorEvents().size(), 1u);
}

TEST_F(LiquidTest, RayCastReportsEveryCrossedParticleNearestFirst) {
  // Spawned out of distance order, so handle order cannot pass for nearest-first order. No step
  // has run: the ray must find particles that were just created.
  const int32_t far = Spawn({3.0f, 0.0f});
  const int32_t near = Spawn({1.0f, 0.05f});
  const int32_t mid = Spawn({2.0f, -0.05f});
  Spawn({2.0f, 1.0f});  // off the ray
  std::vector<ParticleRayHit> hits;
  liquid_->RayCastAll({0.0f, 0.0f}, {4.0f, 0.0f}, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].particle, near);
  EXPECT_EQ(hits[1].particle, mid);
  EXPECT_EQ(hits[2].particle, far);
  EXPECT_LT(hits[0].fraction, hits[1].fraction);
  // A hit lies on the particle's rim, not at its centre: the one at x = 3 with radius 0.08 is met
  // at 2.92, and 2.92 / 4 gives fraction 0.73. The two that sit 0.05 off the axis still count
  // because that offset is less than the radius.
  EXPECT_NEAR(hits[2].point.x, 3.0f - 0.08f, 1e-4f);
  EXPECT_NEAR(hits[2].fraction, (3.0f - 0.08f) / 4.0f, 1e-5f);

  // Passing the same vector again shows that RayCastAll drops the earlier hits instead of
  // appending to them.
  liquid_->RayCastAll({0.0f, 0.0f}, {0.5f, 0.0f}, hits);
  EXPECT_TRUE(hits.empty()) << "the segment stops before the first particle";
}

TEST_F(LiquidTest, DestroyedHandlesAreReusedAndLeaveAtOnce) {
  const int32_t a = Spawn({0.0f, 0.0f});
  const int32_t b = Spawn({1.0f, 0.0f});
  const int32_t c = Spawn({2.0f, 0.0f});
  // Destroy takes effect without a step: the count, the handle list and ray casts must agree at
  // once. The freed slot goes to the next Create, so an old copy of b then names particle d.
  liquid_->Destroy(b);
  EXPECT_FALSE(liquid_->IsAlive(b));
  EXPECT_EQ(liquid_->Count(), 2);
  EXPECT_EQ(Alive(), (std::vector<int32_t>{a, c}));
  std::vector<ParticleRayHit> hits;
  liquid_->RayCastAll({-1.0f, 0.0f}, {3.0f, 0.0f}, hits);
  EXPECT_EQ(hits.size(), 2u);

  ParticleDef def;
  def.position = {5.0f, 5.0f};
  def.userData = 42;
  const int32_t d = liquid_->Create(def);
  EXPECT_EQ(d, b);
  EXPECT_EQ(liquid_->GetUserData(d), 42u);
  EXPECT_EQ(liquid_->GetPosition(d), Vec2(5.0f, 5.0f));
  // Handles that were not handed out, below or above the range in use, answer false instead of
  // being an error.
  EXPECT_FALSE(liquid_->IsAlive(-1));
  EXPECT_FALSE(liquid_->IsAlive(99));
}

TEST_F(LiquidTest, ParticlesOutsideTheFieldLeaveTheSimulationAndTheRestFlowsOn) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 position, velocity;
  };
  // Five bad positions, then two good positions with a NaN or infinite velocity, which alone must
  // be enough to lose the particle. 2e4 lies outside the field, while 9e3 in the next test still
  // lies inside.
  const Case cases[] = {
      {{inf, 0.0f}, {}},       {{0.0f, -inf}, {}},     {{nan, 1.0f}, {}},       {{2e4f, 0.0f}, {}},
      {{1e30f, 1e30f}, {}},    {{0.5f, 0.5f}, {nan, 0.0f}}, {{0.5f, 0.5f}, {0.0f, inf}},
  };
  Container(2.0f, 2.0f);
  std::vector<int32_t> good;
  for (int i = 0; i < 20; ++i) good.push_back(Spawn({0.2f + 0.08f * static_cast<float>(i), 1.0f}));
  std::vector<int32_t> bad;
  for (const Case& c : cases) bad.push_back(Spawn(c.position, c.velocity));
  Run(1);
  std::vector<int32_t> lost = liquid_->LostParticles();
  // bad is in creation order, which is ascending here because nothing was destroyed before.
  // Sorting keeps the comparison independent of the order of reporting.
  std::sort(lost.begin(), lost.end());
  EXPECT_EQ(lost, bad);
  // A lost particle keeps its handle, with a finite position and zero velocity, until it is
  // destroyed, so it can still be read.
  for (const int32_t h : bad) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << h;
    EXPECT_EQ(liquid_->GetVelocity(h), Vec2(0.0f, 0.0f)) << h;
  }
  Run(1);
  EXPECT_TRUE(liquid_->LostParticles().empty()) << "each particle is reported once";
  for (const int32_t h : bad) liquid_->Destroy(h);
  Run(100);
  for (const int32_t h : good) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_TRUE(p.x > 0.0f && p.x < 2.0f && p.y > 0.0f && p.y < 2.0f) << h << ": " << p.x << ", " << p.y;
  }
}

TEST_F(LiquidTest, BodiesAtNonFiniteOrFarPositionsAreBinnedSafely) {
  Container(2.0f, 2.0f);
  // At 1e30 a float cannot hold an offset of 1, so the left and right sides of this box round to
  // the same x. The drops must stay in their container all the same.
  Box(b2_staticBody, {1e30f, 0.0f}, 1.0f, 1.0f);
  Box(b2_staticBody, {-1e30f, -1e30f}, 1.0f, 1.0f);
  std::vector<int32_t> drops;
  for (int i = 0; i < 10; ++i) drops.push_back(Spawn({0.3f + 0.15f * static_cast<float>(i), 1.0f}));
  Spawn({9e3f, 9e3f});  // inside the field, far away: the grid grows its cells, not its count
  Run(50);
  for (const int32_t h : drops) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_TRUE(p.x > 0.0f && p.x < 2.0f && p.y > 0.0f && p.y < 2.0f) << h;
  }
}

TEST_F(ZeroGravityTest, PairEventsOnlyForReportingParticles) {
  const int32_t reporter = Spawn({0.0f, 0.0f});
  // The gap between the rims is 0.5 - 0.16 = 0.34 m. At 0.04 m a step they touch after about nine
  // steps if undamped, well within the 30 that are run.
  const int32_t partner = Spawn({0.5f, 0.0f}, {-2.0f, 0.0f});
  Spawn({0.0f, 3.0f});
  Spawn({0.5f, 3.0f}, {-2.0f, 0.0f});  // the same approach between two silent particles
  // Setting the flag on one of the two is enough for their touch to be reported.
  liquid_->SetReportsContacts(reporter, true);
  std::vector<ParticlePairEvent> events;
  for (int i = 0; i < 30; ++i) {
    Run(1);
    events.insert(events.end(), liquid_->PairEvents().begin(), liquid_->PairEvents().end());
  }
  ASSERT_EQ(events.size(), 1u);
  // Min and max make the check independent of the order within the event: reporter was created
  // first and so has the lower handle.
  EXPECT_EQ(std::min(events[0].a, events[0].b), reporter);
  EXPECT_EQ(std::max(events[0].a, events[0].b), partner);
}

TEST_F(LiquidTest, FixtureEventWhenAReportingParticleLands) {
  b2Body* ground = Box(b2_staticBody, {0.0f, -0.5f}, 5.0f, 0.5f);
  const int32_t reporter = Spawn({0.0f, 1.0f});
  Spawn({2.0f, 1.0f});
  liquid_->SetReportsContacts(reporter, true);
  int events = 0;
  // The fall from 1.0 to the resting height 0.08 takes about 0.43 s, or 22 steps. The remaining
  // steps check that resting adds no further events.
  for (int i = 0; i < 60; ++i) {
    Run(1);
    for (const ParticleFixtureEvent& e : liquid_->FixtureEvents()) {
      EXPECT_EQ(e.particle, reporter);
      EXPECT_EQ(e.fixture, ground->GetFixtureList());
      // The event's point lies on the ground's top at y = 0, not at the particle's centre one
      // radius above it.
      EXPECT_NEAR(e.point.y, 0.0f, 0.02f);
      ++events;
    }
  }
  EXPECT_EQ(events, 1) << "resting on the ground is one touch";
  EXPECT_NEAR(liquid_->GetPosition(reporter).y, 0.08f, 0.02f);
}

TEST_F(LiquidTest, DestroyDropsTheParticlesEvents) {
  Box(b2_staticBody, {0.0f, 0.0f}, 1.0f, 1.0f, true);
  const int32_t p = Spawn({0.0f, 0.0f});
  Run(1);
  ASSERT_EQ(liquid_->SensorEvents().size(), 1u);
  // Destroy strips the particle's events from the current list at once. Its handle may be reissued
  // before the next step, and a leftover event would then name the wrong particle.
  liquid_->Destroy(p);
  EXPECT_TRUE(liquid_->SensorEvents().empty());
  EXPECT_EQ(Spawn({0.0f, 0.0f}), p);
  Run(1);
  EXPECT_EQ(liquid_->SensorEvents().size(), 1u) << "a new particle in the old slot enters afresh";
}

TEST_F(LiquidTest, MovingKinematicBoxPushesParticles) {
  Box(b2_staticBody, {0.0f, -0.5f}, 20.0f, 0.5f);
  for (int i = 0; i < 60; ++i) Spawn({1.0f + (i % 20) * 0.15f, 0.1f + (i / 20) * 0.15f});
  Run(30);
  // A kinematic body follows its velocity and is not slowed by the liquid: 2 m/s for 2 s carries
  // the right face from x = -0.2 to 3.8.
  b2Body* pusher = Box(b2_kinematicBody, {-0.5f, 0.5f}, 0.3f, 0.5f);
  pusher->SetLinearVelocity({2.0f, 0.0f});
  Run(100);  // the pusher's centre ends at x = 3.5
  const float face = pusher->GetPosition().x + 0.3f;
  int ahead = 0;
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_FALSE(pusher->GetFixtureList()->TestPoint({p.x, p.y})) << "particle " << h << " inside the pusher";
    // The particles started between x = 1.0 and 3.85 and the face ends at 3.8, so over 40 of 60
    // beyond it means that they were carried along. The 0.05 is an allowance for those pressed
    // against the face.
    if (p.x > face - 0.05f) ++ahead;
  }
  EXPECT_GT(ahead, 40) << "most of the liquid is shoved ahead of the box";
}

TEST_F(LiquidTest, TeleportedPinShovesLiquidAside) {
  Container(3.0f, 3.0f);
  for (int i = 0; i < 300; ++i) Spawn({0.2f + (i % 18) * 0.15f, 0.2f + (i / 18) * 0.15f});
  Run(60);
  b2Body* pin = Box(b2_kinematicBody, {1.5f, 5.0f}, 0.1f, 1.0f);
  for (int i = 0; i < 8; ++i) {
    // SetTransform moves the pin without giving it a velocity, so the liquid has just the new
    // place to go by. The tip travels from y = 3.0 to -0.5.
    pin->SetTransform({1.5f, 4.0f - 0.5f * i}, 0.0f);  // jammed down into the pool in big jumps
    Run(1);
    for (int32_t h : Alive()) {
      const Vec2 p = liquid_->GetPosition(h);
      ASSERT_FALSE(pin->GetFixtureList()->TestPoint({p.x, p.y})) << "step " << i << " particle " << h;
    }
  }
  Run(50);
  // A jump of 0.5 m in one step amounts to 25 m/s; liquid shoved aside must not keep such a speed.
  for (int32_t h : Alive()) EXPECT_LT(liquid_->GetVelocity(h).Length(), 3.0f) << "no launch from the push";
}

TEST_F(LiquidTest, LiquidPushesALightDynamicBox) {
  world_->SetGravity({0.0f, 0.0f});
  b2Body* box = Box(b2_dynamicBody, {2.0f, 0.0f}, 0.2f, 0.2f);
  // SetDensity alone leaves the body's mass as it was; ResetMassData applies it. The box covers
  // 0.16 m^2, so at 0.5 it weighs 0.08 kg.
  box->GetFixtureList()->SetDensity(0.5f);
  box->ResetMassData();
  for (int i = 0; i < 60; ++i) Spawn({0.0f - (i / 6) * 0.15f, -0.4f + (i % 6) * 0.15f}, {5.0f, 0.0f});
  Run(40);
  EXPECT_GT(box->GetLinearVelocity().x, 0.3f);
}

TEST_F(ZeroGravityTest, ForcesAndGravityScaleIntegrateOverOneStep) {
  ParticleSettings settings;
  settings.damping = 0.0f;
  // Settings are handed over at construction, so the liquid is rebuilt without damping, which
  // would spoil the exact force / mass * time. A force of 4 on mass 2 gives 0.04 after one step; a
  // force that lingered would give 0.08 after two.
  liquid_ = std::make_unique<ParticleWorld>(world_.get(), settings);
  ParticleDef def;
  def.mass = 2.0f;
  const int32_t p = liquid_->Create(def);
  liquid_->ApplyForce(p, {4.0f, 0.0f});
  Run(1);
  EXPECT_NEAR(liquid_->GetVelocity(p).x, 4.0f / 2.0f * kDt, 1e-5f);
  Run(1);
  EXPECT_NEAR(liquid_->GetVelocity(p).x, 4.0f / 2.0f * kDt, 1e-5f) << "a force lasts one step";

  world_->SetGravity({0.0f, -10.0f});
  liquid_->SetGravityScale(p, 0.0f);
  // Five steps under full gravity would give -1 m/s; a scale of 0 must leave no vertical speed.
  Run(5);
  EXPECT_NEAR(liquid_->GetVelocity(p).y, 0.0f, 1e-6f);
}

TEST_F(LiquidTest, LiquidFlowsThroughANarrowGap) {
  // A reservoir on a ledge whose only way down is a gap three particle diameters wide.
  b2Body* body = StaticBody();
  b2EdgeShape edge;
  const float gap = 3.0f * 0.16f;
  // The gap runs from x = 1.26 to 1.74. One edge object can serve four fixtures because
  // CreateFixture clones it.
  edge.SetTwoSided({0.0f, 2.0f}, {1.5f - gap / 2, 2.0f});
  body->CreateFixture(&edge, 0.0f);
  edge.SetTwoSided({1.5f + gap / 2, 2.0f}, {3.0f, 2.0f});
  body->CreateFixture(&edge, 0.0f);
  edge.SetTwoSided({0.0f, 2.0f}, {0.0f, 5.0f});
  body->CreateFixture(&edge, 0.0f);
  edge.SetTwoSided({3.0f, 2.0f}, {3.0f, 5.0f});
  body->CreateFixture(&edge, 0.0f);
  for (int i = 0; i < 200; ++i) Spawn({0.2f + (i % 18) * 0.15f, 2.2f + (i / 18) * 0.15f});
  Run(150);
  int below = 0;
  // The comparison adds 1 or 0. Nothing lies under the ledge, so what gets through falls freely.
  for (int32_t h : Alive()) below += liquid_->GetPosition(h).y < 2.0f;
  EXPECT_GT(below, 120);
}

// A particle resting on a floor feels the floor as a neighbour; moved away (a portal), it must not feel it
// any more, even where it lands below the floor's line.
TEST_F(LiquidTest, AMovedParticleLeavesTheSurfaceItTouchedBehind) {
  b2Body* body = StaticBody();
  b2EdgeShape floor;
  // The floor spans x 0 to 1, so the later target (5, 2) is both beside and beneath it.
  floor.SetTwoSided({0.0f, 5.0f}, {1.0f, 5.0f});
  body->CreateFixture(&floor, 0.0f);
  const int32_t p = Spawn({0.5f, 5.2f});
  Run(60);
  ASSERT_NEAR(liquid_->GetPosition(p).y, 5.0f + liquid_->Radius(), 0.03f) << "it rests on the floor";
  liquid_->SetPosition(p, {5.0f, 2.0f});
  // Clearing the velocity leaves gravity as the one expected source of motion: about -0.2 m/s and
  // 4 mm of fall in the next step. Lift left over from the floor would show against so small a
  // fall.
  liquid_->SetVelocity(p, {0.0f, 0.0f});
  Run(1);
  EXPECT_LT(liquid_->GetPosition(p).y, 2.0f) << "in the open it only falls";
  EXPECT_LT(liquid_->GetVelocity(p).y, 0.0f);
}

// Smallest distance between two alive particles, in particle diameters.
float MinimumGap(const ParticleWorld& liquid) {
  std::vector<int32_t> alive;
  liquid.AliveHandles(alive);
  // With fewer than two particles this start value survives, and a lower-bound check on the result
  // passes. The loops visit each unordered pair once: 480 * 479 / 2 = 114960 for the deep pile.
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < alive.size(); ++i)
    for (size_t j = i + 1; j < alive.size(); ++j)
      best = std::min(best, Distance(liquid.GetPosition(alive[i]), liquid.GetPosition(alive[j])));
  // In diameters, 1 means rim touching rim, and 0.25 means centres 0.04 m apart.
  return best / (2.0f * liquid.Radius());
}

// A deep pile: its bottom rows carry the weight of twenty above them and must keep their spacing, neither
// squeezed together nor flung about.
TEST_F(LiquidTest, ADeepPileKeepsItsParticlesApartAndStandsTall) {
  Container(2.0f, 8.0f);
  constexpr int kCount = 480;
  // Thirteen columns and 37 rows reach up to y = 5.14, higher than the pile's resting height, so
  // it has to settle first.
  for (int i = 0; i < kCount; ++i) Spawn({0.1f + (i % 13) * 0.14f, 0.1f + (i / 13) * 0.14f});
  Run(300);
  float top = 0.0f, meanSpeed = 0.0f;
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    EXPECT_TRUE(p.x > 0.0f && p.x < 2.0f && p.y > 0.0f) << p.x << ", " << p.y;
    top = std::max(top, p.y);
    meanSpeed += liquid_->GetVelocity(h).Length() / kCount;
  }
  EXPECT_GE(MinimumGap(*liquid_), 0.25f);
  EXPECT_LT(meanSpeed, 0.1f) << "the pile must come to rest, not boil";
  // 480 particles at rest spacing stand about 3.8 high in a 2-wide box; squeezed to two thirds of the rest
  // spacing they would stand 1.7.
  EXPECT_GT(top, 2.6f);
}

// A pile carries its load in the pressure it holds; let go of its floor, it must drop that pressure and fall
// as freely as a lone drop, not hang back on its own lift.
TEST_F(LiquidTest, APileLetGoFallsAsFreelyAsALoneDrop) {
  Container(2.0f, 8.0f);
  // This floor fills the container's width with its top at 4.05, leaving about 4 m of empty depth
  // under the pile.
  b2Body* floor = Box(b2_staticBody, {1.0f, 4.0f}, 1.0f, 0.05f);
  std::vector<int32_t> pile;
  for (int i = 0; i < 240; ++i) pile.push_back(Spawn({0.15f + (i % 12) * 0.14f, 4.2f + (i / 12) * 0.14f}));
  Run(250);
  // Captures by reference, so each call measures the positions of that moment.
  const auto meanHeight = [&] {
    float sum = 0.0f;
    for (int32_t h : pile) sum += liquid_->GetPosition(h).y / static_cast<float>(pile.size());
    return sum;
  };
  const float before = meanHeight();
  world_->DestroyBody(floor);
  // Spawned at the moment of release and outside the container, so the drop and the pile fall
  // through the same 20 steps. That is about 0.8 m, too short for the pile to reach the
  // container's bottom.
  const int32_t drop = Spawn({20.0f, 20.0f});
  Run(20);
  const float dropFell = 20.0f - liquid_->GetPosition(drop).y;
  // A step's lift is still spent before the pile finds its floor gone; hanging on it, the pile fell half as far.
  EXPECT_GT(before - meanHeight(), 0.8f * dropFell);
}

// A settled pile: its bottom row along the floor keeps its spacing instead of jamming, and the particles the
// walls, the corners and the hard core hold in place rest instead of keeping a speed they never move at.
TEST_F(LiquidTest, ASettledPileKeepsItsGapAndItsWallsAndCornersRest) {
  Container(3.0f, 6.0f);
  constexpr int kCount = 900;
  for (int i = 0; i < kCount; ++i) Spawn({0.1f + (i % 20) * 0.14f, 0.1f + (i / 20) * 0.14f});
  Run(1500);
  EXPECT_GE(MinimumGap(*liquid_), 0.35f);
  const float r = liquid_->Radius();
  float wallSpeed = 0.0f, meanSpeed = 0.0f;
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    const float speed = liquid_->GetVelocity(h).Length();
    meanSpeed += speed / kCount;
    // The band is one diameter deep along both walls and the floor. Taking the maximum instead of
    // the mean lets a single restless particle among 900 fail the test.
    if (p.x < 2.0f * r || p.x > 3.0f - 2.0f * r || p.y < 2.0f * r) wallSpeed = std::max(wallSpeed, speed);
  }
  EXPECT_LT(wallSpeed, 0.05f) << "a particle held against a wall or in a corner must rest";
  EXPECT_LT(meanSpeed, 0.01f);
}

struct CornerCase {
  const char* name;
  enum Kind { Chamfered, Square, Boxes } kind;
  Vec2 velocity;  // the particles' speed into the corner
};

class CupCornerTest : public LiquidTest, public ::testing::WithParamInterface<CornerCase> {};

// A cup's bottom-right corner, with liquid driven into it at every speed: nothing passes the walls. A lid keeps
// the splash in.
TEST_P(CupCornerTest, LiquidDrivenIntoACornerStaysInTheCup) {
  b2Body* cup = StaticBody();
  // The inside, walked counter-clockwise: a centre in the cup lies left of every side.
  std::vector<Vec2> inside;
  switch (GetParam().kind) {
    case CornerCase::Chamfered: {  // the shipped container's outline: a chain with cut corners
      // The first point is repeated at the end so that neighbouring entries form closed sides for
      // the check below. CreateLoop closes the outline itself and therefore gets just the first
      // six; its closing segment is the lid.
      inside = {{-1.6f, 4.0f}, {-1.05f, 0.12f}, {-0.9f, 0.0f}, {0.9f, 0.0f}, {1.05f, 0.12f}, {1.6f, 4.0f}, {-1.6f, 4.0f}};
      b2Vec2 pts[6];
      for (int i = 0; i < 6; ++i) pts[i].Set(inside[i].x, inside[i].y);
      b2ChainShape chain;
      chain.CreateLoop(pts, 6);
      cup->CreateFixture(&chain, 0.0f);
      break;
    }
    case CornerCase::Square: {
      inside = {{-1.2f, 4.0f}, {-1.2f, 0.0f}, {1.2f, 0.0f}, {1.2f, 4.0f}, {-1.2f, 4.0f}};
      for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided({inside[i].x, inside[i].y}, {inside[i + 1].x, inside[i + 1].y});
        cup->CreateFixture(&edge, 0.0f);
      }
      break;
    }
    case CornerCase::Boxes: {  // thin overlapping boxes, as a cup built of ground pieces
      inside = {{-1.2f, 4.0f}, {-1.2f, 0.0f}, {1.2f, 0.0f}, {1.2f, 4.0f}, {-1.2f, 4.0f}};
      b2PolygonShape box;
      // The boxes lie outside the cup with their inner faces on the outline: floor top at -0.03 +
      // 0.03 = 0, lid underside at 4.03 - 0.03 = 4, walls at 1.23 - 0.03 = 1.2. The extra 0.05 of
      // half length makes them overlap at the corners, leaving no slit.
      box.SetAsBox(1.25f, 0.03f, {0.0f, -0.03f}, 0.0f);
      cup->CreateFixture(&box, 0.0f);
      box.SetAsBox(1.25f, 0.03f, {0.0f, 4.03f}, 0.0f);
      cup->CreateFixture(&box, 0.0f);
      box.SetAsBox(0.03f, 2.05f, {1.23f, 2.0f}, 0.0f);
      cup->CreateFixture(&box, 0.0f);
      box.SetAsBox(0.03f, 2.05f, {-1.23f, 2.0f}, 0.0f);
      cup->CreateFixture(&box, 0.0f);
      break;
    }
  }
  // The 0.11 spacing is below the 0.16 diameter, so the block starts compressed even in the
  // resting case. At 40 m/s a particle would cover 0.8 m in a step.
  for (int i = 0; i < 120; ++i) Spawn({0.2f + (i % 8) * 0.11f, 0.15f + (i / 8) * 0.11f}, GetParam().velocity);
  Run(400);
  for (int32_t h : Alive()) {
    const Vec2 p = liquid_->GetPosition(h);
    for (size_t k = 0; k + 1 < inside.size(); ++k) {
      const Vec2 a = inside[k], b = inside[k + 1];
      // Cross product of the side with the vector from its start to the particle; positive means
      // left of it. For the square cup's floor, from (-1.2, 0) to (1.2, 0), it is 2.4 * p.y,
      // positive just above the floor. The outlines are convex, so left of all sides means inside.
      EXPECT_GT((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x), 0.0f)
          << GetParam().name << ": particle " << h << " at " << p.x << ", " << p.y << " passed side " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corners, CupCornerTest,
                         ::testing::Values(CornerCase{"chamfered_resting", CornerCase::Chamfered, {0.0f, 0.0f}},
                                           CornerCase{"chamfered_pushed", CornerCase::Chamfered, {6.0f, -6.0f}},
                                           CornerCase{"chamfered_fast", CornerCase::Chamfered, {30.0f, -30.0f}},
                                           CornerCase{"chamfered_along_the_floor", CornerCase::Chamfered, {40.0f, -1.0f}},
                                           CornerCase{"square_pushed", CornerCase::Square, {6.0f, -6.0f}},
                                           CornerCase{"square_fast", CornerCase::Square, {30.0f, -30.0f}},
                                           CornerCase{"boxes_pushed", CornerCase::Boxes, {6.0f, -6.0f}},
                                           CornerCase{"boxes_fast", CornerCase::Boxes, {30.0f, -30.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClumpCase {
  const char* name;
  Vec2 at;
  int count;
  bool gravity;  // with gravity the clump rests on the container's floor or in its corner
};

class CoincidentParticlesTest : public LiquidTest, public ::testing::WithParamInterface<ClumpCase> {
 protected:
  // Positions come back in spawn order, so an index means the same particle in both runs. It needs
  // a fresh world, because it adds its own container.
  std::vector<Vec2> PlayClump() {
    const ClumpCase& c = GetParam();
    if (!c.gravity) world_->SetGravity({0.0f, 0.0f});
    Container(2.0f, 2.0f);
    std::vector<int32_t> clump;
    for (int i = 0; i < c.count; ++i) clump.push_back(Spawn(c.at));
    Run(60);
    std::vector<Vec2> out;
    for (int32_t h : clump) out.push_back(liquid_->GetPosition(h));
    return out;
  }
};

// Particles that share one point have no direction between them; they must still part, and the same way on
// every run.
TEST_P(CoincidentParticlesTest, PartTheSameWayEveryRun) {
  const ClumpCase& c = GetParam();
  const std::vector<Vec2> first = PlayClump();
  EXPECT_GE(MinimumGap(*liquid_), 0.25f) << c.name;
  if (c.gravity) {
    for (const Vec2 p : first) EXPECT_TRUE(p.x > 0.0f && p.x < 2.0f && p.y > 0.0f) << c.name << " " << p.x << ", " << p.y;
  }
  // The second run starts from a new world and liquid, so that nothing carries over. Gravity is
  // given again because PlayClump turns it off where the case asks for that.
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  liquid_ = std::make_unique<ParticleWorld>(world_.get());
  EXPECT_EQ(PlayClump(), first) << c.name;
}

// A centre at 0.09 leaves 0.01 between a particle of radius 0.08 and the surface, so those clumps
// must part where some directions are barred.
INSTANTIATE_TEST_SUITE_P(Clumps, CoincidentParticlesTest,
                         ::testing::Values(ClumpCase{"pair_in_the_open", {1.0f, 1.0f}, 2, false},
                                           ClumpCase{"eight_in_the_open", {1.0f, 1.0f}, 8, false},
                                           ClumpCase{"pair_on_the_floor", {1.0f, 0.09f}, 2, true},
                                           ClumpCase{"six_in_a_corner", {0.09f, 0.09f}, 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bit of every particle's motion, in handle order.
uint64_t MotionHash(const ParticleWorld& liquid) {
  std::vector<int32_t> handles;
  liquid.AliveHandles(handles);
  // Sorted so that the hash does not depend on the order in which AliveHandles lists the
  // particles.
  std::sort(handles.begin(), handles.end());
  uint64_t hash = 1469598103934665603ull;
  // Folds in one float, low byte first: xor the byte, then multiply and let 64 bits wrap, which
  // makes the order of values matter. Working on the copied bits tells apart even 0.0 and -0.0,
  // which compare equal.
  const auto mix = [&hash](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int k = 0; k < 4; ++k) hash = (hash ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
  };
  for (int32_t h : handles) {
    const Vec2 p = liquid.GetPosition(h), v = liquid.GetVelocity(h);
    mix(p.x);
    mix(p.y);
    mix(v.x);
    mix(v.y);
  }
  return hash;
}

// The recorded level plays replay the liquid exactly: a faster solver must still move every particle to the
// same bits. A block settles into a pile while a stream pours onto a tilted plank and a light box beside it.
TEST_F(LiquidTest, APourAndASettlingPileMoveToTheSameBitsAsRecorded) {
  Container(4.0f, 4.0f);
  b2Body* plank = Box(b2_staticBody, {2.8f, 1.6f}, 0.6f, 0.05f);
  // Box creates the plank level; this tilts it by 0.4 rad about its centre.
  plank->SetTransform(plank->GetPosition(), 0.4f);
  Box(b2_dynamicBody, {1.0f, 0.3f}, 0.2f, 0.2f);
  // The grid also covers the light box at x 0.8 to 1.2, y 0.1 to 0.5, so pushing that overlap
  // apart is part of the recorded motion.
  for (int i = 0; i < 600; ++i) Spawn({0.2f + (i % 20) * 0.13f, 0.2f + (i / 20) * 0.13f});
  for (int step = 0; step < 300; ++step) {
    // Three per step for 150 steps add 450 to the first 600, giving the 1050 checked below. The
    // other 150 steps let the pour settle.
    if (step < 150) {
      for (int k = 0; k < 3; ++k) Spawn({2.9f + 0.15f * k, 3.6f}, {-0.5f, -2.0f});
    }
    Run(1);
  }
  EXPECT_EQ(liquid_->Count(), 1050);
  // There is no tolerance: a change to the spawn order, kDt, the order in Run or the build's
  // floating-point settings can alter this value even when the liquid still behaves well.
  EXPECT_EQ(MotionHash(*liquid_), 7906929467880756061ull);
}

}  // namespace
}  // namespace sluice
