// How a canvas maps its reference resolution to the window: the values UI elements read to adapt to the
// screen's aspect.
#pragma once

#include "engine/scene/game_object.h"

namespace sluice {

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
