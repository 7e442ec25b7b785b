// Text in the world (labels on moving objects): drawn at its object's position, its height in world units
// scaled with the object, so it follows, grows and shrinks with what carries it.
#pragma once

#include <string>

#include "engine/scene/game_object.h"

namespace sluice {

class TextRenderer : public Component {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units, before the object's scale
  Color color{1, 1, 1, 1};
  bool bold = true;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // world units
  int sortingOrder = 0;

  bool IsRenderer() const override { return !text.empty(); }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
