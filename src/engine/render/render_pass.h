// Turns the live scene into one frame's DrawList: world renderers through the main camera first, by
// sorting order and then hierarchy order; then screen-space UI, by its canvas's sorting order, the
// canvas's plane distance (farther first), the element's sorting order and then hierarchy order.
#pragma once

#include <vector>

#include "engine/base/draw_list.h"

namespace sluice {

class Engine;
class Component;

class RenderPass {
 public:
  // Fills `out` and returns the colour to clear the frame with (the main camera's background).
  static Color BuildFrame(Engine& engine, DrawList& out);
  // The enabled screen-space components on active objects, back to front.
  static std::vector<Component*> ScreenItems(Engine& engine);
  static void ScreenItems(Engine& engine, std::vector<Component*>& out);  // into `out`, emptied first
};

}  // namespace sluice
