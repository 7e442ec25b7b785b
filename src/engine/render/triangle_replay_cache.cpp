#include "engine/render/triangle_replay_cache.h"

#include <algorithm>

namespace sluice {

TriangleReplayCache::TriangleReplayCache() {
  // Every slot and the keys of a busy frame up front, each slot with room for a typical command's pixels: the
  // recordings that start in play grow into storage made before it.
  constexpr size_t kKeys = 256, kSpans = 1024, kColors = 4096;
  entries_.resize(kMaxRecordings);
  for (Entry& e : entries_) {
    e.recording.spans.reserve(kSpans);
    e.recording.colors.reserve(kColors);
  }
  seen_.reserve(kKeys);
  seenBefore_.reserve(kKeys);
}

void TriangleReplayCache::BeginFrame() {
  seenBefore_.swap(seen_);
  seen_.clear();
  for (Entry& e : entries_) e.used = false;
}

const RasterRecording* TriangleReplayCache::Find(uint64_t key, PixelTarget target) {
  seen_.push_back(key);
  for (Entry& e : entries_) {
    if (!e.live || e.key != key) continue;
    e.used = true;
    // Even an entry that cannot be played was marked used, so it lives on and stops Record from
    // trying its key again.
    return !e.tooLarge && e.recording.Fits(target) ? &e.recording : nullptr;
  }
  return nullptr;
}

RasterRecording* TriangleReplayCache::Record(uint64_t key, PixelTarget target) {
  if (std::find(seenBefore_.begin(), seenBefore_.end(), key) == seenBefore_.end()) return nullptr;
  for (const Entry& e : entries_)
    if (e.live && e.key == key) return nullptr;  // too large, or made for another target
  auto slot = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; });
  if (slot == entries_.end()) return nullptr;
  slot->key = key;
  slot->used = slot->live = true;
  slot->tooLarge = false;
  slot->recording.Start(target);
  return &slot->recording;
}

void TriangleReplayCache::EndFrame() {
  for (Entry& e : entries_) {
    // The slot becomes free for another key.
    if (!e.used) e.live = false;
    // A few screens' worth of pixels at most; what is refused lets its storage go.
    const size_t budget = 4 * static_cast<size_t>(e.recording.width) * e.recording.height;
    if (e.live && !e.tooLarge && e.recording.Entries() > budget) {
      e.tooLarge = true;
      e.recording = RasterRecording{};
    }
  }
}

}  // namespace sluice
