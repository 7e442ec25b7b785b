// The boxes of the layers' UI on screen now (elements under a canvas), and the rules a composed screen keeps
// over them: every button a tap reaches is a fingertip wide, lies on the screen and overlaps no other such
// button; every label lies on the screen, inside the drawn box it is written on, not partly under a button of
// its layer, and not showing through a see-through box of a layer above (a screen-wide dim aside); its text
// fits its box (text_fit.h) and overlaps no other label's text in its layer. QA runs
// read both (the snapshot's `ui.elements` and `ui.layoutFaults`).
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

namespace sluice {

class Engine;

// 44 CSS px on a 390 px wide page, in reference pixels (1080 wide): a fingertip.
inline constexpr float kMinTouchTarget = 44.0f * 1080.0f / 390.0f;

struct UIBox {
  enum class Kind { Button, Text, Image };
  Kind kind;
  std::string path;  // object names from the layer's root, joined by '/'
  Rect rect;         // logical screen pixels
  Rect ink;          // a label's: the block its text fills as drawn (empty when the fonts are not loaded)
};

const char* ToString(UIBox::Kind kind);

// Every shown element (active, enabled, not faded out): the buttons a tap could press now, the labels with
// text and the images, in hierarchy order.
std::vector<UIBox> VisibleUIBoxes(Engine& engine);

// One line per broken rule, empty for a composed screen.
std::vector<std::string> LayoutFaults(Engine& engine);

}  // namespace sluice
