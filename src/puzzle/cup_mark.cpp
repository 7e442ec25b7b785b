/*
 * Places the mark once in Start from the fill's trapezoid, after which Update only recolours the
 * band from the holder's state. HeightOf turns a level into a height and HalfWidthAt turns that
 * height into a half width. Both read fill_ and HeightOf reads holder_ too, so they may run only
 * once Start has found the two.
 */
#include "puzzle/cup_mark.h"

#include <algorithm>

#include "engine/render/shape_renderer.h"
#include "engine/scene/field_reader.h"
#include "puzzle/container_fill.h"
#include "puzzle/water_holder.h"

void CupMark::Start() {
  holder_ = gameObject().GetComponentInParent<Water_holder>();
  fill_ = holder_ ? holder_->gameObject().GetComponentInChildren<ContainerFill>() : nullptr;
  if (!holder_ || !fill_ || !holder_->measuring()) {
    sluice::LogWarning("cup mark '" + gameObject().name + "' is not inside a measuring cup with a fill");
    gameObject().SetActive(false);
    return;
  }
  const float low = HeightOf(holder_->mark - holder_->markTolerance);
  const float high = HeightOf(holder_->mark + holder_->markTolerance);
  if (auto* band = GetComponent<sluice::ShapeRenderer>()) {
    band->shape = sluice::ShapeKind::Polygon;
    // Corners run from bottom left round to top left; each edge takes the half width at its own
    // height, so the band leans with the walls.
    band->points = {{-HalfWidthAt(low), low}, {HalfWidthAt(low), low}, {HalfWidthAt(high), high}, {-HalfWidthAt(high), high}};
  }
  if (sluice::GameObject* l = line.Get()) {
    const float y = HeightOf(holder_->mark);
    l->transform().localPosition = {0, y, l->transform().localPosition.z};
    if (auto* shape = l->GetComponent<sluice::ShapeRenderer>()) shape->size.x = 2 * HalfWidthAt(y) + 0.3f;
  }
}

void CupMark::Update() {
  if (!holder_) return;
  auto* band = GetComponent<sluice::ShapeRenderer>();
  if (!band) return;
  // Over is tested first, so it wins if the cup also counts as filled.
  band->color = holder_->IsOverMark() ? overColor : holder_->IsWaterFill() ? inColor : idleColor;
}

float CupMark::HeightOf(float level) const {
  // The clamp stops a tolerance that reaches past empty or full at the floor or the brim. With
  // floorY 0.05 and brimY 1.8, half of fullLevel lies at 0.925.
  const float share = std::clamp(level / holder_->fullLevel, 0.0f, 1.0f);
  return fill_->floorY + (fill_->brimY - fill_->floorY) * share;
}

float CupMark::HalfWidthAt(float y) const {
  const float share = (y - fill_->floorY) / (fill_->brimY - fill_->floorY);
  return fill_->floorHalfWidth + (fill_->brimHalfWidth - fill_->floorHalfWidth) * share;
}

void CupMark::Deserialize(sluice::FieldReader& r) {
  r.Field("line", line);
  r.Field("idleColor", idleColor);
  r.Field("inColor", inColor);
  r.Field("overColor", overColor);
}
