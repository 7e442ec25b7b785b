#include "engine/render/frame_prefix_cache.h"

#include <algorithm>
#include <cstring>

namespace sluice {
namespace {

// A fast 64-bit mix over whole words; it needs to tell frames apart, not to resist attack.
struct Hasher {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  void Word(uint64_t w) {
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    Word(tail ^ size << 56);
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

uint64_t HashCommand(const DrawList& list, const DrawCommand& c) {
  Hasher hash;
  hash.Value(c.kind);
  switch (c.kind) {
    case DrawCommand::Kind::Triangles: {
      const int first = std::clamp(c.firstVertex, 0, static_cast<int>(list.Vertices().size()));
      const int count = std::clamp(c.vertexCount, 0, static_cast<int>(list.Vertices().size()) - first);
      hash.Bytes(list.Vertices().data() + first, sizeof(DrawVertex) * count);
      break;
    }
    case DrawCommand::Kind::Text: {
      if (c.index < 0 || c.index >= static_cast<int>(list.Texts().size())) break;
      const DrawText& t = list.Texts()[c.index];
      hash.Bytes(t.text.data(), t.text.size());
      hash.Value(t.position), hash.Value(t.size), hash.Value(t.color), hash.Value(t.align);
      hash.Value(t.bold), hash.Value(t.maxWidth), hash.Value(t.outlineWidth), hash.Value(t.outlineColor);
      break;
    }
    case DrawCommand::Kind::Image: {
      if (c.index < 0 || c.index >= static_cast<int>(list.Images().size())) break;
      const DrawImage& image = list.Images()[c.index];
      hash.Value(image.width), hash.Value(image.height), hash.Value(image.destination), hash.Value(image.smooth);
      if (image.pixels) hash.Bytes(image.pixels->data(), image.pixels->size() * sizeof(uint32_t));
      break;
    }
  }
  return hash.h;
}

}  // namespace

int FramePrefixCache::Begin(const DrawList& list, uint64_t setting) {
  // Only the leading commands matter: hashing stops one past the first that differs from the last frame,
  // which is enough for the kept part to grow a command a frame while the frame holds still.
  const auto& commands = list.Commands();
  const bool sameSetting = setting == previousSetting_;
  size_t stable = 0;
  current_.clear();
  for (const DrawCommand& c : commands) {
    current_.push_back(HashCommand(list, c));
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
