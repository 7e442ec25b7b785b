/*
 * Draws the liquid in a container as a polygon rebuilt every frame. Start finds the holder among
 * the parents; Update turns its water level into a filled share from 0 to 1, eases the shown share
 * towards it, and derives colour, surface height, width and floater position from that.
 */
#include "puzzle/container_fill.h"

#include <algorithm>

#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "puzzle/water_holder.h"

namespace {
constexpr int kWaveSteps = 8;  // the surface's segments

// How far the poison has darkened the liquid, 0 to 1; a container poisoned by any poison at all shows it fully.
float PoisonShade(const Water_holder& holder) {
  // With a limit of 4, a Poison of 1 gives 0.25. The test also avoids dividing by zero.
  return holder.poisonLimit > 0 ? std::min(1.0f, holder.Poison / holder.poisonLimit) : 1.0f;
}
}  // namespace

void ContainerFill::Start() {
  holder_ = gameObject().GetComponentInParent<Water_holder>();
  if (!holder_) sluice::LogWarning("cup fill '" + gameObject().name + "' is not inside a container");
  if (auto* f = floater.Get()) floaterRestY_ = f->transform().localPosition.y;
  if (auto* shape = GetComponent<sluice::ShapeRenderer>()) {  // room for the outline Update gives it
    // Two floor corners and nine surface points make the 11 places.
    shape->points.reserve(kWaveSteps + 3);
    shape->ReserveOutline(kWaveSteps + 3);
  }
}

void ContainerFill::Update() {
  auto* shape = GetComponent<sluice::ShapeRenderer>();
  if (!holder_ || !shape) return;
  const float target = std::clamp(holder_->CurrentWaterLevel / holder_->fullLevel, 0.0f, 1.0f);
  // The surface rises at riseSpeed but drops at once when the level falls, because the smaller
  // value wins.
  shown_ = std::min(target, shown_ + riseSpeed * engine().time.deltaTime);
  shape->visible = shown_ > 0.001f;
  if (!shape->visible) return;
  const size_t color = static_cast<size_t>(holder_->_Color);
  // A colour index outside the list falls back to white.
  sluice::Color c = color < holder_->Color_list.size() ? holder_->Color_list[color] : sluice::Color{1, 1, 1, 1};
  if (holder_->Poison > 0) c = sluice::Lerp(c, {0.25f, 0.22f, 0.2f, 1}, PoisonShade(*holder_));
  // Comes on top of the poison shade, so both can darken the same liquid.
  if (holder_->IsOverMark()) c = sluice::Lerp(c, {0.25f, 0.22f, 0.2f, 1}, 0.5f);
  shape->color = c.WithAlpha(0.9f);
  shape->gradient = true;
  shape->colorBottom = sluice::Lerp(c, {0, 0, 0, 1}, 0.25f).WithAlpha(0.95f);
  const float top = floorY + (brimY - floorY) * shown_;
  const float topHalf = floorHalfWidth + (brimHalfWidth - floorHalfWidth) * shown_;
  // The floater rests at its starting height until the surface is high enough to carry it.
  if (auto* f = floater.Get()) f->transform().localPosition.y = std::max(floaterRestY_, top - floatDepth);
  // A gentle wave on the surface keeps it reading as liquid.
  const float t = static_cast<float>(engine().time.time);
  shape->shape = sluice::ShapeKind::Polygon;
  shape->points.clear();
  shape->points.push_back({-floorHalfWidth, floorY});
  shape->points.push_back({floorHalfWidth, floorY});
  // Runs from right to left, carrying on from the right floor corner so that the outline does not
  // cross itself.
  for (int i = 0; i <= kWaveSteps; ++i) {
    const float u = 1.0f - static_cast<float>(i) / kWaveSteps;
    const float x = -topHalf + 2 * topHalf * u;
    shape->points.push_back({x, top + 0.03f * std::sin(t * 3.0f + x * 4.0f)});
  }
}

// The holder and the floater's resting height are not read here; Start works them out.
void ContainerFill::Deserialize(sluice::FieldReader& r) {
  r.Field("floorY", floorY);
  r.Field("brimY", brimY);
  r.Field("floorHalfWidth", floorHalfWidth);
  r.Field("brimHalfWidth", brimHalfWidth);
  r.Field("riseSpeed", riseSpeed);
  r.Field("floater", floater);
  r.Field("floatDepth", floatDepth);
}
