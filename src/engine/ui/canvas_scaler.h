// How a layer was authored to scale: its reference resolution and match settings. Data only, for code
// that sizes elements by the screen's shape (the layout itself follows layout.h).
#pragma once

#include "engine/render/screen_fit.h"
#include "engine/scene/game_object.h"

namespace sluice {

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  Vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
