// Colliders Box2D would refuse (it asserts) are skipped with a log line before they reach it.
#include "engine/physics/physics.h"
#include "engine_fixture.h"

namespace {

using ColliderShapeTest = EngineFixture;

TEST_F(ColliderShapeTest, ShapesBox2DCannotTakeAreSkippedWithALogLine) {
  struct Case {
    const char* what;
    nlohmann::json object;  // one object whose collider is under test, with a dynamic body
    size_t fixtures;
  };
  // Wraps a collider in an object with a Rigidbody2D listed ahead of it. The scale goes to the
  // object, so a shape that is fine by itself can be made unusable by scale alone.
  const auto with = [](nlohmann::json collider, nlohmann::json scale = 1) {
    return nlohmann::json{{"name", "Shape"},
                          {"scale", scale},
                          {"components", {{{"type", "Rigidbody2D"}}, std::move(collider)}}};
  };
  const nlohmann::json triangle = {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {0, 1}}}};
  // A hundred points at steps of 0.0628 radians go once round the unit circle, far more than the 8
  // vertices Box2D allows a polygon by default.
  nlohmann::json manyPoints = nlohmann::json::array();
  for (int i = 0; i < 100; ++i) manyPoints.push_back({std::cos(i * 0.0628), std::sin(i * 0.0628)});
  // Box2D's linear slop is 0.005, so points 0.001 or 0.003 apart count as one place. The last case
  // still gets its fixture: the end point 0.001 from the start is surplus, and three distinct
  // corners remain to form the loop.
  const Case cases[] = {
      {"a usable triangle", with(triangle), 1},
      {"a triangle at a huge scale", with(triangle, 1e20), 0},
      {"points that weld into one",
       with({{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {0.001, 0}, {0, 0.001}}}}), 0},
      {"a polygon of too many points", with({{"type", "PolygonCollider2D"}, {"points", manyPoints}}), 0},
      {"a box of no size", with({{"type", "BoxCollider2D"}, {"size", {0, 0}}}), 0},
      {"a box at a huge scale", with({{"type", "BoxCollider2D"}}, 1e30), 0},
      {"a box far out", with({{"type", "BoxCollider2D"}, {"offset", {1e30, 0}}}), 0},
      {"a huge circle", with({{"type", "CircleCollider2D"}, {"radius", 1e30}}), 0},
      {"edge points within a linear slop", with({{"type", "EdgeCollider2D"}, {"points", {{0, 0}, {0.003, 0}}}}), 0},
      {"a loop closing on its own start", with({{"type", "EdgeCollider2D"}, {"loop", true},
                                               {"points", {{0, 0}, {1, 0}, {1, 1}, {0.001, 0}}}}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old engine goes first and the log is cleared after it, so lines found later belong to
    // this case.
    engine_.reset();
    sluice::ClearRecentLogLines();
    sluice::GameObject* object = engine().Instantiate(c.object);
    // A refused collider costs only its fixtures: the object and the component must both still be
    // there.
    ASSERT_NE(object, nullptr);
    Frames(2);
    auto* collider = object->GetComponent<sluice::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->fixtures().size(), c.fixtures);
    bool logged = false;
    for (const auto& line : sluice::RecentLogLines()) logged = logged || line.find("physics: ") != std::string::npos;
    // The log must agree with the result in both directions: a refused shape says why, and a
    // usable one causes no physics line.
    EXPECT_EQ(logged, c.fixtures == 0);
  }
}

}  // namespace
