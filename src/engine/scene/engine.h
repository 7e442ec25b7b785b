// The engine: owns every game object, runs the frame in a fixed order, loads scenes and content.
// Frame order: starts of new components, fixed physics steps (physics-step hooks, Box2D and liquid,
// contact callbacks), input and its routing to the UI, per-frame hooks, tweens, routines, late hooks, deferred destruction, scene loads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render/screen_fit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/input.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"

namespace sluice {

class Physics;
class Content;
class ComponentRegistry;
class TweenManager;
class Camera;
class Mixer;
class PointerRouter;
struct Prototype;
struct PendingRef;

// The answer to an asynchronous scene load; polled once a frame by whoever started it.
struct SceneLoad {
  std::string name;
  bool isDone = false;
};

class Engine {
 public:
  Engine(std::filesystem::path contentDir, std::shared_ptr<ComponentRegistry> registry);
  ~Engine();
  // The engine the game code runs in (the one constructed last and not yet destroyed).
  static Engine& Get();
  static bool Exists();

  // Runs one frame of `realDelta` seconds.
  void Frame(float realDelta);
  // Asks the program that runs the frames to stop after this one and shut down in order (a quit button).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Time time;
  Input input;
  Physics& physics() { return *physics_; }
  Content& content() { return *content_; }
  ComponentRegistry& registry() { return *registry_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return *tweens_; }
  // Sound: mixed by a device when one is attached, else at the end of every frame (Mixer::lastFrame).
  Mixer& mixer() { return *mixer_; }
  // Hands each press to the UI element it lands on, once a frame (see ui/pointer_router.h).
  PointerRouter& pointerRouter() { return *router_; }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds an object tree from a content template (a path like "Level/Level3" or parsed JSON); a path is
  // parsed and expanded once, later instances of it only build. Content
  // cannot ask for unbounded work: objects nested deeper than kMaxTemplateDepth levels (each template named
  // on the way counts as a level) and entries past kMaxExpandedEntries are skipped, and so is a template
  // named inside its own expansion; each with a log line.
  static constexpr int kMaxTemplateDepth = 64;
  static constexpr int kMaxExpandedEntries = 20000;
  GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr);
  GameObject* Instantiate(const char* templatePath, GameObject* parent = nullptr) {
    return Instantiate(std::string(templatePath), parent);
  }
  GameObject* Instantiate(const nlohmann::json& templ, GameObject* parent = nullptr,
                          const std::string& sourceName = "<json>");
  // Every instance is built from a prototype (scene/prototype.h): a template path's is compiled once and kept
  // with the content; its first instance reads the fields from the JSON, and every later one from the
  // prototype alone. A spawner that keeps the prototype builds without looking the path up either.
  std::shared_ptr<Prototype> PrototypeOf(const std::string& templatePath);
  std::shared_ptr<Prototype> Compile(const nlohmann::json& templ, const std::string& sourceName);
  GameObject* Build(Prototype& prototype, GameObject* parent = nullptr);
  // Destroys at the end of the frame, with its children.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  // Every live object in creation order (parents before children within one template).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (auto& o : objects_) {
      if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }
  GameObject* Find(std::string_view name) const;

  // Scenes: content/scenes/<name>.json. The current scene's objects are replaced, persistent ones kept.
  // The replacement happens at the end of the frame.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Loads at once from outside the engine (start-up, tools, tests between frames). Asked for while the engine
  // is calling hooks (a frame, an instantiation, a scene swap), it waits for the frame's end like
  // LoadSceneAsync, so no hook returns into a freed object. False when the scene does not exist.
  bool LoadScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }

  // The camera that maps the world to the screen (the first enabled camera tagged "MainCamera").
  Camera* mainCamera() const;
  // The pointer's position in world units through the main camera (the origin without a camera).
  Vec2 pointerWorld() const;
  // The output in pixels (window or headless surface), and the logical screen that fills it: the output's
  // aspect, always containing the 1080x1920 reference (render/screen_fit.h). Default 540x960, so 1080x1920.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenPixels() const { return screenPixels_; }
  // The covered edges of the screen as shares of its width and height (each clamped to 0..0.4; none by
  // default), and in logical pixels.
  void SetSafeArea(ScreenInsets shares);
  ScreenInsets safeAreaInsets() const;
  Vec2 logicalSize() const { return logicalSize_; }

  // Lifecycle bookkeeping used by GameObject/Component.
  void OnComponentAttached(Component* component);
  void QueueStart(Component* component);

 private:

  void RunStarts();
  void ForEachActiveComponent(void (Component::*hook)());
  void DestroyNow(GameObject* object);
  void FlushDestroyed();
  void ProcessSceneLoad();
  void ReplaceScene(const std::string& name);
  // Marks a stretch of engine work that may reach game hooks; while any is open, scene swaps wait.
  struct HookScope {
    explicit HookScope(Engine& e) : engine(e) { ++engine.hookDepth_; }
    ~HookScope() { --engine.hookDepth_; }
    Engine& engine;
  };

  std::shared_ptr<ComponentRegistry> registry_;
  std::unique_ptr<Mixer> mixer_;  // before the objects: their audio sources release buses as they go
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PointerRouter> router_;
  Vec2 screenPixels_{540, 960};
  Vec2 logicalSize_{1080, 1920};
  ScreenInsets safeArea_;  // shares of the screen
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<Ref<GameObject>> persistent_;
  // What the instances being built have made so far and the references they wait to resolve: used as stacks,
  // so a build inside a build (an Awake that spawns) shares them, and kept, so building allocates for neither.
  std::vector<GameObject*> building_;
  std::vector<Component*> buildingParts_;
  std::vector<PendingRef> pendingRefs_;
  std::shared_ptr<SceneLoad> pendingLoad_;
  std::string sceneName_;
  bool quitRequested_ = false;
  int hookDepth_ = 0;
  Engine* previous_ = nullptr;
};

}  // namespace sluice
