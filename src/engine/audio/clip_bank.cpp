/*
 * Hands out clip ids at once and fills in the samples later. A background request reserves an id,
 * records a job in pending_ and queues it for one worker thread; Run renders it and Publish puts
 * the result in the id's slot, where Get finds it without a lock. The requesting side later
 * settles the job through Rendering or Await. keys_ and pending_ have no lock, so interning,
 * awaiting and polling belong on one thread.
 */
#include "engine/audio/clip_bank.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/worker_threads.h"

namespace sluice {

struct ClipBank::Job {
  enum State { Queued, Running, Done };
  ClipId id = kNoClip;
  std::function<PcmClip()> render;
  std::atomic<int> state{Queued};
  std::mutex doneMutex;
  std::condition_variable finished;
};

ClipBank& ClipBank::Shared() {
  // Never deleted, so the destructor and its join do not run for this bank at exit.
  static ClipBank* bank = new ClipBank;
  return *bank;
}

bool ClipBank::RendersInBackground() { return kWorkerThreads; }

PcmClip PcmClip::From(const AudioClip& clip) {
  PcmClip pcm;
  pcm.channels = clip.channels;
  pcm.samples.resize(clip.samples.size());
  for (size_t i = 0; i < clip.samples.size(); ++i)
    pcm.samples[i] = Quantize(clip.samples[i]);
  return pcm;
}

ClipBank::ClipBank() : slots_(std::make_unique<std::array<std::atomic<const PcmClip*>, kCapacity>>()) {
  for (auto& slot : *slots_) slot.store(nullptr, std::memory_order_relaxed);
}

ClipBank::~ClipBank() {
  {
    // Setting the flag under the queue's mutex keeps the worker from missing it between testing
    // its condition and going to sleep. A render under way finishes before join returns; jobs
    // still queued are dropped.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueChanged_.notify_all();
  if (worker_.joinable()) worker_.join();
}

ClipId ClipBank::Reserve() {
  // An id is the slot index plus one, leaving 0 for kNoClip: the first clip gets id 1 and slot 0.
  // Two threads reserving at once could read the same count, so one thread does it.
  const size_t index = count_.load(std::memory_order_relaxed);
  if (index >= kCapacity) {
    LogWarning("audio: the clip bank is full; clip dropped");
    return kNoClip;
  }
  count_.store(index + 1, std::memory_order_release);
  return static_cast<ClipId>(index + 1);
}

// owned_ keeps the samples alive. The release store comes last and pairs with the acquire in Get,
// so whoever sees the pointer sees a finished clip.
void ClipBank::Publish(ClipId id, PcmClip clip) {
  auto pcm = std::make_unique<const PcmClip>(std::move(clip));
  std::lock_guard lock(ownedMutex_);
  owned_.push_back(std::move(pcm));
  (*slots_)[id - 1].store(owned_.back().get(), std::memory_order_release);
}

ClipId ClipBank::Add(AudioClip clip) {
  if (clip.frames() == 0 || (clip.channels != 1 && clip.channels != 2)) {
    LogWarning("audio: an empty or malformed clip is not registered");
    return kNoClip;
  }
  const ClipId id = Reserve();
  if (id != kNoClip) Publish(id, PcmClip::From(clip));
  return id;
}

ClipId ClipBank::Find(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() ? it->second : kNoClip;
}

ClipId ClipBank::InternInBackground(const std::string& key, std::function<AudioClip()> render) {
  // Converting inside the job leaves the quantizing to whichever thread renders.
  return InternInBackground(key, [render = std::move(render)] { return PcmClip::From(render()); });
}

ClipId ClipBank::InternInBackground(const std::string& key, std::function<PcmClip()> render) {
  if (auto it = keys_.find(key); it != keys_.end()) return it->second;
  const ClipId id = Reserve();
  if (id == kNoClip) return id;
  keys_.emplace(key, id);
  auto job = std::make_shared<Job>();
  job->id = id;
  job->render = std::move(render);
  pending_.emplace(id, job);
  // Without worker threads the job just waits in pending_ until Await renders it.
  if (!RendersInBackground()) return id;
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(job));
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  queueChanged_.notify_one();
  return id;
}

// Whoever moves the job from queued to running renders it: the worker, or the game thread that awaits it.
void ClipBank::Run(Job& job) {
  int queued = Job::Queued;
  // Succeeds for one caller only. A job that Await took may still be in the queue; the worker then
  // drops it here.
  if (!job.state.compare_exchange_strong(queued, Job::Running, std::memory_order_acq_rel)) return;
  PcmClip clip;
  {
    std::lock_guard rendering(renderMutex_);
    clip = job.render();
  }

  // Reported by the game thread when it settles the job: the log belongs to that thread.
  if (clip.frames() > 0 && (clip.channels == 1 || clip.channels == 2)) Publish(job.id, std::move(clip));
  job.render = nullptr;
  {
    // Done is set under the mutex so that Await cannot test the state, miss the notification and
    // sleep on.
    std::lock_guard lock(job.doneMutex);
    job.state.store(Job::Done, std::memory_order_release);
  }
  job.finished.notify_all();
}

void ClipBank::Work() {
  for (;;) {
    // Its own reference keeps the job alive through notify_all, even if Await has already erased
    // it from pending_.
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(queueMutex_);
      queueChanged_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Run(*job);
  }
}

bool ClipBank::Rendering(ClipId id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return false;
  if (it->second->state.load(std::memory_order_acquire) == Job::Done) {
    Settle(it);
    return false;
  }
  // Without a worker a waiting job makes no progress by itself, so false keeps a caller from
  // polling forever.
  return RendersInBackground();
}

const PcmClip* ClipBank::Await(ClipId id) {
  if (auto it = pending_.find(id); it != pending_.end()) {
    Job& job = *it->second;
    // Renders on this thread if the job is still queued; otherwise returns at once and the wait
    // below covers the worker's render.
    Run(job);
    std::unique_lock lock(job.doneMutex);
    job.finished.wait(lock, [&] { return job.state.load(std::memory_order_acquire) == Job::Done; });
    lock.unlock();
    Settle(it);
  }
  return Get(id);
}

void ClipBank::AwaitAll() {
  while (!pending_.empty()) Await(pending_.begin()->first);
}

void ClipBank::Settle(PendingJobs::iterator done) {
  // Run publishes nothing for a bad render, so an empty slot on a finished job is the sign of one.
  if (!Get(done->first)) LogWarning("audio: a clip rendered empty or malformed; it stays silent");
  pending_.erase(done);
}

const PcmClip* ClipBank::Get(ClipId id) const {
  if (id == kNoClip || id > kCapacity) return nullptr;
  return (*slots_)[id - 1].load(std::memory_order_acquire);
}

}  // namespace sluice
