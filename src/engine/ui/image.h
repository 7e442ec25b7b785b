// A filled rectangle, circle or polygon: a flat colour or a vertical gradient, rounded corners, an outline
// and a partial fill (progress bars).
#pragma once

#include <vector>

#include "engine/ui/ui_element.h"

namespace sluice {

class UIImage : public UIElement {
 public:
  enum class Shape { Rect = 0, Circle = 1, Polygon = 2 };
  enum class FillMethod { None, Horizontal, Vertical };
  Shape shape = Shape::Rect;
  // Polygon: corners in reference pixels around the element's centre, stretched with the element's
  // rectangle and turned with its transform.
  std::vector<Vec2> points;
  Color color{1, 1, 1, 1};
  float cornerRadius = 0;  // Rect only
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
  bool gradient = false;
  Color colorBottom{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;  // Rect only
  float fillAmount = 1.0f;  // 0..1 of the rectangle shown, from the left (or the bottom)

  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;
};

}  // namespace sluice
