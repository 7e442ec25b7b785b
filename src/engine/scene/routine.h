// Timed routines as C++20 coroutines. A routine belongs to a component and stops when that component's
// object is deactivated or destroyed. Inside one: co_await WaitForSeconds{1}, WaitForSecondsRealtime{1},
// NextFrame{}, WaitUntil{[]{ return ready; }}.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ before 14 (the web build's Emscripten) has the coroutine types only under their Coroutines TS names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sluice {

class Component;

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Frame, ScaledTime, RealTime, Condition };
  Kind kind = Kind::None;
  double until = 0;                 // ScaledTime / RealTime deadline
  std::function<bool()> condition;  // Condition
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Wait objects: cheap values, reusable (the deadline is taken when awaited).
struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

namespace detail {
double ScaledNow();
double RealNow();
template <class Fill>
struct WaitAwaiter {
  Fill fill;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
  void await_resume() const noexcept {}
};
// Aggregate deduction (C++20) is not in every compiler yet; the guide spells it out.
template <class Fill>
WaitAwaiter(Fill) -> WaitAwaiter<Fill>;
}  // namespace detail

inline auto operator co_await(const WaitForSeconds& w) {
  const double until = detail::ScaledNow() + w.seconds;
  return detail::WaitAwaiter{[until](RoutineWait& r) { r = {RoutineWait::Kind::ScaledTime, until, {}}; }};
}
inline auto operator co_await(const WaitForSecondsRealtime& w) {
  const double until = detail::RealNow() + w.seconds;
  return detail::WaitAwaiter{[until](RoutineWait& r) { r = {RoutineWait::Kind::RealTime, until, {}}; }};
}
inline auto operator co_await(NextFrame) {
  return detail::WaitAwaiter{[](RoutineWait& r) { r = {RoutineWait::Kind::Frame, 0, {}}; }};
}
inline auto operator co_await(const WaitUntil& w) {
  auto condition = w.condition;
  return detail::WaitAwaiter{
      [condition](RoutineWait& r) { r = {RoutineWait::Kind::Condition, 0, condition}; }};
}

// A started routine; keep it to stop it later. Stale handles are harmless.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Runs every started routine once a frame, after the per-frame hooks.
class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  void Tick(double scaledNow, double realNow);
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::weak_ptr<void> ownerLife;
    Routine::Handle handle;
    bool firstResume = true;
  };
  void Resume(Entry& entry);
  std::vector<Entry> entries_;
  std::vector<Entry> started_;  // started during a Tick: they run from the next one
  bool ticking_ = false;
  uint64_t nextId_ = 1;
};

}  // namespace sluice
