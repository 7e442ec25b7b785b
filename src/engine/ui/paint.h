// How an element's colours are modulated as it draws: its canvases' transparency group, and the darker
// tint of a button held down (which covers the button's icons and labels too).
#pragma once

#include "engine/base/math.h"

namespace sluice {

class GameObject;

struct UIPaint {
  float alpha = 1;  // product of the canvas alphas above
  float shade = 1;  // colour multiplier, below 1 under a pressed button

  Color Apply(Color c) const { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }
};

UIPaint PaintOf(const GameObject& object);

}  // namespace sluice
