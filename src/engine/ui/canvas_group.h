// A transparency group: fades a subtree as a whole and can take it out of input, without being a canvas of
// its own (its elements keep their canvas's draw order). Open and close animations fade layers with it.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // false: no element below takes input
  bool blocksRaycasts = true;  // false: presses pass through the subtree

  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
