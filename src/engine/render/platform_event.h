// What the platform tells the game between frames: the pointer, the back key, developer keys and the app's
// lifecycle.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/input.h"

namespace sluice {

struct PlatformEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, Back, Key, Quit, Pause, Resume, Resize };
  Type type = Type::PointerMove;
  Vec2 position;  // pointer events: logical pixels (origin top-left, y down); Resize: the output in pixels
  Key key = Key::F2;  // Key events
};

}  // namespace sluice
