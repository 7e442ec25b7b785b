// Where the local ads service does its work: tasks due at moments of the service's own clock, which the
// game moves on once a frame. The threaded worker runs them on a thread of its own, as an SDK would; the
// inline worker runs them on the caller's thread inside Advance (a build without threads). Either way the
// order is the clock's, so a run that waits for the worker each frame repeats exactly.
#pragma once

#include <functional>
#include <memory>

class AdsWorker {
 public:
  using Task = std::function<void()>;
  virtual ~AdsWorker() = default;
  // Runs `task` once the clock has moved `delaySeconds` past its present reading; tasks due at the same
  // moment run in the order posted. Callable from any thread, tasks included.
  virtual void Post(double delaySeconds, Task task) = 0;
  // Moves the clock on; the tasks that fall due run.
  virtual void Advance(double seconds) = 0;
  // Returns once every task due by the present reading has run (at once for the inline worker).
  virtual void WaitIdle() = 0;

  static std::unique_ptr<AdsWorker> Threaded();
  static std::unique_ptr<AdsWorker> Inline();
};
