// Scene loads and object churn asked for from inside a frame: nothing is freed while hooks still run.
#include "engine/anim/tween.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace {

using SceneLoadTest = EngineFixture;

// Where a component asks for the next scene.
enum class Moment { Awake, Start, FixedUpdate, Update, LateUpdate, Routine, Tween, Trigger, Tap };
constexpr std::initializer_list<const char*> kMoments = {"Awake",   "Start", "FixedUpdate", "Update", "LateUpdate",
                                                         "Routine", "Tween", "Trigger",     "Tap"};

// Asks for scene "B" once, at its moment, then keeps using itself, as game code after a call would.
struct SceneSwitcher : sluice::Component {
  static inline std::vector<std::string> scenesWhenAsked;
  Moment when = Moment::Update;
  bool sync = true;
  int asks = 0;

  void Deserialize(sluice::FieldReader& r) override {
    r.Field("when", when, kMoments);
    r.Field("sync", sync);
  }
  void Awake() override {
    if (when == Moment::Awake) Ask();  // while its own scene is being built
    if (when == Moment::Trigger) {
      auto* sensor = gameObject().AddComponent<sluice::BoxCollider2D>();
      sensor->size = {4, 1};
      sensor->isTrigger = true;
      sensor->Rebuild();
      auto* ball = engine().CreateObject("Ball");
      ball->transform().localPosition = {0, 1, 0};
      ball->AddComponent<sluice::Rigidbody2D>();
      ball->AddComponent<sluice::CircleCollider2D>()->radius = 0.2f;
    } else if (when == Moment::Tap) {
      auto* button = gameObject().AddComponent<sluice::UIButton>();
      button->AddListener([this] { Ask(); });
      transform().localPosition = {540, 960, 0};
    }
  }
  void Start() override {
    if (when == Moment::Start) Ask();
    if (when == Moment::Routine) StartCoroutine(AskAfterAFrame());
    if (when == Moment::Tween)
      engine().tweens().To([] { return 0.0f; }, [](float) {}, 1.0f, 0.05f).OnComplete([this] { Ask(); });
  }
  void FixedUpdate() override {
    if (when == Moment::FixedUpdate) Ask();
  }
  void Update() override {
    if (when == Moment::Update) Ask();
  }
  void LateUpdate() override {
    if (when == Moment::LateUpdate) Ask();
  }
  void OnTriggerEnter2D(sluice::Collider2D&) override {
    if (when == Moment::Trigger) Ask();
  }
  sluice::Routine AskAfterAFrame() {
    co_await sluice::NextFrame{};
    Ask();
  }
  void Ask() {
    if (asks++ > 0) return;
    if (sync) EXPECT_TRUE(engine().LoadScene("B"));
    else engine().LoadSceneAsync("B");
    scenesWhenAsked.push_back(engine().sceneName() + (gameObject().isDestroying() ? " (destroying)" : ""));
  }
};

// Busy scenery, so a walk over the objects has plenty left to visit after the switcher.
struct Ticker : sluice::Component {
  int updates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
};

TEST_F(SceneLoadTest, ASceneAskedForInsideAFrameReplacesTheOldOneAtThatFramesEnd) {
  for (const char* moment : kMoments) {
    for (const bool sync : {true, false}) {
      SCOPED_TRACE(std::string(moment) + (sync ? " LoadScene" : " LoadSceneAsync"));
      engine_.reset();
      registry_->Register<SceneSwitcher>("SceneSwitcher");
      registry_->Register<Ticker>("Ticker");
      nlohmann::json objects = nlohmann::json::array();
      objects.push_back({{"name", "Switcher"},
                         {"components", {{{"type", "SceneSwitcher"}, {"when", moment}, {"sync", sync}}}}});
      for (int i = 0; i < 60; ++i)
        objects.push_back({{"name", "Scenery" + std::to_string(i)},
                           {"components", {{{"type", "Ticker"}}}},
                           {"children", {{{"name", "Leaf"}, {"components", {{{"type", "Ticker"}}}}}}}});
      WriteContent("scenes/A", {{"objects", objects}});
      WriteContent("scenes/B", {{"objects", {{{"name", "OnlyInB"}}}}});
      SceneSwitcher::scenesWhenAsked.clear();
      ASSERT_TRUE(engine().LoadScene("A"));
      sluice::Ref<sluice::GameObject> switcher(engine().Find("Switcher"));
      if (std::string(moment) == "Tap") {
        engine().input.QueuePointerDown({540, 960});
        engine().input.QueuePointerUp({540, 960});
      }
      for (int frame = 0; frame < 30 && (frame == 0 || SceneSwitcher::scenesWhenAsked.empty()); ++frame) Frames(1);
      EXPECT_EQ(SceneSwitcher::scenesWhenAsked, std::vector<std::string>{"A"});  // nothing changes mid-frame
      EXPECT_EQ(engine().sceneName(), "B");                                    // ... and all of it at its end
      EXPECT_FALSE(switcher);
      EXPECT_NE(engine().Find("OnlyInB"), nullptr);
      EXPECT_EQ(engine().Find("Scenery0"), nullptr);
      Frames(2);
      EXPECT_EQ(engine().sceneName(), "B");
    }
  }
}

// Leaves a tombstone and a last component behind when it goes.
struct Mourner : sluice::Component {
  static inline int lastWords = 0;
  static inline sluice::Ref<Ticker> lastComponent;
  void OnDestroy() override {
    lastComponent.Reset(gameObject().AddComponent<Ticker>());
    engine().CreateObject("Tombstone");
  }
  // Destroys its own object, then keeps talking for as long as it is allowed to.
  sluice::Routine Vanish() {
    engine().Destroy(&gameObject());
    for (;;) {
      ++lastWords;
      co_await sluice::NextFrame{};
    }
  }
};

struct Starts : sluice::Component {
  static inline int count = 0;
  void Start() override { ++count; }
};

// In its first Update: makes many objects, grows its own component list, and sets one object to vanish.
struct Churner : sluice::Component {
  std::vector<sluice::Ref<sluice::GameObject>> made;
  void Update() override {
    if (!made.empty()) return;
    for (int i = 0; i < 200; ++i) made.emplace_back(engine().Instantiate("Prefabs/Mourned"));
    for (int i = 0; i < 4; ++i) gameObject().AddComponent<Starts>();
    made.front()->GetComponent<Mourner>()->StartCoroutine(made.front()->GetComponent<Mourner>()->Vanish());
  }
};

TEST_F(SceneLoadTest, ObjectsMadeAndDestroyedByHooksAreNeverTouchedOnceFreed) {
  registry_->Register<Mourner>("Mourner");
  WriteContent("Prefabs/Mourned", {{"name", "Mourned"}, {"components", {{{"type", "Mourner"}}}}});
  Mourner::lastWords = 0;
  Starts::count = 0;
  auto* churner = engine().CreateObject("Churner")->AddComponent<Churner>();
  Frames(1);
  ASSERT_EQ(churner->made.size(), 200u);
  EXPECT_FALSE(churner->made.front());  // the routine's own object went at the frame's end
  EXPECT_TRUE(churner->made.back());
  EXPECT_NE(engine().Find("Tombstone"), nullptr);
  EXPECT_FALSE(Mourner::lastComponent);  // added while its object went, so it went too
  EXPECT_EQ(Starts::count, 0);  // components added during a hook start in the next frame
  const int wordsBeforeTheEnd = Mourner::lastWords;
  Frames(2);
  EXPECT_EQ(Mourner::lastWords, wordsBeforeTheEnd);  // its routine stopped with it
  EXPECT_EQ(Starts::count, 4);
  EXPECT_EQ(engine().routines().Count(), 0u);
  engine_.reset();  // tearing down 199 mourners that each make an object while the engine goes
}

}  // namespace
