// Keeps the pixels of the leading part of a frame that did not change since the last one (the sky, the
// level's walls, whatever is drawn before the first thing that moves), so a software frame starts from
// them instead of drawing them again. Commands are compared by a hash of everything that decides their
// pixels, so the result is the frame drawn in full, pixel for pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/draw_list.h"
#include "engine/render/software_raster.h"

namespace sluice {

class FramePrefixCache {
 public:
  // Reads the new frame's commands; `setting` stands for all else that decides its pixels (clear colour,
  // output size). Returns how many leading commands Restore gives back (0: draw them all).
  int Begin(const DrawList& list, uint64_t setting);
  // Copies the kept pixels into the target.
  void Restore(PixelTarget target) const;
  // After how many commands this frame's pixels are worth keeping, or -1 for never.
  int KeepAfter() const { return keepAfter_; }
  void Keep(PixelTarget target);
  void Forget();
  // Room for the kept pixels of a target of this size, so that keeping them first allocates nothing.
  void Reserve(int width, int height) { pixels_.reserve(static_cast<size_t>(width) * static_cast<size_t>(height)); }

 private:
  std::vector<uint64_t> previous_, current_;  // a hash a command, of the last frame and of this one
  uint64_t previousSetting_ = 0, keptSetting_ = 0;
  std::vector<uint64_t> kept_;  // hashes of the commands the pixels hold
  std::vector<uint32_t> pixels_;
  int keptWidth_ = 0, keptHeight_ = 0;
  int keepAfter_ = -1;
};

}  // namespace sluice
