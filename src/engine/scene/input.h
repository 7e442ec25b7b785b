// The pointer (mouse or primary touch, one and the same), the device back key and a few keyboard keys
// (developer shortcuts), per frame.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace sluice {

// Keyboard keys the game listens to; a desktop keyboard only, so nothing a player needs may depend on one.
enum class Key { F2, F3, F12 };

class Input {
 public:
  // Events fed by the platform or the QA driver between frames, in logical screen pixels.
  void QueuePointerDown(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueuePointerUp(Vec2 screen);
  // Lets go where the pointer is once the events already queued have taken effect.
  void QueuePointerUp();
  void QueueBack();
  void QueueKey(Key key);

  // Applies the queued events: at most one press and one release take effect per frame, in order, and a
  // release never in the frame of its press; anything beyond waits for the next frame. So every press and
  // release is seen, and whatever a press started (a held tube, a dragged slider) sees that press end.
  void BeginFrame();

  // The world's view: a press the UI took (CapturePointer) is hidden from its press to its release.
  bool pointerPressed() const { return pressed_ && !captured_; }    // went down this frame
  bool pointerReleased() const { return released_ && !captured_; }  // went up this frame
  bool pointerHeld() const { return held_ && !captured_; }
  Vec2 pointerScreen() const { return position_; }
  bool backPressed() const { return back_; }
  bool keyPressed(Key key) const;  // went down this frame

  // The raw view, for the UI's pointer routing.
  bool rawPressed() const { return pressed_; }
  bool rawReleased() const { return released_; }
  bool rawHeld() const { return held_; }
  // Hands the current press to the UI until its release.
  void CapturePointer() { captured_ = pressed_ || held_; }
  bool pointerCaptured() const { return captured_; }

 private:
  struct Event {
    enum class Kind { Down, Move, Up, Back, Key } kind;
    Vec2 position;
    Key key = Key::F2;
  };
  std::vector<Event> queue_;
  Vec2 position_{540, 960};
  bool pressed_ = false, released_ = false, held_ = false, back_ = false;
  bool captured_ = false;
  std::vector<Key> keys_;  // pressed this frame
};

}  // namespace sluice
