// The window on a spawn tube's side: it shows the colour of the liquid inside, and on a limited tube the
// column shrinks toward the back as the supply runs out, so the player reads both at a glance.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {
class ShapeRenderer;
}
class Spaw_tube;

class SpawTubeGauge : public sluice::Component {
 public:
  sluice::Ref<Spaw_tube> Tube;                 // defaults to the tube on this object
  sluice::Ref<sluice::ShapeRenderer> Liquid;   // the column drawn inside the window, full length at first

  void Start() override;
  void LateUpdate() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  float fullLength_ = 0;
  float fullOffset_ = 0;
};
