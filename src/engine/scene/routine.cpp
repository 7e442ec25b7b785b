/*
 * Runs routines for their components: Start takes the handle out of the Routine, resumes it to its
 * first wait and files it, and Tick resumes the entries whose wait is met. Stop and StopAll only
 * clear an entry's owner; the coroutine frame is destroyed at the end of Tick, so a routine may
 * stop itself while it is running. The scheduler owns every handle in its two lists.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"

namespace sluice {

// Returning normally from here takes the coroutine to its final suspend, so a routine that threw
// is reaped like one that finished.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    LogError(std::string("routine failed: ") + e.what());
  } catch (...) {
    LogError("routine failed");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {
double ScaledNow() { return Engine::Exists() ? Engine::Get().time.time : 0.0; }
double RealNow() { return Engine::Exists() ? Engine::Get().time.unscaledTime : 0.0; }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) e.handle.destroy();
  for (auto& e : started_) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // The weak life token tells that the owner is gone without touching its pointer.
  Entry entry{nextId_++, owner, owner->LifeToken(), h, true};
  // Like a call, a routine runs at once up to its first wait.
  h.resume();
  // The final suspend keeps the frame alive, so it must be destroyed by hand. The caller still
  // gets a nonzero id, for which IsRunning returns false.
  if (h.done()) {
    h.destroy();
    return {entry.id};
  }
  (ticking_ ? started_ : entries_).push_back(entry);
  return {entry.id};
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto* list : {&entries_, &started_})
    for (auto& e : *list)
      if (e.id == id.value) e.owner = nullptr;  // reaped on the next tick
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto* list : {&entries_, &started_})
    for (auto& e : *list)
      if (e.owner == owner) e.owner = nullptr;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto* list : {&entries_, &started_})
    for (auto& e : *list)
      if (e.id == id.value) return e.owner != nullptr && !e.ownerLife.expired();
  return false;
}

void RoutineScheduler::Tick(double scaledNow, double realNow) {
  ticking_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.owner || e.ownerLife.expired()) continue;
    RoutineWait& w = e.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: ready = true; break;
      // The small tolerance absorbs rounding: a wait until 2.0 is met at 1.9999999995.
      case RoutineWait::Kind::ScaledTime: ready = scaledNow >= w.until - 1e-9; break;
      case RoutineWait::Kind::RealTime: ready = realNow >= w.until - 1e-9; break;
      case RoutineWait::Kind::Condition: ready = !w.condition || w.condition(); break;
    }
    if (!ready) continue;
    // Cleared before resuming, since the body writes its next wait into this same object.
    w = {};
    Routine::Handle h = e.handle;
    h.resume();  // may start or stop other routines; `e` stays valid since new ones go to started_
    if (h.done()) entries_[i].owner = nullptr;
  }
  ticking_ = false;
  std::erase_if(entries_, [](Entry& e) {
    if (e.owner && !e.ownerLife.expired()) return false;
    e.handle.destroy();
    return true;
  });
  // Merged after the sweep, so these entries get their first Tick resume next time.
  entries_.insert(entries_.end(), started_.begin(), started_.end());
  started_.clear();
}

}  // namespace sluice
