// The liquid a cup has taken, drawn inside it: the cup swallows every particle it counts, so without this
// the player would see an empty cup fill up only in numbers.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Water_holder;

class ContainerFill : public sluice::Component {
 public:
  // The inside of the cup, in the cup's local units: a trapezoid from the floor to the brim.
  float floorY = 0.05f;
  float brimY = 1.8f;
  float floorHalfWidth = 0.85f;
  float brimHalfWidth = 1.2f;
  float riseSpeed = 1.5f;  // how fast the drawn level catches up, in fill fractions per second
  // Rides on the surface as the cup fills (the cup's character); it never sinks below where it was placed.
  sluice::Ref<sluice::GameObject> floater;
  float floatDepth = 0.35f;  // how far below the surface the floater's origin sits

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  Water_holder* holder_ = nullptr;
  float shown_ = 0;  // the drawn level, 0..1 of full
  float floaterRestY_ = 0;
};
