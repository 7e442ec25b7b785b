// Keeps the UI element on its object at a width-to-height ratio while enabled, one side following the other.
// Switched off, the element keeps the size it last had.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class RatioFitter : public Component {
 public:
  enum class FitMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2 };
  FitMode fitMode = FitMode::None;
  float widthToHeight = 1;  // width / height

  void LateUpdate() override;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
