/*
 * Scales a drawn column to match a tube's remaining supply. Start finds the tube, records the
 * column's full length and offset and takes on the source's colour; LateUpdate works from those
 * recorded values each frame, so rounding never builds up.
 */
#include "puzzle/spaw_tube_gauge.h"

#include "engine/base/log.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/field_reader.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/water_manager.h"

void SpawTubeGauge::Start() {
  if (!Tube) Tube = GetComponent<Spaw_tube>();
  sluice::ShapeRenderer* liquid = Liquid.Get();
  if (!Tube || !liquid) {
    sluice::LogWarning("tube gauge on '" + gameObject().name + "' needs a tube and a liquid column");
    return;
  }
  fullLength_ = liquid->size.x;
  fullOffset_ = liquid->offset.x;
  if (WaterManager* source = Tube->Water_holder.Get()) {
    const sluice::Color color = source->GetColor();
    liquid->color = color;
    // A quarter of the way to black with the alpha kept: a red of 0.8 becomes 0.6 at the bottom.
    liquid->colorBottom = sluice::Lerp(color, sluice::Color{0, 0, 0, color.a}, 0.25f);
  }
}

void SpawTubeGauge::LateUpdate() {
  Spaw_tube* tube = Tube.Get();
  sluice::ShapeRenderer* liquid = Liquid.Get();
  if (!tube || !liquid || tube->MaxWater <= 0) return;
  // The column keeps its back (+x) end and gives up length at the nozzle end, where the drops leave.
  const float left = static_cast<float>(tube->currentWater) / static_cast<float>(tube->MaxWater);
  liquid->size.x = fullLength_ * left;
  // Moving the centre by half the lost length holds the +x end still: length 2 at offset 0 becomes
  // length 1 at offset 0.5, and both end at 1.
  liquid->offset.x = fullOffset_ + fullLength_ * (1 - left) / 2;
  liquid->visible = tube->currentWater > 0;
}

void SpawTubeGauge::Deserialize(sluice::FieldReader& r) {
  r.Field("Tube", Tube);
  r.Field("Liquid", Liquid);
}
