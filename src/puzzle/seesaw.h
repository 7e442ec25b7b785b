// A plank that turns about a pin at its object's origin, held by its parent (the stand): liquid landing on
// one arm tips it that way, within `limit` degrees either side of where it was placed. A little friction
// at the pin keeps an empty plank from rocking for ever.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Seesaw : public sluice::Component {
 public:
  float limit = 25;        // degrees either side of the placed angle
  float friction = 0.4f;   // torque the pin resists turning with
  float tipSpeed = 35;     // degrees a second that count as tipping (and sound once)

  // Degrees the plank has turned from where it was placed (positive: counter-clockwise).
  float Tilt() const;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  float restAngle_ = 0;
  bool jointMade_ = false;
  bool tipping_ = false;
  sluice::Ref<sluice::GameObject> stand_;
};
