// The clip bank: every clip the mixer can play, registered on the game thread and never freed while the
// process runs, so the audio thread can read a clip by id without locks or lifetime worries.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sluice {

class ClipBank {
 public:
  static constexpr size_t kCapacity = 4096;

  // The process-wide bank (clips outlive every engine, so tests and scene reloads reuse them).
  static ClipBank& Shared();

  ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // Game thread. Registers a clip; kNoClip (and a log line) when it is empty or the bank is full.
  ClipId Add(AudioClip clip);
  // Game thread. The clip registered under `key`, rendering it with `render` on first use.
  ClipId Intern(const std::string& key, const std::function<AudioClip()>& render);

  // Any thread, for ids handed out before (a play command carries the id across, which publishes it).
  const AudioClip* Get(ClipId id) const;
  size_t size() const { return count_.load(std::memory_order_acquire); }

 private:
  std::unique_ptr<std::array<std::atomic<const AudioClip*>, kCapacity>> slots_;
  std::vector<std::unique_ptr<const AudioClip>> owned_;
  std::unordered_map<std::string, ClipId> keys_;
  std::atomic<size_t> count_{0};
};

}  // namespace sluice
