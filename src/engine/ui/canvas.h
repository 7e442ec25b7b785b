// A canvas groups the UI below it: one draw order, one transparency group, one switch for input.
// A canvas below another canvas is a child canvas: its own order places its subtree among the others.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"

namespace sluice {

class UICanvas : public Component {
 public:
  int sortingOrder = 0;
  float planeDistance = 100;  // only orders canvases of equal sortingOrder: the nearer one draws in front
  float alpha = 1.0f;         // the transparency group: multiplies every element below
  bool blocksRaycasts = true;  // false: elements below take no pointer hits (presses pass through)
  bool interactable = true;    // false: no element below takes input
  // A canvas-only object covers its parent (the screen for a root canvas), so anchors of the elements
  // below it work against the whole screen; set other anchors to pin the canvas itself.
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};

  void Deserialize(FieldReader& reader) override;
};

// The nearest canvas at or above `object`, or null.
const UICanvas* CanvasOf(const GameObject& object);
// The product of the alphas of every canvas and transparency group at or above `object`.
float CanvasAlpha(const GameObject& object);

}  // namespace sluice
