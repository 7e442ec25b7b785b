/*
 * Runs delayed tasks on a clock that moves only when Advance is called, either inside that call or
 * on a separate thread. Both workers share one queue ordered by due moment.
 */
#include "ads/ads_worker.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Tasks by due moment, then by the order they were posted.
class TaskQueue {
 public:
  // The counter keeps keys unique, so of two tasks due at 0.5 the one posted first runs first and
  // neither is lost.
  void Push(double due, AdsWorker::Task task) { tasks_.emplace(std::make_pair(due, next_++), std::move(task)); }
  bool HasDue(double now) const { return !tasks_.empty() && tasks_.begin()->first.first <= now; }
  // Needs a non-empty queue; callers check HasDue first.
  AdsWorker::Task PopFirst() {
    AdsWorker::Task task = std::move(tasks_.begin()->second);
    tasks_.erase(tasks_.begin());
    return task;
  }

 private:
  std::map<std::pair<double, uint64_t>, AdsWorker::Task> tasks_;
  uint64_t next_ = 0;
};

// The clock jumps before tasks run: after Advance(1) from 0, a task that posts with delay 0.5 gets
// due moment 1.5.
class InlineWorker : public AdsWorker {
 public:
  void Post(double delaySeconds, Task task) override { queue_.Push(now_ + delaySeconds, std::move(task)); }
  void Advance(double seconds) override {
    now_ += seconds;
    // A task may post more work that is due at once; it runs in this same pass.
    while (queue_.HasDue(now_)) queue_.PopFirst()();
  }
  void WaitIdle() override {}

 private:
  TaskQueue queue_;
  double now_ = 0;
};

class ThreadedWorker : public AdsWorker {
 public:
  ThreadedWorker() : thread_([this] { Run(); }) {}
  // A running task is finished before the join returns; tasks still queued are dropped.
  ~ThreadedWorker() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Post(double delaySeconds, Task task) override {
    {
      std::lock_guard lock(mutex_);
      queue_.Push(now_ + delaySeconds, std::move(task));
    }
    wake_.notify_all();
  }
  void Advance(double seconds) override {
    {
      std::lock_guard lock(mutex_);
      now_ += seconds;
    }
    wake_.notify_all();
  }
  // Tasks due later do not count as work, so this does not block until the clock reaches them.
  void WaitIdle() override {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (!running_ && !queue_.HasDue(now_)); });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || queue_.HasDue(now_); });
      if (stop_) break;
      Task task = queue_.PopFirst();
      running_ = true;
      // The task runs unlocked so it can call Post, which takes the same mutex. running_ is set
      // before unlocking, so WaitIdle cannot mistake the emptied queue for idleness.
      lock.unlock();
      task();
      lock.lock();
      running_ = false;
      if (!queue_.HasDue(now_)) idle_.notify_all();
    }
    // Releases anyone still in WaitIdle when the worker stops.
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  TaskQueue queue_;
  double now_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace

std::unique_ptr<AdsWorker> AdsWorker::Threaded() { return std::make_unique<ThreadedWorker>(); }
std::unique_ptr<AdsWorker> AdsWorker::Inline() { return std::make_unique<InlineWorker>(); }
