// The fight's two bars at the top of the play field: the character's health and the stage's progress (the
// share of the schedule's health destroyed). Each fill is a bar shape grown from its left end.
#pragma once

#include "engine/render/shape_renderer.h"

class MiniGameBars : public sluice::Component {
 public:
  sluice::Ref<sluice::ShapeRenderer> healthFill;
  sluice::Ref<sluice::ShapeRenderer> progressFill;
  float healthWidth = 3;    // world units of a full bar
  float progressWidth = 6;

  // A fill's size and offset for a share (clamped to 0..1) of a bar `width` long whose left end stays put.
  static void Fill(sluice::ShapeRenderer& fill, float share, float width);

  void LateUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
