// Colliders stay where their objects are drawn: under mirrored parents, as the body turns, and as the
// object's scale changes.
#include <cmath>

#include "engine/physics/physics.h"
#include "engine_fixture.h"

namespace {

using ColliderTransformTest = EngineFixture;

float DrawnAngle(const sluice::Transform& t) {
  const sluice::Vec2 axis = t.LocalToWorld().ApplyVector({1, 0});
  return std::atan2(axis.y, axis.x);
}

float AngleBetween(float a, float b) { return std::fabs(std::remainder(a - b, 2 * sluice::kPi)); }

// How far the box's fixture corners lie from the corners of the box as drawn (the farthest one).
float CornerMismatch(const sluice::BoxCollider2D& box) {
  if (box.fixtures().size() != 1) return INFINITY;
  const b2Fixture* f = box.fixtures()[0];
  const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
  const sluice::Affine2 world = box.transform().LocalToWorld();
  const sluice::Vec2 h = box.size * 0.5f;
  float worst = 0;
  for (const sluice::Vec2 corner : {sluice::Vec2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}) {
    const sluice::Vec2 drawn = world.Apply(box.offset + corner);
    float nearest = INFINITY;
    for (int i = 0; i < shape->m_count; ++i) {
      const b2Vec2 p = f->GetBody()->GetWorldPoint(shape->m_vertices[i]);
      nearest = std::min(nearest, sluice::Distance(drawn, {p.x, p.y}));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST_F(ColliderTransformTest, ABodyUnderAMirroredParentTurnsWithItsPicture) {
  struct Case {
    const char* what;
    sluice::Vec3 parentScale;
    sluice::Vec3 parentRotation;
    bool withBody;  // a dynamic body; else the collider's own static body
  };
  const Case cases[] = {
      {"plain parent", {1, 1, 1}, {0, 0, 40}, true},
      {"parent mirrored in x", {-1, 1, 1}, {0, 0, 0}, true},
      {"parent mirrored in y", {1, -1, 1}, {0, 0, 0}, true},
      {"parent turned 180 about y", {1, 1, 1}, {0, 180, 0}, true},
      {"parent mirrored, scaled and turned", {-2, 2, 1}, {0, 0, 25}, true},
      {"mirrored twice", {-1, -1, 1}, {0, 0, 10}, true},
      {"static collider under a mirrored parent", {-1, 1, 1}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    engine().physics().SetGravity({0, 0});
    auto* parent = engine().CreateObject("parent");
    parent->transform().localPosition = {1, 2, 0};
    parent->transform().localScale = c.parentScale;
    parent->transform().localEulerAngles = c.parentRotation;
    auto* crate = engine().CreateObject("crate", parent);
    crate->transform().localPosition = {0.5f, 0.25f, 0};
    crate->transform().localEulerAngles.z = 30;
    sluice::Rigidbody2D* body = c.withBody ? crate->AddComponent<sluice::Rigidbody2D>() : nullptr;
    auto* box = crate->AddComponent<sluice::BoxCollider2D>();
    box->size = {2, 0.5f};
    box->Rebuild();
    Frames(1);
    ASSERT_EQ(box->fixtures().size(), 1u);
    const b2Body* b2 = box->fixtures()[0]->GetBody();
    EXPECT_LT(AngleBetween(b2->GetAngle(), DrawnAngle(crate->transform())), 1e-4f);
    EXPECT_LT(CornerMismatch(*box), 1e-4f);

    crate->transform().localEulerAngles.z = 50;  // the object turned by hand: the body follows
    Frames(1);
    EXPECT_LT(AngleBetween(b2->GetAngle(), DrawnAngle(crate->transform())), 1e-4f);
    EXPECT_LT(CornerMismatch(*box), 1e-4f);
    if (!body) continue;

    body->SetAngularVelocity(90);  // the body turns: the picture follows
    Frames(20);
    EXPECT_GT(AngleBetween(b2->GetAngle(), 50 * sluice::kDegToRad), 0.3f);
    EXPECT_LT(AngleBetween(b2->GetAngle(), DrawnAngle(crate->transform())), 1e-4f);
    EXPECT_LT(CornerMismatch(*box), 1e-4f);
  }
}

}  // namespace

namespace {

// Where a ray along the x axis from far left first meets a collider (NaN: it meets none).
float FirstHitX(sluice::Engine& e) {
  auto hits = e.physics().RaycastAll({-20, 0}, {1, 0}, 40);
  return hits.empty() ? NAN : hits[0].point.x;
}

TEST_F(ColliderTransformTest, ShapesFollowTheirObjectsScaleAsItChanges) {
  struct Case {
    const char* what;
    const char* body;  // "" for a collider on its own static body, else the body type
    bool onChild;      // the collider sits on a child and the parent is scaled
    bool circle;
    float startScale, newScale;
  };
  const Case cases[] = {
      {"a static box grows four times", "", false, false, 1, 4},
      {"a kinematic box shrinks", "Kinematic", false, false, 2, 0.5f},
      {"a dynamic circle grows", "Dynamic", false, true, 1, 3},
      {"a child box under a scaled parent", "", true, false, 1, 4},
      {"a child circle on a parent's body", "Dynamic", true, true, 1, 2},
      {"a box popping in from nothing", "", false, false, 0, 1},
      {"a box shrinking to nothing", "Kinematic", false, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_.reset();
    engine().physics().SetGravity({0, 0});
    nlohmann::json shape = c.circle ? nlohmann::json{{"type", "CircleCollider2D"}, {"radius", 0.5}}
                                    : nlohmann::json{{"type", "BoxCollider2D"}, {"size", {1, 1}}};
    nlohmann::json body = nlohmann::json::array();
    if (*c.body) body.push_back({{"type", "Rigidbody2D"}, {"bodyType", c.body}, {"mass", 2}});
    nlohmann::json templ = {{"name", "Thing"}, {"scale", c.startScale}, {"components", body}};
    if (c.onChild) templ["children"] = {{{"name", "Part"}, {"components", {shape}}}};
    else templ["components"].push_back(shape);
    sluice::ClearRecentLogLines();
    sluice::GameObject* thing = engine().Instantiate(templ);
    ASSERT_NE(thing, nullptr);
    auto* collider = (c.onChild ? sluice::FindByPath(thing, "Part") : thing)->GetComponent<sluice::Collider2D>();
    Frames(2);
    EXPECT_TRUE(sluice::RecentLogLines().empty()) << sluice::RecentLogLines().front();
    const std::vector<b2Fixture*> before = collider->fixtures();
    if (c.startScale > 0) EXPECT_NEAR(FirstHitX(engine()), -0.5f * c.startScale, 1e-3f);
    else EXPECT_TRUE(std::isnan(FirstHitX(engine())));
    Frames(3);
    EXPECT_EQ(collider->fixtures(), before);  // an unchanged scale leaves the shapes alone

    thing->transform().localScale = {c.newScale, c.newScale, 1};
    Frames(1);
    if (c.newScale > 0) EXPECT_NEAR(FirstHitX(engine()), -0.5f * c.newScale, 1e-3f);
    else EXPECT_TRUE(std::isnan(FirstHitX(engine())));
    if (auto* rb = thing->GetComponent<sluice::Rigidbody2D>(); rb && rb->bodyType == sluice::RigidbodyType::Dynamic) {
      EXPECT_FLOAT_EQ(rb->body()->GetMass(), 2);  // the body's mass, whatever its shapes' size
    }
    EXPECT_TRUE(sluice::RecentLogLines().empty());
  }
}

}  // namespace

namespace {

TEST_F(ColliderTransformTest, AMirroredEdgeKeepsItsSolidSide) {
  // Box2D's chains stop bodies on one side only: these points make a floor that holds what falls on it.
  const std::vector<sluice::Vec2> floorPoints = {{3, 0}, {-3, 0}};
  const std::pair<const char*, sluice::Vec3> mirrors[] = {
      {"as authored", {1, 1, 1}}, {"mirrored in x", {-1, 1, 1}}, {"mirrored in x and scaled", {-2, 1, 1}}};
  for (const auto& [what, scale] : mirrors) {
    SCOPED_TRACE(what);
    engine_.reset();
    auto* floor = engine().CreateObject("floor");
    floor->transform().localScale = scale;
    floor->AddComponent<sluice::EdgeCollider2D>()->points = floorPoints;
    floor->GetComponent<sluice::EdgeCollider2D>()->Rebuild();
    auto* ball = engine().CreateObject("ball");
    ball->transform().localPosition = {0.3f, 1, 0};
    ball->AddComponent<sluice::Rigidbody2D>();
    ball->AddComponent<sluice::CircleCollider2D>();
    Frames(90);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // resting on it, not fallen through
  }
}

}  // namespace
