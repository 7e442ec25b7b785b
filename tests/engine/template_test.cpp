// Templates instantiated at run time: references across the parent, content of the wrong shape, and the
// limits on the work content can ask for.
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include <tuple>

#include "engine/scene/content.h"
#include "engine/scene/prototype.h"
#include "engine_fixture.h"

namespace {

using TemplateTest = EngineFixture;

// Both references are read the same way, so any difference in where they land comes from the
// lookup alone.
struct Aim : sluice::Component {
  sluice::Ref<sluice::GameObject> target, tip;
  void Deserialize(sluice::FieldReader& r) override {
    r.Field("target", target);
    r.Field("tip", tip);
  }
};

TEST_F(TemplateTest, AnInstanceUnderAParentResolvesFromItsOwnRootThenOutward) {
  registry_->Register<Aim>("Aim");
  const nlohmann::json aimAtGoalAndTip = {{"type", "Aim"}, {"target", {{"ref", "Goal"}}}, {"tip", {{"ref", "Tip"}}}};
  // json::array spells out the one-element list, since braces around a lone json value can be
  // taken as a plain copy of it.
  WriteContent("Prefabs/Arrow", {{"name", "Arrow"},
                                 {"components", nlohmann::json::array({aimAtGoalAndTip})},
                                 {"children", {{{"name", "Tip"}}}}});
  sluice::GameObject* level = engine().CreateObject("Level");
  // Only the level has a Goal, so the arrow's reference must go outward past its own root to find
  // it.
  sluice::GameObject* goal = engine().CreateObject("Goal", level);
  engine().CreateObject("Tip", level);  // the instance's own Tip wins over the level's
  sluice::GameObject* arrow = engine().Instantiate("Prefabs/Arrow", level);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(&arrow->transform().parent()->gameObject(), level);
  auto* aim = arrow->GetComponent<Aim>();
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(aim->target.Get(), goal);
  // The path is looked up from the arrow, so this is the arrow's child and not the Tip made
  // directly under the level.
  EXPECT_EQ(aim->tip.Get(), sluice::FindByPath(arrow, "Tip"));
}

}  // namespace

namespace {

TEST_F(TemplateTest, TemplatesOfTheWrongShapeInstantiateWithoutThrowing) {
  struct Case {
    const char* what;
    nlohmann::json templ;  // written as Prefabs/Case; null for an instance of no template
    nlohmann::json instance;
    size_t components, children;  // what the instance root ends up with
    std::vector<float> circleRadii = {};
  };
  // A list of the wrong shape counts as absent, and the other side's list still applies. In the
  // row with several types the instance's ShapeRenderer merges into the template's, giving 4
  // components rather than 5, while both circles stay, in order. Where entries are not objects, 3
  // and "junk" are dropped and the two Lid entries merge into one child.
  const Case cases[] = {
      {"template components not a list", {{"components", {{"type", "Camera"}}}},
       {{"components", {{{"type", "ShapeRenderer"}}}}}, 1, 0},
      {"template children not a list", {{"children", "Lid"}}, {{"children", {{{"name", "Extra"}}}}}, 0, 1},
      {"instance components not a list", {{"components", {{{"type", "ShapeRenderer"}}}}},
       {{"components", {{"type", "CircleCollider2D"}}}}, 1, 0},
      {"instance children not a list", {{"children", {{{"name", "Lid"}}}}}, {{"children", "Lid"}}, 0, 1},
      {"several types the template lacks", {{"components", {{{"type", "ShapeRenderer"}}}}},
       {{"components", {{{"type", "CircleCollider2D"}, {"radius", 1}}, {{"type", "BoxCollider2D"}},
                        {{"type", "CircleCollider2D"}, {"radius", 2}}, {{"type", "ShapeRenderer"}, {"radius", 3}}}}},
       4, 0, {1, 2}},
      {"template components that are not objects", {{"components", {7, "x", {{"type", "ShapeRenderer"}}}}},
       {{"components", {{{"type", ""}}, {{"type", "ShapeRenderer"}}}}}, 1, 0},
      {"template children that are not objects", {{"children", {3, {{"name", "Lid"}}}}},
       {{"children", {{{"name", "Lid"}, {"position", {1, 2}}}, "junk"}}}, 0, 1},
      {"no template, neither list a list", nullptr, {{"components", 7}, {"children", {{"a", 1}}}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row rewrites the same Prefabs/Case path, so an engine kept from the row before could
    // serve that row's cached template.
    engine_.reset();
    nlohmann::json instance = c.instance;
    // A null template leaves the instance without a "template" key, so it is built from its own
    // fields alone.
    if (!c.templ.is_null()) {
      nlohmann::json templ = c.templ;
      templ["name"] = "Case";
      WriteContent("Prefabs/Case", templ);
      instance["template"] = "Prefabs/Case";
    }
    sluice::GameObject* root = nullptr;
    EXPECT_NO_THROW(root = engine().Instantiate(instance));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->components().size(), c.components);
    EXPECT_EQ(static_cast<size_t>(root->transform().childCount()), c.children);
    std::vector<float> radii;
    // Only circles are collected, so the radius of 3 given to a ShapeRenderer does not appear, and
    // the order follows the component list.
    for (auto& component : root->components())
      if (auto* circle = dynamic_cast<sluice::CircleCollider2D*>(component.get())) radii.push_back(circle->radius);
    EXPECT_EQ(radii, c.circleRadii);
    // Building without an exception is not enough; the objects must also get through ordinary
    // frames.
    Frames(2);
  }
}

}  // namespace

namespace {

// Children nested `levels` deep, as text (a serialiser would recurse as deep as the nesting).
std::string NestedChildren(int levels) {
  // All the openings come first, then as many closings. One level gives a Level holding Bottom, so
  // the text describes levels + 1 objects.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "Level", "children": [)";
  text += R"({"name": "Bottom"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

struct TreeSize {
  size_t objects = 0;
  int depth = 0;  // levels below the root
};
// Walks the tree with its own stack, so a deep tree cannot exhaust the call stack. The root counts
// as one object at depth 0. It must not be null, which is why the test asserts that before
// calling.
TreeSize Measure(sluice::GameObject* root) {
  TreeSize size;
  std::vector<std::pair<sluice::Transform*, int>> open{{&root->transform(), 0}};
  while (!open.empty()) {
    // This copies the entry, which has to happen before pop_back destroys it and push_back
    // possibly moves the storage.
    auto [t, depth] = open.back();
    open.pop_back();
    ++size.objects;
    size.depth = std::max(size.depth, depth);
    for (sluice::Transform* child : t->children()) open.push_back({child, depth + 1});
  }
  return size;
}

TEST_F(TemplateTest, ContentCannotAskForUnboundedWork) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // resource path → JSON text
    const char* instantiated;
    const char* logged;
    size_t maxObjects;
    int maxDepth;
  };
  // Returns a template whose five children each name the given template. The comma is put before
  // each child but the first, to keep the JSON valid.
  auto fanOut = [](const std::string& child) {
    std::string children;
    for (int i = 0; i < 5; ++i) children += std::string(i ? ", " : "") + R"({"template": ")" + child + R"("})";
    return R"({"name": "Fan", "children": [)" + children + "]}";
  };
  // F0 to F7 each hold five of the next and F8 is a leaf. Expanded in full that is 1 + 5 + 25 +
  // ... + 5^8 = 488,281 objects from nine small files, so the cap has to act on the expanded size,
  // not on the size of the files.
  std::map<std::string, std::string> fanFiles;
  for (int level = 0; level < 9; ++level)
    fanFiles["Fan/F" + std::to_string(level)] =
        level == 8 ? R"({"name": "Leaf"})" : fanOut("Fan/F" + std::to_string(level + 1));
  const int maxDepth = sluice::Engine::kMaxTemplateDepth;
  // The object and depth figures are upper bounds. A chain with one child per level has at most
  // maxDepth + 1 objects, counting the root. For the slab, the root, its Level and that level's
  // five slabs make 1 + 1 + 5 = 7 at depth 2, where the slabs are not expanded again.
  const Case cases[] = {
      {"children nested 3,000 deep", {{"Deep", NestedChildren(3000)}}, "Deep", "template nesting too deep",
       static_cast<size_t>(maxDepth) + 1, maxDepth},
      {"children nested 100 deep", {{"Deep", NestedChildren(100)}}, "Deep", "template nesting too deep",
       static_cast<size_t>(maxDepth) + 1, maxDepth},
      {"a slab that holds a level that holds five slabs",
       {{"Slab", R"({"name": "Slab", "children": [{"template": "Level"}]})"},
        {"Level", fanOut("Slab")}},
       "Slab", "template 'Slab' instantiates itself (Slab -> Level -> Slab)", 7, 2},
      {"a template that names itself", {{"Self", R"({"name": "Self", "template": "Self"})"}}, "Self",
       "instantiates itself", 1, 0},
      {"five of five of five ... nine levels down", fanFiles, "Fan/F0", "template expansion too large",
       sluice::Engine::kMaxExpandedEntries, maxDepth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two rows use the path "Deep" with different text, so nothing cached may carry over.
    engine_.reset();
    for (const auto& [path, text] : c.files) {
      std::filesystem::create_directories((content_ / path).parent_path());
      // The text is written as it stands, so the deep case never passes through a JSON serialiser.
      // The temporary stream closes at the end of the statement, so the file is complete before
      // the engine reads it.
      std::ofstream(content_ / (path + ".json")) << text;
    }
    // Rows can expect the same message, so a line left from the row before would satisfy this one
    // wrongly.
    sluice::ClearRecentLogLines();
    sluice::GameObject* root = engine().Instantiate(c.instantiated);
    ASSERT_NE(root, nullptr);
    const TreeSize size = Measure(root);
    EXPECT_LE(size.objects, c.maxObjects);
    EXPECT_LE(size.depth, c.maxDepth);
    EXPECT_GT(size.objects, 0u);
    bool logged = false;
    for (const auto& line : sluice::RecentLogLines()) logged = logged || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged);
    Frames(2);
  }
}

}  // namespace

namespace {

// The Bullet's Speed names a tip and the Trail's does not, so one type serves both the value
// checks and the reference check.
struct Speed : sluice::Component {
  float value = 0;
  sluice::Ref<sluice::GameObject> tip;
  void Deserialize(sluice::FieldReader& r) override {
    r.Field("value", value);
    r.Field("tip", tip);
  }
};

TEST_F(TemplateTest, ATemplateIsExpandedOnceAndItsInstancesStayIndependent) {
  registry_->Register<Speed>("Speed");
  WriteContent("Prefabs/Trail", {{"name", "Trail"}, {"components", {{{"type", "Speed"}, {"value", 1}}}}});
  // The child entry names the Trail template and overrides its value, so an expanded Bullet holds
  // 9 on its root and 3 on its Trail, never the 1 written in the Trail file.
  WriteContent("Prefabs/Bullet",
               {{"name", "Bullet"},
                {"scale", 2},
                {"components", {{{"type", "Speed"}, {"value", 9}, {"tip", {{"ref", "Trail"}}}}}},
                {"children", {{{"template", "Prefabs/Trail"}, {"components", {{{"type", "Speed"}, {"value", 3}}}}}}}});
  sluice::GameObject* pool = engine().CreateObject("Pool");
  sluice::GameObject* first = engine().Instantiate("Prefabs/Bullet", pool);
  ASSERT_NE(first, nullptr);
  // This is a copy, so the comparisons further down measure against the counts as they were after
  // the first instance.
  const sluice::Content::Counts afterFirst = engine().content().counts();
  EXPECT_EQ(afterFirst.filesParsed, 2);  // the bullet and the trail it names
  EXPECT_EQ(afterFirst.assetsBuilt, 1);  // the bullet expanded, trail and override merged in

  // The first instance changes as play goes on; later ones are built from the template as written.
  first->GetComponent<Speed>()->value = -1;
  first->transform().localScale = {5, 5, 5};
  sluice::GameObject* firstTrail = sluice::FindByPath(first, "Trail");
  ASSERT_NE(firstTrail, nullptr);
  firstTrail->name = "Renamed";
  // One instance goes under a parent and one stands alone, and neither may cause another parse or
  // build: where an instance is placed is no part of what is cached.
  sluice::GameObject* second = engine().Instantiate("Prefabs/Bullet", pool);
  sluice::GameObject* third = engine().Instantiate("Prefabs/Bullet");
  EXPECT_EQ(engine().content().counts().filesParsed, afterFirst.filesParsed);
  EXPECT_EQ(engine().content().counts().assetsBuilt, afterFirst.assetsBuilt);

  for (sluice::GameObject* instance : {second, third}) {
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, first);
    EXPECT_EQ(instance->GetComponent<Speed>()->value, 9);
    EXPECT_EQ(instance->transform().localScale.x, 2);
    // Finding the child by its written name also shows that renaming the first instance's trail
    // did not reach the template.
    sluice::GameObject* trail = sluice::FindByPath(instance, "Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->GetComponent<Speed>()->value, 3);  // the override, merged into the named template
    EXPECT_EQ(instance->GetComponent<Speed>()->tip.Get(), trail);  // its own child, not the first's
  }
  EXPECT_EQ(first->GetComponent<Speed>()->value, -1);
  // The reference holds the object and not its name, so it survives the rename.
  EXPECT_EQ(first->GetComponent<Speed>()->tip.Get(), firstTrail);
  EXPECT_EQ(&second->transform().parent()->gameObject(), pool);
  EXPECT_EQ(third->transform().parent(), nullptr);
  Frames(2);
}

}  // namespace

namespace {

// Deserialize lists the names in this same order, with "Wild" third in both; keep the two in step.
enum class Mood { Calm, Busy, Wild };

// One field of every kind a component reads.
struct Everything : sluice::Component {
  float f = 0;
  double d = 0;
  int i = 0;
  bool b = false;
  std::string text;
  sluice::Vec2 v2;
  sluice::Vec3 v3;
  sluice::Color color;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<sluice::Ref<sluice::GameObject>> marks;
  nlohmann::json raw;
  sluice::Ref<sluice::GameObject> tip;
  // Kept so that the answer given by Has can be compared between the instances, along with the
  // values.
  bool hasRaw = false;
  int badSeen = 0;
  void Deserialize(sluice::FieldReader& r) override {
    r.Field("f", f);
    r.Field("d", d);
    r.Field("i", i);
    r.Field("b", b);
    r.Field("text", text);
    r.Field("v2", v2);
    r.Field("v3", v3);
    r.Field("color", color);
    r.Field("mood", mood, {"Calm", "Busy", "Wild"});
    r.Field("numbers", numbers);
    r.Field("marks", marks);
    hasRaw = r.Has("raw");
    // Whether this field is asked for depends on Has, so a later instance must get the same answer
    // after the expanded content is gone, or it would take the other branch.
    if (hasRaw) r.Field("raw", raw);
    r.Field("tip", tip);
    // Taken last, so it covers the reads above it.
    badSeen = r.badCount();
  }
};

// Counts matching lines, each adding 0 or 1 however often the text occurs in it.
size_t LinesWith(const std::string& part) {
  size_t n = 0;
  for (const std::string& line : sluice::RecentLogLines()) n += line.find(part) != std::string::npos;
  return n;
}

// A later instance is built from the prototype alone: the same values and logged faults as the first, its
// references into its own objects.
TEST_F(TemplateTest, LaterInstancesReadTheFirstOnesFieldsWithoutTheContent) {
  registry_->Register<Everything>("Everything");
  WriteContent("Prefabs/All", {{"name", "All"},
                               {"components", {{{"type", "Everything"},
                                                {"f", 1.5},
                                                {"d", 2.25},
                                                {"i", "seven"},  // bad: the default stays, with a log line
                                                {"b", 1},
                                                {"text", "a text longer than any short-string buffer"},
                                                {"v2", {1, 2}},
                                                {"v3", {1, 2, 3}},
                                                {"color", "#FF000080"},
                                                {"mood", "Wild"},
                                                {"numbers", {4, "x", 6}},  // the bad element is left out
                                                {"marks", {{{"ref", "Tip"}}, {{"ref", "Nowhere"}}}},
                                                {"raw", {{"deep", {1, 2}}}},
                                                {"tip", {{"ref", "Tip"}}},
                                                {"extra", 1}}}},
                               {"children", {{{"name", "Tip"}}}}});
  // Clearing here makes the size taken after the first instance that instance's own share, which
  // the second must then double exactly.
  sluice::ClearRecentLogLines();
  sluice::GameObject* first = engine().Instantiate("Prefabs/All");
  const size_t firstLines = sluice::RecentLogLines().size();
  const auto prototype = engine().PrototypeOf("Prefabs/All");
  ASSERT_TRUE(prototype);
  EXPECT_TRUE(prototype->recorded);
  EXPECT_EQ(prototype->source, nullptr);  // the expanded template is gone once read
  // Builds straight from the prototype, whose source is already null, so every value here has to
  // come from the recording.
  sluice::GameObject* second = engine().Build(*prototype);
  EXPECT_EQ(sluice::RecentLogLines().size(), 2 * firstLines);
  // Each fault is logged once per instance, hence two lines. The index in numbers[1] points at "x"
  // in the list as written, although the list that was read closes up to 4, 6.
  for (const char* fault : {"All.Everything.i:", "All.Everything.numbers[1].v:", "unknown field 'extra'",
                            "no object at 'Nowhere'"})
    EXPECT_EQ(LinesWith(fault), 2u) << fault;

  const Everything& a = *first->GetComponent<Everything>();
  const Everything& b = *second->GetComponent<Everything>();
  // The literal checks pin the second instance to the content; without them the comparison of a
  // and b would also pass if both were wrong in the same way.
  EXPECT_EQ(b.f, 1.5f);
  EXPECT_EQ(b.i, 0);
  EXPECT_EQ(b.mood, Mood::Wild);
  EXPECT_EQ(b.numbers, (std::vector<int>{4, 6}));
  EXPECT_EQ(b.raw, (nlohmann::json{{"deep", {1, 2}}}));
  // The references are left out because they must differ: each instance points at its own Tip.
  // They are checked in the loop below.
  EXPECT_EQ(std::tie(a.f, a.d, a.i, a.b, a.text, a.v2, a.v3, a.color, a.mood, a.numbers, a.raw, a.hasRaw, a.badSeen),
            std::tie(b.f, b.d, b.i, b.b, b.text, b.v2, b.v3, b.color, b.mood, b.numbers, b.raw, b.hasRaw, b.badSeen));
  for (const auto& [instance, component] : {std::pair{first, &a}, std::pair{second, &b}}) {
    sluice::GameObject* tip = sluice::FindByPath(instance, "Tip");
    EXPECT_EQ(component->tip.Get(), tip);
    ASSERT_EQ(component->marks.size(), 2u);
    EXPECT_EQ(component->marks[0].Get(), tip);
    // An unresolved reference keeps its place as a null entry, so marks stays at size 2, whereas a
    // bad number is dropped from its list.
    EXPECT_EQ(component->marks[1].Get(), nullptr);
  }
}

// A component must ask for its fields from what it reads alone; one that asks otherwise the second time gets
// its defaults and a log line, never another field's value.
struct Fickle : sluice::Component {
  // Shared by all instances, so the first read asks for "a" and then "b", and the next asks for
  // "b" alone.
  inline static int built = 0;
  int first = -1, second = -1;
  void Deserialize(sluice::FieldReader& r) override {
    if (built++ == 0) r.Field("a", first);
    r.Field("b", second);
  }
};

TEST_F(TemplateTest, AComponentThatAsksOtherwiseTheSecondTimeKeepsItsDefaults) {
  registry_->Register<Fickle>("Fickle");
  WriteContent("Prefabs/Fickle", {{"name", "Fickle"}, {"components", {{{"type", "Fickle"}, {"a", 1}, {"b", 2}}}}});
  // This instance makes the recording, with "a" first and "b" after it.
  engine().Instantiate("Prefabs/Fickle");
  sluice::ClearRecentLogLines();
  sluice::GameObject* again = engine().Instantiate("Prefabs/Fickle");
  ASSERT_NE(again, nullptr);
  // The second instance asks for "b" where "a" was recorded. A 1 here would mean it had been
  // handed the value of "a"; the default of -1 shows that the mismatch was noticed.
  EXPECT_EQ(again->GetComponent<Fickle>()->second, -1);
  EXPECT_EQ(LinesWith("asked for otherwise"), 1u);
}

}  // namespace
