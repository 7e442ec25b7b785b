// Game objects and components: the object model every game system is written against.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"

namespace sluice {

class Engine;
class GameObject;
class Collider2D;
class FieldReader;
struct DrawContext;

// Passed to collision callbacks: the other side of a contact.
struct Collision2D {
  Collider2D* collider = nullptr;  // the other collider
  Vec2 point;
  GameObject& gameObject() const;
};

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active with all its parents.
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts begun during the last physics step, delivered after it.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  // True for components that want collision callbacks from liquid particles (costly, so opt-in).
  virtual bool WantsParticleContacts() const { return false; }

  // Reads the component's fields from content.
  virtual void Deserialize(FieldReader&) {}
  // Renderers add their shapes here; `order` sorts them (lower first).
  virtual void Draw(DrawContext&) {}
  virtual bool IsRenderer() const { return false; }
  virtual int SortingOrder() const { return 0; }
  // Screen-space renderers (UI) draw after the world, in logical pixels.
  virtual bool IsScreenSpace() const { return false; }

  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  // Calls `fn` after `delaySeconds` of game time, unless this component's object is switched off first.
  void Invoke(std::function<void()> fn, float delaySeconds);

  Engine& engine() const;

  // Typed look-ups on the same object, for brevity in game code.
  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

class GameObject : public Object {
 public:
  GameObject(Engine* engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  // Adds an already built component (the content loader's path); runs Awake/OnEnable when active.
  Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True after Destroy: the object goes away at the end of the frame.
  bool isDestroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Component;
  void PropagateActive(bool nowActive);
  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
};

inline Transform& Component::transform() const { return gameObject_->transform(); }
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_.children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace sluice
