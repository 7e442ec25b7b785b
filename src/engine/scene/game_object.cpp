/*
 * Drives component lifecycle hooks as objects and components are switched on, switched off or
 * attached. Three paths lead to the hooks: SetEnabled for one component, SetActive through
 * PropagateActive for a subtree, and AttachComponent for a newcomer. They share the flags awoken_,
 * enabledCalled_ and started_, which keep the hooks paired and in order. Start is not called here
 * but queued with the engine.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/engine.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"

namespace sluice {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }

Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // While the object is inactive or Awake has not run, only the flag changes; PropagateActive
  // reads it when the object is switched on.
  if (!gameObject_->activeInHierarchy() || !awoken_) return;
  if (value && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
    if (!started_) engine().QueueStart(this);
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) {
    LogWarning("routine not started: '" + gameObject_->name + "' is inactive");
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllCoroutines() { engine().routines().StopAll(this); }

namespace {
// Both parameters are taken by value so they live in the coroutine's frame, after Invoke has
// returned.
Routine CallAfter(std::function<void()> fn, float delay) {
  co_await WaitForSeconds{delay};
  fn();
}
}  // namespace

// The routine is owned by this component, so switching its object off drops the pending call. On
// an inactive object nothing is scheduled and only the warning is logged.
void Component::Invoke(std::function<void()> fn, float delaySeconds) {
  StartCoroutine(CallAfter(std::move(fn), delaySeconds));
}

GameObject::GameObject(Engine* engine, std::string n) : name(std::move(n)), engine_(engine), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Under an inactive parent, both before and after are false, so no hook runs; the new
  // activeSelf_ takes effect when the parent is switched on.
  const bool before = activeInHierarchy();
  activeSelf_ = value;
  const bool after = activeInHierarchy();
  if (before != after) PropagateActive(after);
}

void GameObject::PropagateActive(bool nowActive) {
  // Components may add or remove siblings while called: walk by index over a stable count.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (nowActive) {
      if (!c->awoken_) {
        // Set before the call, so switching the object off and on inside Awake cannot run Awake
        // twice.
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) engine_->QueueStart(c);
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // Deactivation stops routines even on disabled components, whereas SetEnabled(false) leaves
      // them running.
      engine_->routines().StopAll(c);
    }
  }
  // The children as they stand now, though a callback below may add or remove some. They go on one stack
  // shared by the whole walk, kept between calls, so switching a pooled object on or off allocates nothing
  // once the stack has grown to the deepest hierarchy.
  static thread_local std::vector<Transform*> pending;
  const size_t first = pending.size();
  pending.insert(pending.end(), transform_.children().begin(), transform_.children().end());
  const size_t last = pending.size();
  // Indexed because the recursive call pushes onto this same vector and may reallocate it.
  for (size_t i = first; i < last; ++i) {
    Transform* child = pending[i];
    if (child->gameObject().activeSelf_) child->gameObject().PropagateActive(nowActive);
  }
  pending.resize(first);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle) {
  Component* raw = component.get();
  // The owner must be set first, since engine() and the hooks reach everything through it.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(raw);
  if (runLifecycle && activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled this component or ended its life, so both are tested before
    // OnEnable.
    if (raw->enabled_ && raw->IsAlive()) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
      engine_->QueueStart(raw);
    }
  }
  return raw;
}

}  // namespace sluice
