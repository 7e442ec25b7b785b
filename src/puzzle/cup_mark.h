// The mark on a measuring cup's side: a band as high as the cup's tolerance around its mark and a line at the
// mark itself, placed from the cup's own fill geometry so that the drawn liquid meets the line exactly when
// the count does. The band lights up green while the fill is in it and red once the cup is over.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class ContainerFill;
class Water_holder;

class CupMark : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> line;  // a Rect drawn at the mark; this object's own shape is the band
  sluice::Color idleColor{1, 1, 1, 0.28f};
  sluice::Color inColor{0.36f, 0.86f, 0.42f, 0.55f};
  sluice::Color overColor{0.95f, 0.3f, 0.3f, 0.6f};

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  // The height of `level` in the cup, and the inside's half width there, in the cup's local units.
  float HeightOf(float level) const;
  float HalfWidthAt(float y) const;

  Water_holder* holder_ = nullptr;
  ContainerFill* fill_ = nullptr;
};
