/*
 * Checks how objects come into being from JSON templates and scenes, how they live through their
 * hooks, and how they go. Content is written to files or given inline, instantiated through the
 * engine, and then inspected by path, by component and through the recent log lines. Bad content
 * is expected to cost only the faulty part: a warning is logged, defaults stay and the rest is
 * built. Scene changes and destruction wait for the end of a frame, so several tests look both
 * before and after Frames.
 */
#include <algorithm>

#include "engine/scene/content.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine_fixture.h"

namespace {

using SceneTest = EngineFixture;

// The list is static, so it outlives the objects and can still record OnDestroy. It is also shared
// by all tests in the process, so a test that compares it has to clear it first.
struct Lifecycle : sluice::Component {
  static inline std::vector<std::string> calls;
  void Awake() override { calls.push_back(gameObject().name + ".Awake"); }
  void OnEnable() override { calls.push_back(gameObject().name + ".OnEnable"); }
  void Start() override { calls.push_back(gameObject().name + ".Start"); }
  void OnDisable() override { calls.push_back(gameObject().name + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(gameObject().name + ".OnDestroy"); }
};

TEST_F(SceneTest, LoadKeepsThePersistentObjectAndReplacesTheRest) {
  WriteContent("scenes/A", {{"objects", {{{"name", "Keeper"}}, {{"name", "OnlyInA"}}}}});
  WriteContent("scenes/B", {{"objects", {{{"name", "OnlyInB"}}}}});
  ASSERT_TRUE(engine().LoadScene("A"));
  sluice::GameObject* keeper = engine().Find("Keeper");
  ASSERT_NE(keeper, nullptr);
  // Refs turn false once their object is gone, so they can be tested after the load, when a raw
  // pointer to OnlyInA would dangle.
  sluice::Ref<sluice::GameObject> keeperRef(keeper), aRef(engine().Find("OnlyInA"));
  engine().DontDestroyOnLoad(keeper);
  auto load = engine().LoadSceneAsync("B");
  EXPECT_FALSE(load->isDone);
  EXPECT_NE(engine().Find("OnlyInA"), nullptr);  // nothing changes before the frame ends
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine().sceneName(), "B");
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(aRef);
  EXPECT_NE(engine().Find("OnlyInB"), nullptr);
}

// Reads its target from a {"ref": path} object, which lets the tests see which object a path was
// resolved to.
struct Link : sluice::Component {
  sluice::Ref<sluice::GameObject> target;
  void Deserialize(sluice::FieldReader& r) override { r.Field("target", target); }
};

TEST_F(SceneTest, TemplatesResolveReferencesMergeOverridesAndSkipBadContent) {
  registry_->Register<Lifecycle>("Lifecycle");
  registry_->Register<Link>("Link");
  // The warnings are counted at the end, so lines left from earlier work must not be among them.
  sluice::ClearRecentLogLines();
  // The prefab's own reference names its own child; the level's reference names the prefab instance.
  WriteContent("Prefabs/Box", {{"name", "Box"},
                               {"components", {{{"type", "ShapeRenderer"}, {"color", "#FF0000"}, {"radius", 2}},
                                               {{"type", "Link"}, {"target", {{"ref", "Lid"}}}}}},
                               {"children", {{{"name", "Lid"}}}}});
  // Red merges with the prefab's renderer by type: radius 3 replaces 2 while the red colour stays.
  // The level also holds four faults: an unknown component type, a radius that is text, an unknown
  // field 'colour' and a reference to a child that does not exist.
  nlohmann::json level = {
      {"name", "Root"},
      {"children",
       {{{"template", "Prefabs/Box"}, {"name", "Red"}, {"position", {1, 2}},
         {"components", {{{"type", "ShapeRenderer"}, {"radius", 3}}, {{"type", "NoSuchThing"}}}}},
        {{"name", "Holder"},
         {"components", {{{"type", "Lifecycle"}}, {{"type", "CircleCollider2D"}, {"radius", "big"}, {"colour", 1}},
                         {{"type", "Link"}, {"target", {{"ref", "Red"}}}}}}},
        {{"name", "Dangling"}, {"components", {{{"type", "Link"}, {"target", {{"ref", "Red/NoSuchChild"}}}}}}}}}};
  sluice::GameObject* root = engine().Instantiate(level);
  ASSERT_NE(root, nullptr);
  sluice::GameObject* red = sluice::FindByPath(root, "Red");
  ASSERT_NE(red, nullptr);
  auto* shape = red->GetComponent<sluice::ShapeRenderer>();
  ASSERT_NE(shape, nullptr);
  EXPECT_FLOAT_EQ(shape->radius, 3);                           // the override wins
  EXPECT_EQ(shape->color, (sluice::Color{1, 0, 0, 1}));        // the template's value stays
  EXPECT_NE(sluice::FindByPath(root, "Red/Lid"), nullptr);     // children come along
  EXPECT_FLOAT_EQ(red->transform().position().x, 1);
  ASSERT_NE(red->GetComponent<Link>(), nullptr);
  // The instance is called Red, not Box, and its link still finds the Lid beneath it, so the
  // prefab's reference does not depend on the name the prefab was given.
  EXPECT_EQ(red->GetComponent<Link>()->target.Get(), sluice::FindByPath(root, "Red/Lid"));
  sluice::GameObject* holder = sluice::FindByPath(root, "Holder");
  ASSERT_NE(holder->GetComponent<Link>(), nullptr);
  EXPECT_EQ(holder->GetComponent<Link>()->target.Get(), red);
  // A reference that cannot be resolved leaves the target null, and the component itself is still
  // created.
  EXPECT_EQ(sluice::FindByPath(root, "Dangling")->GetComponent<Link>()->target.Get(), nullptr);
  auto* circle = holder->GetComponent<sluice::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius, 0.5f);  // a bad value keeps the default
  // Counts lines, not matches, so each of the four faults must be reported exactly once: a
  // repeated warning would give 5 and a missing one 3.
  int warnings = 0;
  for (const auto& line : sluice::RecentLogLines())
    warnings += line.find("NoSuchThing") != std::string::npos || line.find("'colour'") != std::string::npos ||
                line.find(".radius") != std::string::npos ||
                line.find("no object at 'Red/NoSuchChild'") != std::string::npos;
  EXPECT_EQ(warnings, 4);
}

TEST_F(SceneTest, LifecycleRunsInOrderAndDestroyIsDeferred) {
  Lifecycle::calls.clear();
  auto* o = engine().CreateObject("o");
  o->AddComponent<Lifecycle>();
  Frames(1);
  // Switching off and on adds one OnDisable and one OnEnable, but no second Awake or Start.
  o->SetActive(false);
  o->SetActive(true);
  // Only marks the object here. The next frame adds the final OnDisable and OnDestroy, in that
  // order.
  engine().Destroy(o);
  EXPECT_EQ(Lifecycle::calls.back(), "o.OnEnable");  // still alive until the frame ends
  Frames(1);
  EXPECT_EQ(Lifecycle::calls, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.OnDisable",
                                                         "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(SceneTest, ContentPathsStayInsideTheContentFolder) {
  WriteContent("Level/Level1", {{"name", "L"}});
  auto& content = engine().content();
  // Shows that an ordinary path is accepted, so the refusals below are not just a resolver that
  // refuses everything. The backslash form is refused although the same file exists under a
  // forward slash.
  EXPECT_TRUE(content.Exists("Level/Level1"));
  for (const char* bad : {"../secret", "/etc/passwd", "Level/../../x", "Level\\Level1", ""})
    EXPECT_FALSE(content.Resolve(bad)) << bad;
}

}  // namespace

namespace {

TEST_F(SceneTest, TemplatesOfTheWrongShapeAreSkippedNotFatal) {
  struct Case {
    const char* json;
    bool made;     // an object comes out, its bad values left at their defaults
    int children;  // children that survive
    // Each fragment must occur in at least one log line. Further lines are allowed.
    std::vector<std::string> logged;
  };
  // The first case keeps no children, because 1 and "x" are not objects. The third keeps one: its
  // child is an object whose template is missing, so it is still made, just empty. Only the array
  // at the top level yields no object at all.
  const Case cases[] = {
      {R"({"name": 5, "active": "yes", "tag": [], "components": [7, {"type": 3}], "children": [1, "x"]})", true, 0,
       {"unknown component type ''", "a child that is not an object", "'name', 'tag', 'active' of the wrong kind"}},
      {R"({"template": 12, "position": "here", "scale": {}, "rotation": [1]})", true, 0,
       {"'template' must be a path", "'position', 'rotation', 'scale' of the wrong kind"}},
      {R"({"children": [{"template": "Missing/Thing"}], "components": {"type": "Camera"}})", true, 1,
       {"'components' must be a list", "'Missing/Thing' not found"}},
      {R"([1, 2, 3])", false, 0, {"a template must be a JSON object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    sluice::ClearRecentLogLines();
    sluice::GameObject* o = nullptr;
    // The pointer is declared outside the macro so that the result stays usable after the check
    // for exceptions.
    ASSERT_NO_THROW(o = engine().Instantiate(nlohmann::json::parse(c.json)));
    ASSERT_EQ(o != nullptr, c.made);
    if (o) {
      // The same defaults apply to every case that makes an object, since none of them supplies a
      // usable name, tag, position or scale.
      EXPECT_EQ(o->name, "GameObject");
      EXPECT_EQ(o->tag, "Untagged");
      EXPECT_TRUE(o->activeSelf());
      EXPECT_EQ(o->transform().localPosition, (sluice::Vec3{0, 0, 0}));
      EXPECT_EQ(o->transform().localScale, (sluice::Vec3{1, 1, 1}));
      EXPECT_TRUE(o->components().empty());
      EXPECT_EQ(o->transform().childCount(), c.children);
    }
    const auto& log = sluice::RecentLogLines();
    for (const std::string& fragment : c.logged)
      EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                              [&](const std::string& line) { return line.find(fragment) != std::string::npos; }))
          << "no log line with: " << fragment;
  }
  // Running on and then building a good object shows that the broken templates left the engine in
  // working order.
  Frames(2);
  sluice::GameObject* after = engine().Instantiate(nlohmann::json{{"name", "After"}});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(engine().Find("After"), after);
}

}  // namespace

namespace {

TEST_F(SceneTest, AnInstanceOverridesATemplateChildByNameAndAddsTheRest) {
  WriteContent("Prefabs/Hole", {{"name", "Hole"},
                                {"children", {{{"name", "Out"}, {"position", {3, 0}},
                                               {"components", {{{"type", "ShapeRenderer"}, {"radius", 1}}}}}}}});
  sluice::GameObject* root = engine().Instantiate(nlohmann::json{
      {"template", "Prefabs/Hole"},
      {"children", {{{"name", "Out"}, {"position", {-2, 5}}, {"components", {{{"type", "ShapeRenderer"}, {"radius", 2}}}}},
                    {{"name", "Extra"}}}}});
  ASSERT_NE(root, nullptr);
  // Out is matched by name and merged, and Extra has no match and is appended, which gives 2.
  // Appending both would give 3.
  EXPECT_EQ(root->transform().childCount(), 2);
  sluice::GameObject* out = sluice::FindByPath(root, "Out");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->transform().localPosition, (sluice::Vec3{-2, 5, 0}));
  EXPECT_FLOAT_EQ(out->GetComponent<sluice::ShapeRenderer>()->radius, 2);
  // The same merging holds for components: the second ShapeRenderer changes the template's radius
  // from 1 to 2 instead of adding another renderer.
  EXPECT_EQ(out->components().size(), 1u);
  EXPECT_NE(sluice::FindByPath(root, "Extra"), nullptr);
}

}  // namespace
