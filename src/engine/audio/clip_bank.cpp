#include "engine/audio/clip_bank.h"

#include "engine/base/log.h"

namespace sluice {

ClipBank& ClipBank::Shared() {
  static ClipBank bank;
  return bank;
}

ClipBank::ClipBank() : slots_(std::make_unique<std::array<std::atomic<const AudioClip*>, kCapacity>>()) {
  for (auto& slot : *slots_) slot.store(nullptr, std::memory_order_relaxed);
}

ClipId ClipBank::Add(AudioClip clip) {
  if (clip.frames() == 0 || (clip.channels != 1 && clip.channels != 2)) {
    LogWarning("audio: an empty or malformed clip is not registered");
    return kNoClip;
  }
  const size_t index = count_.load(std::memory_order_relaxed);
  if (index >= kCapacity) {
    LogWarning("audio: the clip bank is full; clip dropped");
    return kNoClip;
  }
  owned_.push_back(std::make_unique<const AudioClip>(std::move(clip)));
  (*slots_)[index].store(owned_.back().get(), std::memory_order_release);
  count_.store(index + 1, std::memory_order_release);
  return static_cast<ClipId>(index + 1);
}

ClipId ClipBank::Intern(const std::string& key, const std::function<AudioClip()>& render) {
  if (auto it = keys_.find(key); it != keys_.end()) return it->second;
  const ClipId id = Add(render());
  if (id != kNoClip) keys_.emplace(key, id);
  return id;
}

const AudioClip* ClipBank::Get(ClipId id) const {
  if (id == kNoClip || id > kCapacity) return nullptr;
  return (*slots_)[id - 1].load(std::memory_order_acquire);
}

}  // namespace sluice
