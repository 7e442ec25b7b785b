// A thrower: launches a copy of `Bullet` from `StartPoint` on a ballistic arc towards `EndPoint`.
#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class ThrowObject : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> StartPoint;
  sluice::Ref<sluice::GameObject> EndPoint;
  int Angle = 0;
  float V = 0;
  float Angle_Rad = 0;
  std::string Bullet;

  // The launch speed for a gravity of 10 units/s², and the signed launch angle. False (V = 0) when no
  // finite throw reaches the end point; `Unreachable` says why.
  bool CalV();
  // Why no throw can reach the end point from the start point at `Angle`, or empty when one can.
  std::string Unreachable() const;
  // Throws one object; returns it (null when the content is incomplete or the target unreachable).
  sluice::GameObject* Fire();

  void Deserialize(sluice::FieldReader& reader) override;
};
