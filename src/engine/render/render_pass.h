// Turns the live scene into one frame's DrawList: world renderers through the main camera first,
// then screen-space UI, each sorted by draw order and then by hierarchy order.
#pragma once

#include <vector>

#include "engine/base/draw_list.h"

namespace sluice {

class Engine;
class UIElement;

class RenderPass {
 public:
  // Fills `out` and returns the colour to clear the frame with (the main camera's background).
  static Color BuildFrame(Engine& engine, DrawList& out);
  // UI elements that take hits under a screen point, top-most first.
  static std::vector<UIElement*> HitTest(Engine& engine, Vec2 screen);
};

}  // namespace sluice
