// The layer collision matrix: loaded from content, enforced for all 32 layers (past Box2D's 16 filter bits),
// and consulted again when it changes while bodies already touch.
#include "engine/physics/physics.h"
#include "engine_fixture.h"

namespace {

using nlohmann::literals::operator""_json;
using PhysicsLayersTest = EngineFixture;

// Looks for the text anywhere in any recent line, so the cases need to quote only the telling part
// of a message.
bool Logged(const std::string& text) {
  for (const auto& line : sluice::RecentLogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(PhysicsLayersTest, TheDescriptionNamesLayersAndIgnoredPairsAndSkipsBadEntries) {
  struct Case {
    const char* what;
    nlohmann::json description;
    std::vector<std::pair<const char*, int>> indices;  // name → expected index (-1: not a layer)
    std::vector<std::tuple<const char*, const char*, bool>> collide;
    const char* logged;  // nullptr: nothing logged
  };
  // "Default" and L1 to L33 make 34 entries, two more than fit: L31 takes the last index, and L32
  // and L33 must not become layers.
  nlohmann::json tooMany = nlohmann::json::array({"Default"});
  for (int i = 1; i < 34; ++i) tooMany.push_back("L" + std::to_string(i));
  // An entry's place in the list is its index, even when entries before it are unusable: with 7 at
  // index 1, "Ball" is still layer 2. Otherwise one typing error would renumber every layer after
  // it.
  const Case cases[] = {
      {"names in index order, one pair ignored",
       R"({"layers": ["Default", "Ball", "Bullet", "Ground"], "ignore": [["Ball", "Bullet"]]})"_json,
       {{"Default", 0}, {"Ball", 1}, {"Bullet", 2}, {"Ground", 3}},
       {{"Ball", "Bullet", false}, {"Bullet", "Ball", false}, {"Ball", "Ground", true}, {"Ball", "Ball", true}},
       nullptr},
      {"a layer ignoring itself", R"({"layers": ["Default", "Ghost"], "ignore": [["Ghost", "Ghost"]]})"_json,
       {{"Ghost", 1}}, {{"Ghost", "Ghost", false}, {"Ghost", "Default", true}}, nullptr},
      {"a bad entry keeps the indices after it", R"({"layers": ["Default", 7, "Ball", "Ball", ""]})"_json,
       {{"Ball", 2}}, {}, "layer 1 is not a name"},
      {"a name listed twice", R"({"layers": ["Default", "Ball", "Ball"]})"_json, {{"Ball", 1}}, {}, "listed twice"},
      {"layer 0 is Default whatever the file says", R"({"layers": ["Floor", "Ball"]})"_json,
       {{"Default", 0}, {"Floor", -1}, {"Ball", 1}}, {}, "layer 0 is always"},
      {"more than 32 layers", {{"layers", tooMany}}, {{"L31", 31}, {"L32", -1}, {"L33", -1}}, {},
       "more than 32 layers"},
      {"a pair naming an unlisted layer", R"({"layers": ["Default", "Ball"], "ignore": [["Ball", "Nope"]]})"_json,
       {{"Nope", -1}}, {{"Ball", "Default", true}}, "not in 'layers'"},
      {"pairs of the wrong shape",
       R"({"layers": ["Default", "Ball"], "ignore": [["Ball"], "Ball", ["Ball", 1], ["Ball", "Ball", "Ball"]]})"_json,
       {}, {{"Ball", "Ball", true}}, "not two layer names"},
      {"lists of the wrong type", R"({"layers": "Ball", "ignore": 3})"_json, {{"Default", 0}, {"Ball", -1}}, {},
       "'layers' is not a list"},
      {"not an object", R"(["Default"])"_json, {{"Default", 0}}, {}, "expected {"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sluice::ClearRecentLogLines();
    // The layer table is static, so each Load has to replace what the case before left. The case
    // with lists of the wrong type depends on it: "Ball" was a layer earlier and must be -1 there.
    sluice::Layers::Load(c.description, "test");
    for (const auto& [name, index] : c.indices) EXPECT_EQ(sluice::Layers::NameToLayer(name), index) << name;
    for (const auto& [a, b, collide] : c.collide)
      EXPECT_EQ(sluice::Layers::Collide(sluice::Layers::NameToLayer(a), sluice::Layers::NameToLayer(b)), collide)
          << a << " / " << b;
    // A case may break several rules, so one telling message is enough. A case without an expected
    // message must leave the log empty.
    if (c.logged) EXPECT_TRUE(Logged(c.logged)) << c.logged;
    else EXPECT_TRUE(sluice::RecentLogLines().empty());
  }
}

TEST_F(PhysicsLayersTest, TheEngineLoadsTheContentsFileAndLayersMetLaterTakeTheFreeIndices) {
  // Both files are written before the engine exists: the Instantiate call below is the first to
  // create it, so the layer file is there when it is looked for.
  WriteContent("Data/PhysicsLayers", R"({"layers": ["Default", "Ball", "Bullet"], "ignore": [["Ball", "Bullet"]]})"_json);
  WriteContent("Prefabs/Spark", {{"name", "Spark"}, {"layer", "Spark"}});
  sluice::GameObject* spark = engine().Instantiate("Prefabs/Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(sluice::Layers::NameToLayer("Bullet"), 2);
  // "Spark" is not in the file. The three listed names hold 0 to 2, so it gets the next free
  // index.
  EXPECT_EQ(spark->layer, 3);
  EXPECT_FALSE(sluice::Layers::Collide(1, 2));
  // The mask has one bit for each layer that layer 1 meets. With the single pair ignored, bit 2
  // alone is clear, and the layers without a name stay set.
  EXPECT_EQ(sluice::Layers::CollisionMask(1), ~sluice::Layers::Bit(2));
}

// Eight layers from 0 to 31, so pairs that share their index modulo 16 are told apart.
const char* const kLayerNames[] = {"Default", "Ball", "Rim", "Bullet", "Player", "Ground", "Edge", "Last"};
// Matched with kLayerNames by position, so both arrays must keep the same length and order:
// "Bullet" is 17 and "Last" is 15. Modulo 16, 17 falls on "Ball", 30 on "Rim" and 31 on "Last".
const int kLayerIndices[] = {0, 1, 14, 17, 20, 30, 31, 15};

// Fills all 32 places with filler names first, so that each real name can be put at its chosen
// index. Call it once the engine exists: the engine loads a layer table of its own, which would
// otherwise replace this one.
void DefineLayers(std::vector<std::pair<const char*, const char*>> ignored) {
  nlohmann::json layers = nlohmann::json::array();
  for (int i = 0; i < sluice::Layers::kCount; ++i) layers.push_back("Unused" + std::to_string(i));
  layers[0] = "Default";
  for (size_t i = 0; i < std::size(kLayerNames); ++i) layers[kLayerIndices[i]] = kLayerNames[i];
  nlohmann::json ignore = nlohmann::json::array();
  for (auto [a, b] : ignored) ignore.push_back({a, b});
  sluice::Layers::Load({{"layers", layers}, {"ignore", ignore}}, "test");
}

// Sits on the floor and counts how often something begins to touch it, apart for solid contacts
// and for triggers, so a test can tell that neither was reported.
struct ContactLog : sluice::Component {
  int collisions = 0, triggers = 0;
  void OnCollisionEnter2D(const sluice::Collision2D&) override { ++collisions; }
  void OnTriggerEnter2D(sluice::Collider2D&) override { ++triggers; }
};

// The box is 0.5 high around y = -1, so its top is at -0.75. The size and the trigger flag are set
// after the component was added, and Rebuild makes the shape take them up.
sluice::GameObject* Floor(sluice::Engine& e, const char* layer, bool trigger) {
  auto* floor = e.CreateObject("floor");
  floor->layer = sluice::Layers::NameToLayer(layer);
  floor->transform().localPosition = {0, -1, 0};
  auto* box = floor->AddComponent<sluice::BoxCollider2D>();
  box->size = {6, 0.5f};
  box->isTrigger = trigger;
  box->Rebuild();
  return floor;
}

// Starts at y = 1 above the middle of the floor. With a radius of 0.25 it comes to rest at -0.75 +
// 0.25 = -0.5.
sluice::GameObject* Ball(sluice::Engine& e, const char* layer) {
  auto* ball = e.CreateObject("ball");
  ball->layer = sluice::Layers::NameToLayer(layer);
  ball->transform().localPosition = {0, 1, 0};
  ball->AddComponent<sluice::Rigidbody2D>();
  ball->AddComponent<sluice::CircleCollider2D>()->radius = 0.25f;
  return ball;
}

TEST_F(PhysicsLayersTest, IgnoredPairsPassThroughOnEveryLayerAndOthersStillMeet) {
  struct Case {
    const char* ball;
    const char* floor;
    bool trigger;
    bool meets;
  };
  // The expected misses are the two ignored pairs. The expected hits are pairs that would be
  // confused with them if only 16 bits counted: "Ball" on "Ground" is 1 and 30, which looks like
  // 17 and 30 modulo 16.
  const Case cases[] = {
      {"Bullet", "Ground", false, false},  // 17 and 30: both past Box2D's 16 bits
      {"Ball", "Ground", false, true},     // 1 is 17 modulo 16
      {"Bullet", "Rim", false, true},      // 14 is 30 modulo 16
      {"Player", "Edge", false, false},    // 20 and 31
      {"Player", "Last", false, true},     // 15 is 31 modulo 16
      {"Bullet", "Ground", true, false},   // no trigger report either
      {"Ball", "Ground", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ball) + " on " + c.floor + (c.trigger ? " (trigger)" : ""));
    engine_.reset();
    engine();
    // The second pair is given floor first and the first one ball first, so the order within a
    // pair must not matter.
    DefineLayers({{"Bullet", "Ground"}, {"Edge", "Player"}});
    auto* floor = Floor(engine(), c.floor, c.trigger);
    auto* log = floor->AddComponent<ContactLog>();
    auto* ball = Ball(engine(), c.ball);
    Frames(90);
    // A ball that was stopped lies at about -0.5 and one that passed through is far below by now,
    // so the floor's centre at -1 separates the two.
    const bool resting = ball->transform().position().y > -1;
    // A trigger does not hold the ball up, so there the count of reports decides instead of the
    // height.
    EXPECT_EQ(c.trigger ? log->triggers > 0 : resting, c.meets) << ball->transform().position().y;
    EXPECT_EQ(log->collisions + log->triggers > 0, c.meets);
  }
}

// Box2D decides whether two shapes may collide when their contact is made and keeps that answer
// while they touch. A change to the matrix must therefore make it ask again, or the ball would
// stay on a floor it now ignores.
TEST_F(PhysicsLayersTest, AMatrixChangedWhileTouchingLetsTheBodyGo) {
  engine();
  DefineLayers({});
  Floor(engine(), "Ground", false);
  auto* ball = Ball(engine(), "Ball");
  Frames(60);
  ASSERT_GT(ball->transform().position().y, -1);
  sluice::Layers::IgnoreCollision(sluice::Layers::NameToLayer("Ball"), sluice::Layers::NameToLayer("Ground"));
  Frames(60);
  // The floor's underside is at -1.25, so below -2 the ball has left it altogether and has not
  // just sunk in a little.
  EXPECT_LT(ball->transform().position().y, -2);
}

TEST_F(PhysicsLayersTest, RayCastMasksSelectAnyOfThe32Layers) {
  engine();
  DefineLayers({});
  const std::pair<const char*, float> boxes[] = {{"Ball", 2}, {"Bullet", 4}, {"Edge", 6}, {"Last", 8}};
  // Each object bears its layer's name, so the names of the objects hit tell which layers the mask
  // let through.
  for (auto [layer, x] : boxes) {
    auto* o = engine().CreateObject(layer);
    o->layer = sluice::Layers::NameToLayer(layer);
    o->transform().localPosition = {x, 0, 0};
    o->AddComponent<sluice::BoxCollider2D>()->Rebuild();
  }
  Frames(1);
  // Lists the hits of one ray along the x axis in the order RaycastAll returns them, which the
  // expectations below take to be nearest first.
  auto names = [&](uint32_t mask) {
    std::vector<std::string> found;
    for (auto& h : engine().physics().RaycastAll({0, 0}, {1, 0}, 20, mask)) found.push_back(h.collider->gameObject().name);
    return found;
  };
  // "Edge" is layer 31, the highest bit of the mask, and two boxes the mask leaves out stand in
  // front of it. They must not end the ray.
  EXPECT_EQ(names(sluice::Layers::GetMask({"Edge"})), (std::vector<std::string>{"Edge"}));
  // The order follows distance and not the index: "Bullet" is layer 17 at x = 4, "Last" is layer
  // 15 at x = 8.
  EXPECT_EQ(names(sluice::Layers::GetMask({"Bullet", "Last"})), (std::vector<std::string>{"Bullet", "Last"}));
  // Everything but bit 1. "Bullet" on 17 shares that bit modulo 16 and must still be found.
  EXPECT_EQ(names(~sluice::Layers::GetMask({"Ball"})), (std::vector<std::string>{"Bullet", "Edge", "Last"}));
}

}  // namespace
