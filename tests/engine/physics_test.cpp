/*
 * Builds small scenes in code, advances the engine with Frames or a direct physics Step, and reads
 * back what moved, what a ray met and what a trigger listener recorded. Colliders from Box serve
 * as sensor, ray target and movable wall, while liquid particles and rigid bodies share the same
 * world. Destruction takes effect in a later frame, so tests that make objects in turn run a frame
 * after Destroy before they go on. Gravity is switched off where a velocity or an exact landing
 * place is checked.
 */
#include <cmath>
#include <limits>

#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine_fixture.h"

namespace {

using PhysicsTest = EngineFixture;

// Keeps repeated names, so a second enter report for the same object would lengthen the list and
// fail an exact comparison.
struct TriggerLog : sluice::Component {
  std::vector<std::string> entered;
  void OnTriggerEnter2D(sluice::Collider2D& other) override { entered.push_back(other.gameObject().name); }
};

// The size is the full width and height, not half of it. Rebuild comes last, once both the size
// and the trigger flag are set.
sluice::GameObject* Box(sluice::Engine& e, const char* name, sluice::Vec2 at, sluice::Vec2 size, bool trigger) {
  auto* o = e.CreateObject(name);
  o->transform().localPosition = {at, 0};
  auto* box = o->AddComponent<sluice::BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  box->Rebuild();
  return o;
}

TEST_F(PhysicsTest, ASensorReportsABodyAndAParticleOnceEach) {
  auto* sensor = Box(engine(), "sensor", {0, 0}, {4, 1}, true);
  auto* log = sensor->AddComponent<TriggerLog>();
  auto* ball = engine().CreateObject("ball");
  // The sensor covers x from -2 to 2, so the ball at -1 and the drop at 1 both pass through it
  // without starting above each other.
  ball->transform().localPosition = {-1, 3, 0};
  ball->AddComponent<sluice::Rigidbody2D>();
  ball->AddComponent<sluice::CircleCollider2D>()->radius = 0.2f;
  auto* drop = engine().CreateObject("drop");
  drop->tag = "Metaball_liquid";
  drop->transform().localPosition = {1, 3, 0};
  drop->AddComponent<sluice::LiquidParticle>();
  Frames(120);  // both fall through the sensor and on
  EXPECT_EQ(log->entered, (std::vector<std::string>{"ball", "drop"}));
}

TEST_F(PhysicsTest, RayCastsReturnEveryColliderNearestFirstAndSkipTriggers) {
  // The far box is made before the near one, so a result in creation order would not pass for one
  // sorted by distance.
  Box(engine(), "far", {8, 0}, {1, 1}, false);
  Box(engine(), "near", {2, 0}, {1, 1}, false);
  Box(engine(), "zone", {4, 0}, {1, 1}, true);
  auto* drop = engine().CreateObject("drop");
  drop->transform().localPosition = {5, 0, 0};
  // Without this the drop could sink below the ray's line at y = 0 during the frame that follows.
  drop->AddComponent<sluice::LiquidParticle>()->gravityScale = 0;
  Frames(1);
  auto hits = engine().physics().RaycastAll({0, 0}, {1, 0}, 20);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"near", "drop", "far"}));
  // The near box is centred at 2 and 1 wide, so its left face is at 2 - 0.5 = 1.5. That is also
  // why the ray of length 1 below finds nothing.
  EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-3f);
  EXPECT_TRUE(engine().physics().RaycastAll({0, 0}, {1, 0}, 1.0f).empty());
}

TEST_F(PhysicsTest, ForcesMassAndMovedStaticCollidersBehaveLikeTheGameExpects) {
  engine().physics().SetGravity({0, 0});
  auto* rock = engine().CreateObject("rock");
  auto* body = rock->AddComponent<sluice::Rigidbody2D>();
  rock->AddComponent<sluice::CircleCollider2D>()->radius = 0.5f;
  body->SetMass(2);
  body->AddForce({100, 0});  // one step of 0.02 s: dv = F/m*dt = 1
  Frames(2, 0.02f);
  // A force that stayed on for a second step of 0.02 s would give 2 here.
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f);
  auto* wall = Box(engine(), "wall", {0, -5}, {1, 1}, false);
  wall->transform().localPosition = {3, -5, 0};  // a collider without a body follows its transform
  Frames(1, 0.02f);
  auto hits = engine().physics().RaycastAll({0, -5}, {1, 0}, 10);
  ASSERT_FALSE(hits.empty());
  // The moved wall's left face is at 3 - 0.5 = 2.5. No Rebuild was called after the move, so the
  // frame itself has to carry the new position over to the collider.
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AParticleMadeAfterAnotherWasDestroyedStillFalls) {
  auto make = [&](float x) {
    auto* drop = engine().CreateObject("drop");
    drop->tag = "Metaball_liquid";
    drop->transform().localPosition = {x, 0, 0};
    drop->AddComponent<sluice::LiquidParticle>();
    return drop;
  };
  auto* first = make(0);
  Frames(5);
  // The frame after Destroy lets the first particle really go before the second is made.
  engine().Destroy(first);
  Frames(1);
  auto* second = make(3);
  Frames(30);
  // It starts at y = 0, so a particle that is drawn but no longer simulated would fail here.
  EXPECT_LT(second->transform().position().y, -0.5f);
}

TEST_F(PhysicsTest, ALiquidParticleFlungOutOfTheFieldIsDeactivatedWithALogLine) {
  const float inf = std::numeric_limits<float>::infinity();
  // Covers an infinite coordinate, a finite but enormous one, and a plain fall to 20000 below the
  // origin.
  for (const sluice::Vec2 at : {sluice::Vec2{inf, 0}, sluice::Vec2{1e30f, 0}, sluice::Vec2{0, -2e4f}}) {
    auto* drop = engine().CreateObject("drop");
    drop->tag = "Metaball_liquid";
    drop->transform().localPosition = {at, 0};
    drop->AddComponent<sluice::LiquidParticle>();
    auto* neighbour = engine().CreateObject("neighbour");
    // Stays at the origin as a witness: one particle's bad position must neither deactivate
    // another nor turn its coordinates into infinity or NaN.
    neighbour->AddComponent<sluice::LiquidParticle>();
    // Clearing after the objects are made means front() is the first line logged during the three
    // frames, not one from their creation.
    sluice::ClearRecentLogLines();
    Frames(3);
    EXPECT_FALSE(drop->activeSelf()) << at.x << ", " << at.y;
    ASSERT_FALSE(sluice::RecentLogLines().empty());
    EXPECT_NE(sluice::RecentLogLines().front().find("liquid particle 'drop' left the field"), std::string::npos)
        << sluice::RecentLogLines().front();
    EXPECT_TRUE(neighbour->activeSelf());
    EXPECT_TRUE(std::isfinite(neighbour->transform().position().y));
    engine().Destroy(drop);
    engine().Destroy(neighbour);
    Frames(1);
  }
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AMovedBodyArrivesWithinTheStepTakenWhateverItsLength) {
  // Gravity would add its own speed to the dynamic body within the step and push it off the
  // target.
  engine().physics().SetGravity({0, 0});
  for (const auto type : {sluice::RigidbodyType::Kinematic, sluice::RigidbodyType::Dynamic}) {
    for (const float dt : {0.01f, 0.02f, 0.05f}) {
      SCOPED_TRACE(std::to_string(dt) + (type == sluice::RigidbodyType::Kinematic ? " kinematic" : " dynamic"));
      auto* mover = engine().CreateObject("mover");
      auto* body = mover->AddComponent<sluice::Rigidbody2D>();
      body->bodyType = type;
      mover->AddComponent<sluice::CircleCollider2D>();
      ASSERT_NE(body->body(), nullptr);
      body->body()->SetAngularDamping(0);  // drag would hold the turn back from its target
      body->MovePosition({1, 0.5f});
      body->MoveRotation(30);
      // Called directly so that exactly one step of the chosen length runs. Covering 1 unit takes
      // 100 units per second at 0.01 s but only 20 at 0.05 s, so a speed worked out for one fixed
      // step length would miss.
      engine().physics().Step(dt);
      EXPECT_NEAR(mover->transform().position().x, 1.0f, 1e-4f);
      EXPECT_NEAR(mover->transform().position().y, 0.5f, 1e-4f);
      EXPECT_NEAR(mover->transform().rotationZ(), 30.0f, 1e-3f);
      engine().Destroy(mover);
      Frames(1);
    }
  }
}

}  // namespace
