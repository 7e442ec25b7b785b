#include "engine/scene/engine.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/anim/tween.h"
#include "engine/audio/mixer.h"
#include "engine/base/frame_profile.h"
#include "engine/base/log.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen_fit.h"
#include "engine/scene/content.h"
#include "engine/scene/field_record.h"
#include "engine/scene/prototype.h"
#include "engine/scene/registry.h"
#include "engine/ui/pointer_router.h"

namespace sluice {
namespace {
Engine* current = nullptr;

// Content values read without trusting their types: a wrong type gives the fallback.
std::string TextOr(const nlohmann::json& node, const char* key, std::string fallback) {
  if (!node.is_object()) return fallback;
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}
bool FlagOr(const nlohmann::json& node, const char* key, bool fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// One Instantiate's expansion. Templates may name templates that name more, so the work is bounded: the
// nesting depth, the number of entries expanded, and no template inside its own expansion.
struct Expansion {
  Content& content;
  std::vector<std::string> chain;  // the templates being expanded, outermost first
  int entries = 0;
  bool reportedTooDeep = false;
  bool reportedTooLarge = false;
};

const nlohmann::json kDropped(nlohmann::json::value_t::discarded);

nlohmann::json Expand(Expansion& x, const nlohmann::json& entry, int depth, const std::string& where,
                      const nlohmann::json* expandedBase = nullptr);

// Adds a child expanded; one the limits dropped is left out (the limit said so once already).
void AppendExpanded(Expansion& x, nlohmann::json& list, const nlohmann::json& child, int depth,
                    const std::string& where) {
  nlohmann::json expanded = Expand(x, child, depth, where);
  if (!expanded.is_discarded()) list.push_back(std::move(expanded));
}

// An instance's children: one named like a child of the template overrides it (merged like the instance
// itself, or replaced when it names a template of its own); any other is added. The template's own children
// arrive expanded; only what the instance brings is expanded here.
void MergeChildren(Expansion& x, nlohmann::json& base, const nlohmann::json& extra, int depth,
                   const std::string& where) {
  for (const auto& child : extra) {
    const std::string name = TextOr(child, "name", "");
    auto same = std::find_if(base.begin(), base.end(), [&](const nlohmann::json& b) {
      return !name.empty() && TextOr(b, "name", "") == name;
    });
    nlohmann::json expanded;
    if (same == base.end()) {
      AppendExpanded(x, base, child, depth + 1, where);
    } else if (child.is_object() && child.contains("template")) {
      if (expanded = Expand(x, child, depth + 1, where); !expanded.is_discarded()) *same = std::move(expanded);
    } else if (child.is_object() && same->is_object()) {
      const nlohmann::json existing = *same;
      if (expanded = Expand(x, child, depth + 1, where, &existing); !expanded.is_discarded())
        *same = std::move(expanded);
    }
  }
}

// An instance's components: one of a type the template has merges into the first such template component
// not yet merged into; any other is added. Only the template's own components are merge targets, so an
// instance may add several components of a type the template lacks.
void MergeComponents(nlohmann::json& base, const nlohmann::json& extra) {
  const size_t templateCount = base.size();
  std::vector<bool> merged(templateCount, false);
  for (const auto& comp : extra) {
    bool done = false;
    for (size_t i = 0; i < templateCount && comp.is_object(); ++i) {
      if (!merged[i] && base[i].is_object() && TextOr(base[i], "type", "") == TextOr(comp, "type", "?")) {
        for (auto f = comp.begin(); f != comp.end(); ++f) base[i][f.key()] = *f;
        merged[i] = done = true;
        break;
      }
    }
    if (!done) base.push_back(comp);
  }
}

std::string CycleText(const std::vector<std::string>& chain, const std::string& again) {
  std::string text;
  for (auto it = std::find(chain.begin(), chain.end(), again); it != chain.end(); ++it) text += *it + " -> ";
  return text + again;
}

// A template entry may name another template ("template": "Prefabs/Pin") and override its values:
// plain keys replace, components of the same type merge field by field, children merge by name. `depth`
// counts the levels above the entry: each child is one, and so is each template named on the way.
// Returns a discarded value for an entry the limits leave out.
nlohmann::json Expand(Expansion& x, const nlohmann::json& entry, int depth, const std::string& where,
                      const nlohmann::json* expandedBase) {
  if (!entry.is_object()) return entry;
  if (depth > Engine::kMaxTemplateDepth) {
    if (!std::exchange(x.reportedTooDeep, true))
      LogWarning("content: " + where + ": template nesting too deep (more than " +
                 std::to_string(Engine::kMaxTemplateDepth) + " levels); the deeper objects are skipped");
    return kDropped;
  }
  if (++x.entries > Engine::kMaxExpandedEntries) {
    if (!std::exchange(x.reportedTooLarge, true))
      LogWarning("content: " + where + ": template expansion too large (more than " +
                 std::to_string(Engine::kMaxExpandedEntries) + " entries); the rest is skipped");
    return kDropped;
  }
  nlohmann::json result;
  if (expandedBase) {
    result = *expandedBase;
  } else if (entry.contains("template") && entry["template"].is_string()) {
    const std::string path = entry["template"].get<std::string>();
    if (std::find(x.chain.begin(), x.chain.end(), path) != x.chain.end()) {
      LogWarning("content: " + where + ": template '" + path + "' instantiates itself (" + CycleText(x.chain, path) +
                 "); skipped");
      result = nlohmann::json::object();
    } else if (auto base = x.content.LoadJson(path); !base || !base->is_object()) {
      LogWarning("content: " + where + ": template '" + path + "' not found");
      result = nlohmann::json::object();
    } else {
      x.chain.push_back(path);
      result = Expand(x, *base, depth + 1, path);
      x.chain.pop_back();
      if (result.is_discarded()) return kDropped;
      result["__instance"] = true;  // references inside resolve from this instance's root
    }
  } else {
    if (entry.contains("template")) LogWarning("content: " + where + ": 'template' must be a path; ignored");
    result = nlohmann::json::object();
  }
  // Components and children must be lists: anything else is skipped with a log line, never merged into.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    if (key == "template") continue;
    const bool listed = key == "components" || key == "children";
    if (listed && !it->is_array()) {
      LogWarning("content: " + where + ": '" + key + "' must be a list; skipped");
      continue;
    }
    auto existing = result.find(key);
    const bool mergeable = listed && existing != result.end() && existing->is_array();
    if (mergeable && key == "components") {
      MergeComponents(*existing, *it);
    } else if (mergeable) {
      MergeChildren(x, *existing, *it, depth, where);
    } else if (key == "children") {
      nlohmann::json children = nlohmann::json::array();
      for (const auto& child : *it) AppendExpanded(x, children, child, depth + 1, where);
      result[key] = std::move(children);
    } else {
      result[key] = *it;
    }
  }
  return result;
}

// A template with every template it names expanded into it: what instances are built from.
nlohmann::json ExpandTemplate(Content& content, const nlohmann::json& templ, const std::string& sourceName) {
  Expansion expansion{content, {sourceName}};
  nlohmann::json expanded = Expand(expansion, templ, 0, sourceName);
  if (expanded.is_discarded()) expanded = nlohmann::json::object();  // the limits left nothing of it
  return expanded;
}

// The prototype of a template file, kept in the content cache beside the file's JSON.
struct CompiledTemplate {
  std::shared_ptr<Prototype> prototype;
};

int ReadLayer(const nlohmann::json& j) {
  if (j.is_number_integer()) return static_cast<int>(std::clamp<int64_t>(j.get<int64_t>(), 0, 31));
  if (j.is_string()) return Layers::Add(j.get<std::string>());
  return 0;
}

// Lenient: a missing or wrong element keeps the fallback's. A number too large for a float does too, and
// sets `tooLarge` for a log line: placements are finite.
Vec3 ReadVec3(const nlohmann::json& j, Vec3 fallback, bool& tooLarge) {
  auto element = [&](const nlohmann::json& e, float otherwise) {
    const auto v = ReadFiniteFloat(e);
    tooLarge = tooLarge || (e.is_number() && !v);
    return v.value_or(otherwise);
  };
  if (j.is_number()) return {fallback.x, fallback.y, element(j, fallback.z)};
  if (!j.is_array() || j.size() < 2) return fallback;
  Vec3 v = fallback;
  v.x = element(j[0], fallback.x);
  v.y = element(j[1], fallback.y);
  if (j.size() > 2) v.z = element(j[2], fallback.z);
  return v;
}

// The object keys whose value has the wrong kind (they keep their defaults), for one log line.
std::string WrongKindKeys(const nlohmann::json& node) {
  auto placement = [](const nlohmann::json& j) {
    if (j.is_number()) return true;
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    return std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_number(); });
  };
  const std::pair<const char*, bool (*)(const nlohmann::json&)> checks[] = {
      {"name", [](const nlohmann::json& j) { return j.is_string(); }},
      {"tag", [](const nlohmann::json& j) { return j.is_string(); }},
      {"active", [](const nlohmann::json& j) { return j.is_boolean(); }},
      {"layer", [](const nlohmann::json& j) { return j.is_number_integer() || j.is_string(); }},
  };
  std::string wrong;
  auto add = [&](const char* key) { wrong += (wrong.empty() ? "'" : ", '") + std::string(key) + "'"; };
  for (const auto& [key, ok] : checks)
    if (auto it = node.find(key); it != node.end() && !ok(*it)) add(key);
  for (const char* key : {"position", "rotation", "scale"})
    if (auto it = node.find(key); it != node.end() && !placement(*it)) add(key);
  return wrong;
}

// One object of an expanded template into the prototype, then its children; `carried` holds warnings met
// since the last object, logged with the next one made.
void CompileNode(Prototype& p, const ComponentRegistry& registry, const nlohmann::json& node, int parent,
                 int refRoot, const std::string& path, const std::string& sourceName,
                 std::vector<std::string>& carried) {
  const int index = static_cast<int>(p.nodes.size());
  Prototype::Node& n = p.nodes.emplace_back();
  n.warnings = std::move(carried);
  carried.clear();
  n.name = TextOr(node, "name", "GameObject");
  n.parent = parent;
  n.refRoot = parent < 0 || FlagOr(node, "__instance", false) ? index : refRoot;
  n.tag = TextOr(node, "tag", "Untagged");
  if (node.contains("layer")) n.layer = ReadLayer(node["layer"]);
  n.active = FlagOr(node, "active", true);
  bool tooLarge = false;
  if (node.contains("position")) n.position = ReadVec3(node["position"], {}, tooLarge);
  if (node.contains("rotation")) n.rotation = ReadVec3(node["rotation"], {}, tooLarge);
  if (node.contains("scale")) {
    const auto& s = node["scale"];
    const Vec3 uniform = ReadVec3(s, {1, 1, 1}, tooLarge);
    n.scale = s.is_number() ? Vec3{uniform.z, uniform.z, uniform.z} : uniform;
  }
  const std::string here = path.empty() ? n.name : path + "/" + n.name;
  if (tooLarge)
    n.warnings.push_back("content: " + sourceName + ": " + here +
                         ": a position, rotation or scale too large for a float; that value skipped");
  if (const std::string wrong = WrongKindKeys(node); !wrong.empty())
    n.warnings.push_back("content: " + sourceName + ": " + here + ": " + wrong + " of the wrong kind; default kept");
  if (node.contains("components") && node["components"].is_array()) {
    for (const auto& comp : node["components"]) {
      const std::string type = TextOr(comp, "type", "");
      const ComponentRegistry::Factory* make = registry.Find(type);
      if (!make) {
        n.warnings.push_back("content: " + sourceName + ": " + here + ": unknown component type '" + type +
                             "'; skipped");
        continue;
      }
      n.parts.push_back({make, sourceName + ": " + here + "." + type, &comp, {}, {}});
    }
  }
  const int childRefRoot = n.refRoot;  // `n` moves as children are added
  if (node.contains("children") && node["children"].is_array())
    for (const auto& child : node["children"]) {
      if (child.is_object()) CompileNode(p, registry, child, index, childRefRoot, here, sourceName, carried);
      else carried.push_back("content: " + sourceName + ": " + here + ": a child that is not an object; skipped");
    }
}
}  // namespace

Engine::Engine(std::filesystem::path contentDir, std::shared_ptr<ComponentRegistry> registry)
    : registry_(std::move(registry)),
      mixer_(std::make_unique<Mixer>()),
      physics_(std::make_unique<Physics>()),
      content_(std::make_unique<Content>(std::move(contentDir))),
      tweens_(std::make_unique<TweenManager>()),
      router_(std::make_unique<PointerRouter>()) {
  previous_ = current;
  current = this;
  Layers::LoadFromContent(*content_);
}

Engine::~Engine() {
  HookScope hooks(*this);
  // Teardown hooks may make objects: walk a snapshot of the roots; whatever they made goes without hooks.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && o->IsAlive()) roots.push_back(o.get());
  for (GameObject* root : roots) DestroyNow(root);
  objects_.clear();
  current = previous_;
}

Engine& Engine::Get() {
  assert(current && "no engine");
  return *current;
}
bool Engine::Exists() { return current != nullptr; }

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
  GameObject* object = objects_.back().get();
  if (parent) object->transform().SetParent(&parent->transform(), false);
  return object;
}

std::shared_ptr<Prototype> Engine::PrototypeOf(const std::string& templatePath) {
  auto compiled = content_->LoadAsset<CompiledTemplate>(templatePath, [&](const nlohmann::json& templ) {
    return std::make_shared<const CompiledTemplate>(CompiledTemplate{Compile(templ, templatePath)});
  });
  return compiled ? compiled->prototype : nullptr;
}

GameObject* Engine::Instantiate(const std::string& templatePath, GameObject* parent) {
  auto json = content_->LoadJson(templatePath);
  if (!json) {
    LogWarning("content: no template '" + templatePath + "'");
    return nullptr;
  }
  if (!json->is_object()) return Instantiate(*json, parent, templatePath);
  // Content does not change while the game runs: a template file is compiled once, and each instance after
  // the first (a pool's spawn) only builds its objects and components.
  return Build(*PrototypeOf(templatePath), parent);
}

GameObject* Engine::Instantiate(const nlohmann::json& templ, GameObject* parent, const std::string& sourceName) {
  if (!templ.is_object()) {
    LogError("content: " + sourceName + ": a template must be a JSON object");
    return nullptr;
  }
  return Build(*Compile(templ, sourceName), parent);
}

std::shared_ptr<Prototype> Engine::Compile(const nlohmann::json& templ, const std::string& sourceName) {
  auto prototype = std::make_shared<Prototype>();
  prototype->source = std::make_shared<const nlohmann::json>(ExpandTemplate(*content_, templ, sourceName));
  std::vector<std::string> carried;
  CompileNode(*prototype, *registry_, *prototype->source, -1, 0, "", sourceName, carried);
  prototype->trailing = std::move(carried);
  return prototype;
}

GameObject* Engine::Build(Prototype& p, GameObject* parent) {
  HookScope hooks(*this);
  const std::shared_ptr<const nlohmann::json> source = p.source;  // read by this build, should it be the first
  const bool records = !p.recorded && !p.recording;  // a build inside the first one reads the content too
  if (records) p.recording = true;
  const size_t objectBase = building_.size(), partBase = buildingParts_.size(), refBase = pendingRefs_.size();
  for (const Prototype::Node& node : p.nodes) {
    for (const std::string& warning : node.warnings) LogWarning(warning);
    GameObject* object = CreateObject(node.name);
    // Parented before any reference resolves: a lookup that misses inside the instance goes on outward
    // through the parent's tree.
    GameObject* parentObject = node.parent < 0 ? parent : building_[objectBase + static_cast<size_t>(node.parent)];
    if (parentObject) object->transform().SetParent(&parentObject->transform(), false);
    object->tag = node.tag;
    object->layer = node.layer;
    object->activeSelf_ = node.active;
    Transform& t = object->transform();
    if (node.position) t.localPosition = *node.position;
    if (node.rotation) t.localEulerAngles = *node.rotation;
    if (node.scale) t.localScale = *node.scale;
    building_.push_back(object);
    for (const Prototype::Part& part : node.parts)
      buildingParts_.push_back(object->AttachComponent((*part.make)(), false));
  }
  for (const std::string& warning : p.trailing) LogWarning(warning);

  std::deque<FieldRecord> unkept;  // what a build inside the first reads: its own, not the prototype's
  size_t k = partBase;
  for (Prototype::Node& node : p.nodes) {
    GameObject* refRoot = building_[objectBase + static_cast<size_t>(node.refRoot)];
    for (Prototype::Part& part : node.parts) {
      Component* component = buildingParts_[k++];
      if (p.recorded) {
        FieldReader reader(&part.record, refRoot, part.where, &pendingRefs_);
        component->Deserialize(reader);
        for (const std::string& line : part.unread) LogWarning(line);
        continue;
      }
      FieldRecord& record = records ? part.record : unkept.emplace_back();
      FieldReader reader(*part.fields, refRoot, part.where, &record, &pendingRefs_);
      component->Deserialize(reader);
      for (const auto& unread : reader.UnreadFields()) {
        std::string line = "content: " + part.where + ": unknown field '" + unread + "'; skipped";
        LogWarning(line);
        if (records) part.unread.push_back(std::move(line));
      }
    }
  }
  ResolvePendingRefs(pendingRefs_, refBase);
  if (records) {
    for (Prototype::Node& node : p.nodes)
      for (Prototype::Part& part : node.parts) part.record.answers.shrink_to_fit();  // kept for every later instance
    p.recorded = true;
    p.recording = false;
    p.source.reset();
  }
  GameObject* root = building_[objectBase];
  building_.resize(objectBase);
  buildingParts_.resize(partBase);
  if (root->activeInHierarchy()) root->PropagateActive(true);
  return root;
}

void Engine::OnComponentAttached(Component* component) {
  // A particle asks the liquid world for contact callbacks only while some component wants them.
  if (auto* particle = component->gameObject().GetComponent<LiquidParticle>()) particle->RefreshContactReporting();
}

void Engine::QueueStart(Component* component) { pendingStarts_.emplace_back(component); }

void Engine::RunStarts() {
  // Components created by a Start run their own Start in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].Get();
    if (!c || c->started_ || !c->isActiveAndEnabled() || c->gameObject().isDestroying()) continue;
    c->started_ = true;
    c->Start();
  }
  std::erase_if(pendingStarts_, [](const Ref<Component>& r) {
    Component* c = r.Get();
    return !c || c->started_ || c->gameObject().isDestroying();
  });
}

void Engine::ForEachActiveComponent(void (Component::*hook)()) {
  // Nothing is freed while a frame runs (destruction and scene swaps wait for its end), but hooks may make
  // objects and add components, which moves both vectors: index afresh each step. What they make has not
  // started yet and waits for the next frame, so the counts at entry bound the walk.
  const size_t objectCount = objects_.size();
  for (size_t i = 0; i < objectCount; ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroying_ || !o->activeInHierarchy()) continue;
    const size_t componentCount = o->components_.size();
    for (size_t k = 0; k < componentCount; ++k) {
      Component* c = o->components_[k].get();
      if (c->enabled_ && c->started_ && c->enabledCalled_) (c->*hook)();
      if (!o->activeSelf_) break;  // the hook switched its own object off
    }
  }
}

void Engine::Frame(float realDelta) {
  time.unscaledDeltaTime = realDelta;
  time.deltaTime = realDelta * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += realDelta;
  ++time.frameCount;

  {
    HookScope hooks(*this);
    RunStarts();
    time.fixedAccumulator += time.deltaTime;
    const float frameDelta = time.deltaTime;
    {
      ScopedPhase physicsTime(Phase::Physics);  // the fixed steps with their hooks
      while (time.fixedAccumulator >= time.fixedDeltaTime - 1e-6) {
        time.fixedAccumulator -= time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        ForEachActiveComponent(&Component::FixedUpdate);
        physics_->Step(time.fixedDeltaTime);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
      }
    }
    input.BeginFrame();
    router_->Route(*this);
    ForEachActiveComponent(&Component::Update);
    tweens_->Update(time.deltaTime, realDelta);
    routines_.Tick(time.time, time.unscaledTime);
    ForEachActiveComponent(&Component::LateUpdate);
    FlushDestroyed();
  }
  ProcessSceneLoad();
  if (!mixer_->deviceDriven()) mixer_->MixFrame(realDelta);
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->destroying_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component) componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyNow(GameObject* object) {
  // Children first out of the tree, then this object's components, like a scene teardown.
  const std::vector<Transform*> children = object->transform().children();
  for (Transform* child : children) DestroyNow(&child->gameObject());
  const bool wasActive = object->activeInHierarchy();
  // By index: a component's OnDisable or OnDestroy may add a sibling, which goes the same way.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (wasActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    routines_.StopAll(c);
    if (c->awoken_) c->OnDestroy();
    c->EndLife();
  }
  object->destroying_ = true;
  object->transform().SetParent(nullptr, false);
  object->EndLife();
}

void Engine::FlushDestroyed() {
  if (!componentDestroyQueue_.empty()) {
    auto queue = std::move(componentDestroyQueue_);
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& o = c->gameObject();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      routines_.StopAll(c);
      if (c->awoken_) c->OnDestroy();
      c->EndLife();
      std::erase_if(o.components_, [c](auto& owned) { return owned.get() == c; });
    }
  }
  if (destroyQueue_.empty()) return;
  auto queue = std::move(destroyQueue_);
  for (auto& ref : queue)
    if (GameObject* o = ref.Get()) DestroyNow(o);
  std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) object->transform().SetParent(nullptr, true);
  persistent_.emplace_back(object);
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  if (pendingLoad_) pendingLoad_->isDone = true;  // superseded: its caller stops waiting
  pendingLoad_ = std::make_shared<SceneLoad>(SceneLoad{name, false});
  return pendingLoad_;
}

bool Engine::LoadScene(const std::string& name) {
  if (!content_->Exists("scenes/" + name)) {
    LogError("scene '" + name + "' does not exist");
    return false;
  }
  if (hookDepth_ > 0) LoadSceneAsync(name);
  else ReplaceScene(name);
  return true;
}

void Engine::ProcessSceneLoad() {
  // One swap a frame: a load asked for by the new scene's own hooks waits for the next frame's end.
  if (!pendingLoad_) return;
  auto load = std::move(pendingLoad_);
  if (content_->Exists("scenes/" + load->name)) ReplaceScene(load->name);
  else LogError("scene '" + load->name + "' does not exist");
  load->isDone = true;
}

void Engine::ReplaceScene(const std::string& name) {
  HookScope hooks(*this);
  auto isPersistent = [this](GameObject* o) {
    for (auto& p : persistent_)
      if (p.Get() == o) return true;
    return false;
  };
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroying_ && !isPersistent(o.get())) roots.push_back(o.get());
  for (GameObject* root : roots) DestroyNow(root);
  std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
  std::erase_if(persistent_, [](auto& r) { return !r; });
  sceneName_ = name;
  // A freeze belongs to the scene that set it, and went with it: the next scene starts running.
  time.timeScale = 1;
  auto scene = content_->LoadJson("scenes/" + name);
  if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array()) {
    LogError("scene '" + name + "' has no object list");
    return;
  }
  for (const auto& object : (*scene)["objects"]) Instantiate(object, nullptr, "scenes/" + name);
}

void Engine::SetScreenSize(Vec2 pixels) {
  if (!(pixels.x > 0) || !(pixels.y > 0)) {
    LogWarning("screen size must be positive; the last one is kept");
    return;
  }
  screenPixels_ = pixels;
  logicalSize_ = LogicalScreenSize(pixels);
}

void Engine::SetSafeArea(ScreenInsets shares) {
  // Not a number, or more than a side could lose and still show a screen: none, or the most.
  auto share = [](float value) { return value > 0 ? std::min(value, 0.4f) : 0.0f; };
  safeArea_ = {share(shares.left), share(shares.top), share(shares.right), share(shares.bottom)};
}

ScreenInsets Engine::safeAreaInsets() const {
  return {safeArea_.left * logicalSize_.x, safeArea_.top * logicalSize_.y, safeArea_.right * logicalSize_.x,
          safeArea_.bottom * logicalSize_.y};
}

Vec2 Engine::pointerWorld() const {
  Camera* cam = mainCamera();
  return cam ? cam->ScreenToWorldPoint(input.pointerScreen()).xy() : Vec2{};
}

Camera* Engine::mainCamera() const {
  Camera* any = nullptr;
  for (auto& o : objects_) {
    if (o->destroying_ || !o->activeInHierarchy()) continue;
    if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) {
      if (o->CompareTag("MainCamera")) return cam;
      if (!any) any = cam;
    }
  }
  return any;
}

}  // namespace sluice
