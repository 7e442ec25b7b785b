// The pointer (mouse or primary touch, one and the same) and the device back key, per frame.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace sluice {

class Input {
 public:
  // Events fed by the platform or the QA driver between frames, in logical screen pixels.
  void QueuePointerDown(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueuePointerUp(Vec2 screen);
  void QueueBack();

  // Applies the queued events: at most one press and one release take effect per frame, in order;
  // anything beyond waits for the next frame, so every press and release is seen.
  void BeginFrame();

  bool pointerPressed() const { return pressed_; }    // went down this frame
  bool pointerReleased() const { return released_; }  // went up this frame
  bool pointerHeld() const { return held_; }
  Vec2 pointerScreen() const { return position_; }
  bool backPressed() const { return back_; }

 private:
  struct Event {
    enum class Kind { Down, Move, Up, Back } kind;
    Vec2 position;
  };
  std::vector<Event> queue_;
  Vec2 position_{540, 960};
  bool pressed_ = false, released_ = false, held_ = false, back_ = false;
};

}  // namespace sluice
