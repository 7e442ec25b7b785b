// A small panel in the screen's top-left corner with the frame rate and the time of the frame's phases
// (logic, physics, liquid, drawing), smoothed over the last frames and refreshed a few times a second so it
// can be read. F3 (or the QA
// script's `key f3`) shows and hides it; it is drawn over everything else.
#pragma once

#include "engine/base/draw_list.h"
#include "engine/base/frame_profile.h"

namespace sluice {

class FrameTimeOverlay {
 public:
  // The one the game shows (the snapshot reads whether it is up).
  static FrameTimeOverlay& Shared() {
    static FrameTimeOverlay overlay;
    return overlay;
  }

  void Toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }
  // Takes the last finished frame's times and the real seconds since the frame before it.
  void Sample(const FrameProfile& profile, double frameSeconds);
  // Adds the panel at the end of `list` (on top), when shown.
  void AppendTo(DrawList& list) const;

 private:
  bool visible_ = false;
  bool sampled_ = false;
  double fps_ = 0;
  double phaseMs_[4] = {};  // logic, physics, liquid, draw
  double shownFps_ = 0, shownMs_[4] = {};
  double sinceShown_ = 0;
};

}  // namespace sluice
