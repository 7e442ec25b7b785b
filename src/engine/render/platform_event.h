// What the platform tells the game between frames: the pointer, the back key and the app's lifecycle.
#pragma once

#include "engine/base/math.h"

namespace sluice {

struct PlatformEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, Back, Quit, Pause, Resume, Resize };
  Type type = Type::PointerMove;
  Vec2 position;  // pointer events: logical pixels (origin top-left, y down); Resize: the output in pixels
};

}  // namespace sluice
