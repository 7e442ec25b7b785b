// The clip bank: every clip the mixer can play (kept as 16-bit PCM), registered on the game thread and never freed while the
// process runs, so the audio thread can read a clip by id without locks or lifetime worries. Clips from
// content render in the background: their id is handed out at once and the clip appears under it when its
// render is done.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sluice {

class ClipBank {
 public:
  static constexpr size_t kCapacity = 4096;

  // The process-wide bank (clips outlive every engine, so tests and scene reloads reuse them). It is never
  // destroyed, so a render still running when the process ends needs no joining.
  static ClipBank& Shared();
  // Whether this build renders on a worker thread; without one, a pending clip renders when it is awaited.
  static bool RendersInBackground();

  ClipBank();
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // Game thread. Registers a clip; kNoClip (and a log line) when it is empty or the bank is full.
  ClipId Add(AudioClip clip);
  // Game thread. The clip registered under `key` before, or kNoClip.
  ClipId Find(const std::string& key) const;
  // Game thread. The clip registered under `key`, rendering it with `render` in the background on first use
  // (`render` must own what it reads). The id is taken at once, in call order, so ids never depend on how
  // fast renders are.
  ClipId InternInBackground(const std::string& key, std::function<PcmClip()> render);
  // The same for a render of float samples, kept as 16-bit once it is done.
  ClipId InternInBackground(const std::string& key, std::function<AudioClip()> render);

  // Any thread, for ids handed out before (a play command carries the id across, which publishes it).
  // Nothing while the clip still renders, or when its render came out empty.
  const PcmClip* Get(ClipId id) const;
  // Game thread. True while the clip's render is queued or running on the worker: it will appear by itself.
  bool Rendering(ClipId id);
  // Game thread. Waits for the clip's render (running it here when the worker has not begun it), then Get.
  const PcmClip* Await(ClipId id);
  // Game thread. Waits for every render asked for so far, so that no render is in flight: a process that
  // forks must, since the copy has no worker to finish one.
  void AwaitAll();
  size_t size() const { return count_.load(std::memory_order_acquire); }

 private:
  struct Job;
  using PendingJobs = std::unordered_map<ClipId, std::shared_ptr<Job>>;

  ClipId Reserve();
  void Publish(ClipId id, PcmClip clip);
  void Run(Job& job);
  // Game thread: forgets a finished job.
  void Settle(PendingJobs::iterator done);
  void Work();

  std::unique_ptr<std::array<std::atomic<const PcmClip*>, kCapacity>> slots_;
  std::mutex renderMutex_;  // one render at a time: a song's working buffers are large
  std::mutex ownedMutex_;  // clips are published from the worker as well
  std::vector<std::unique_ptr<const PcmClip>> owned_;
  std::unordered_map<std::string, ClipId> keys_;
  std::atomic<size_t> count_{0};

  // Renders not known to be done, by id (game thread), and the worker's queue.
  PendingJobs pending_;
  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace sluice
