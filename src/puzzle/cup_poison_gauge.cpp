/*
 * Each frame turns the holder's poison into a share from 0 to 1 and sizes, places and colours the
 * bar by it.
 */
#include "puzzle/cup_poison_gauge.h"

#include <algorithm>

#include "engine/render/shape_renderer.h"
#include "engine/scene/field_reader.h"
#include "puzzle/water_holder.h"

void CupPoisonGauge::Start() {
  holder_ = gameObject().GetComponentInParent<Water_holder>();
  if (!holder_) sluice::LogWarning("poison gauge '" + gameObject().name + "' is not inside a container");
}

void CupPoisonGauge::Update() {
  sluice::GameObject* b = bar.Get();
  auto* shape = b ? b->GetComponent<sluice::ShapeRenderer>() : nullptr;
  if (!holder_ || !shape) return;
  // A limit of 0 or less is not divided by: there, the least poison fills the bar.
  const float share = holder_->poisonLimit > 0 ? std::clamp(holder_->Poison / holder_->poisonLimit, 0.0f, 1.0f)
                                               : (holder_->Poison > 0 ? 1.0f : 0.0f);
  shape->visible = share > 0;
  const float height = (top - bottom) * share;
  shape->size.y = height;
  // The centre goes up by half the height, so the lower edge stays at bottom: from 0 to 1, a share
  // of 0.5 gives height 0.5 and centre 0.25.
  b->transform().localPosition.y = bottom + height / 2;
  shape->color = holder_->IsPoison() ? sluice::Color{0.12f, 0.1f, 0.12f, 1} : sluice::Color{0.45f, 0.38f, 0.3f, 0.95f};
}

void CupPoisonGauge::Deserialize(sluice::FieldReader& r) {
  r.Field("bar", bar);
  r.Field("bottom", bottom);
  r.Field("top", top);
}
