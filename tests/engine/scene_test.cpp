#include "engine/scene/content.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine_fixture.h"

namespace {

using SceneTest = EngineFixture;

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

TEST_F(SceneTest, TemplatesResolveReferencesMergeOverridesAndSkipBadContent) {
  registry_->Register<Lifecycle>("Lifecycle");
  WriteContent("Prefabs/Box", {{"name", "Box"},
                               {"components", {{{"type", "ShapeRenderer"}, {"color", "#FF0000"}, {"radius", 2}}}},
                               {"children", {{{"name", "Lid"}}}}});
  nlohmann::json level = {
      {"name", "Root"},
      {"children",
       {{{"template", "Prefabs/Box"}, {"name", "Red"}, {"position", {1, 2}},
         {"components", {{{"type", "ShapeRenderer"}, {"radius", 3}}, {{"type", "NoSuchThing"}}}}},
        {{"name", "Holder"},
         {"components", {{{"type", "Lifecycle"}}, {{"type", "CircleCollider2D"}, {"radius", "big"}, {"colour", 1}}}}}}}};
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
  auto* circle = sluice::FindByPath(root, "Holder")->GetComponent<sluice::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius, 0.5f);  // a bad value keeps the default
  int warnings = 0;
  for (const auto& line : sluice::RecentLogLines())
    warnings += line.find("NoSuchThing") != std::string::npos || line.find("'colour'") != std::string::npos ||
                line.find(".radius") != std::string::npos;
  EXPECT_EQ(warnings, 3);
}

TEST_F(SceneTest, LifecycleRunsInOrderAndDestroyIsDeferred) {
  Lifecycle::calls.clear();
  auto* o = engine().CreateObject("o");
  o->AddComponent<Lifecycle>();
  Frames(1);
  o->SetActive(false);
  o->SetActive(true);
  engine().Destroy(o);
  EXPECT_EQ(Lifecycle::calls.back(), "o.OnEnable");  // still alive until the frame ends
  Frames(1);
  EXPECT_EQ(Lifecycle::calls, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.OnDisable",
                                                         "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(SceneTest, ContentPathsStayInsideTheContentFolder) {
  WriteContent("Level/Level1", {{"name", "L"}});
  auto& content = engine().content();
  EXPECT_TRUE(content.Exists("Level/Level1"));
  for (const char* bad : {"../secret", "/etc/passwd", "Level/../../x", "Level\\Level1", ""})
    EXPECT_FALSE(content.Resolve(bad)) << bad;
}

}  // namespace

namespace {

TEST_F(SceneTest, TemplatesOfTheWrongShapeAreSkippedNotFatal) {
  const nlohmann::json garbage[] = {
      nlohmann::json::parse(R"({"name": 5, "active": "yes", "tag": [], "components": [7, {"type": 3}], "children": [1, "x"]})"),
      nlohmann::json::parse(R"({"template": 12, "position": "here", "scale": {}, "rotation": [1]})"),
      nlohmann::json::parse(R"({"children": [{"template": "Missing/Thing"}], "components": {"type": "Camera"}})"),
      nlohmann::json::parse(R"([1, 2, 3])"),
  };
  for (const auto& g : garbage) engine().Instantiate(g);
  Frames(2);
  SUCCEED();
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
  EXPECT_EQ(root->transform().childCount(), 2);
  sluice::GameObject* out = sluice::FindByPath(root, "Out");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->transform().localPosition, (sluice::Vec3{-2, 5, 0}));
  EXPECT_FLOAT_EQ(out->GetComponent<sluice::ShapeRenderer>()->radius, 2);
  EXPECT_EQ(out->components().size(), 1u);
  EXPECT_NE(sluice::FindByPath(root, "Extra"), nullptr);
}

}  // namespace
