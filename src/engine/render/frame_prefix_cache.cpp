#include "engine/render/frame_prefix_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/render/draw_command_hash.h"

namespace sluice {

int FramePrefixCache::Begin(const DrawList& list, uint64_t setting) {
  // Only the leading commands matter: hashing stops one past the first that differs from the last frame,
  // which is enough for the kept part to grow a command a frame while the frame holds still.
  const auto& commands = list.Commands();
  const bool sameSetting = setting == previousSetting_;
  size_t stable = 0;
  // As long as the list can grow before it allocates itself.
  for (auto* hashes : {&current_, &previous_, &kept_})
    if (hashes->capacity() < commands.capacity()) hashes->reserve(commands.capacity());
  current_.clear();
  for (const DrawCommand& c : commands) {
    current_.push_back(HashDrawCommand(list, c));
    const size_t i = current_.size() - 1;
    if (!sameSetting || i >= previous_.size() || current_[i] != previous_[i]) break;
    stable = i + 1;
  }
  const bool keptHolds = !kept_.empty() && setting == keptSetting_ && kept_.size() <= current_.size() &&
                         std::equal(kept_.begin(), kept_.end(), current_.begin());
  if (!keptHolds) kept_.clear();
  keepAfter_ = stable > kept_.size() ? static_cast<int>(stable) : -1;
  previous_.swap(current_);
  previousSetting_ = setting;
  keptSetting_ = setting;
  return static_cast<int>(kept_.size());
}

void FramePrefixCache::Restore(PixelTarget target) const {
  if (kept_.empty() || target.width != keptWidth_ || target.height != keptHeight_) return;
  for (int y = 0; y < target.height; ++y)
    std::memcpy(target.pixels + static_cast<ptrdiff_t>(y) * target.pitch, pixels_.data() + static_cast<ptrdiff_t>(y) * keptWidth_,
                sizeof(uint32_t) * keptWidth_);
}

void FramePrefixCache::Keep(PixelTarget target) {
  if (keepAfter_ < 0) return;
  keptWidth_ = target.width, keptHeight_ = target.height;
  pixels_.resize(static_cast<size_t>(keptWidth_) * keptHeight_);
  for (int y = 0; y < target.height; ++y)
    std::memcpy(pixels_.data() + static_cast<ptrdiff_t>(y) * keptWidth_, target.pixels + static_cast<ptrdiff_t>(y) * target.pitch,
                sizeof(uint32_t) * keptWidth_);
  kept_.assign(previous_.begin(), previous_.begin() + keepAfter_);  // this frame's hashes, now in previous_
  keepAfter_ = -1;
}

void FramePrefixCache::Forget() {
  kept_.clear();
  previous_.clear();
  keepAfter_ = -1;
}

}  // namespace sluice
