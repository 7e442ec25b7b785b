// The steady turning of a ball: from angle 0 at its start, at `speed` degrees a second, counter-clockwise
// for a ball released on the right and clockwise for one released on the left.
#pragma once

#include "engine/physics/physics.h"
#include "minigame/ball_size_level.h"

class RotationRigidbody2D : public sluice::Component {
 public:
  sluice::Ref<sluice::Rigidbody2D> rigid2D;
  bool isRotate = false;
  float rotationValuel = 0;
  float speed = 50;
  float _speed = 0;

  void StartRotate(BALL_DIRECTION direction);
  void StopRotate() { isRotate = false; }

  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void ApplyAngle();
};
