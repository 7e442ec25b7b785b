#include "engine/scene/input.h"

#include <algorithm>

namespace sluice {

void Input::QueuePointerDown(Vec2 s) { queue_.push_back({Event::Kind::Down, s}); }
void Input::QueuePointerMove(Vec2 s) { queue_.push_back({Event::Kind::Move, s}); }
void Input::QueuePointerUp(Vec2 s) { queue_.push_back({Event::Kind::Up, s}); }
void Input::QueuePointerUp() {
  Vec2 at = position_;
  for (const Event& e : queue_)
    if (e.kind == Event::Kind::Down || e.kind == Event::Kind::Move || e.kind == Event::Kind::Up) at = e.position;
  QueuePointerUp(at);
}
void Input::QueueBack() { queue_.push_back({Event::Kind::Back, {}}); }

void Input::QueueKey(Key key) { queue_.push_back({Event::Kind::Key, {}, key}); }

bool Input::keyPressed(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::BeginFrame() {
  if (!held_) captured_ = false;  // the captured press ended last frame
  pressed_ = released_ = back_ = false;
  keys_.clear();
  size_t used = 0;
  for (; used < queue_.size(); ++used) {
    const Event& e = queue_[used];
    if (e.kind == Event::Kind::Down) {
      if (pressed_ || released_) break;  // a second press this frame waits
      pressed_ = held_ = true;
      position_ = e.position;
    } else if (e.kind == Event::Kind::Up) {
      // Not in its press's frame: a tube or slider updated before the pin manager took the press would
      // never see it end.
      if (released_ || pressed_) break;
      released_ = true;
      held_ = false;
      position_ = e.position;
    } else if (e.kind == Event::Kind::Move) {
      if (released_) break;  // moves after a release belong to the next frame
      position_ = e.position;
    } else if (e.kind == Event::Kind::Key) {
      keys_.push_back(e.key);
    } else {
      back_ = true;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(used));
}

}  // namespace sluice
