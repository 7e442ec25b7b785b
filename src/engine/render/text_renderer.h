// Text in the world (labels on moving objects): drawn at its object's position, its height in world units
// scaled with the object, so it follows, grows and shrinks with what carries it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/game_object.h"

namespace sluice {

class TextRenderer : public Component {
 public:
  std::string text;
  std::string textId;     // the string table's text in the player's language, `text` the English fallback
  float fontSize = 0.5f;  // world units, before the object's scale
  Color color{1, 1, 1, 1};
  bool bold = true;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // world units
  int sortingOrder = 0;

  bool IsRenderer() const override { return !text.empty(); }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Update() override { Localize(); }
  void Deserialize(FieldReader& reader) override;

 private:
  void Localize();
  std::string english_;
  uint64_t revision_ = 0;
};

}  // namespace sluice
