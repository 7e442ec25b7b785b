// A teleport hole: liquid that falls in comes out at `Hole_out` with the speed it had.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Tele_hole : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> Hole_out;
  sluice::Ref<sluice::GameObject> Fx_in;
  sluice::Ref<sluice::GameObject> Fx_out;

  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;
};
