// Turns its object about z at a steady speed: the wall pin's motor, and a spinner for decorations and obstacles.
#pragma once

#include "engine/scene/game_object.h"

class RotateEffect : public sluice::Component {
 public:
  float rota = 0;
  bool IsRestart = true;
  bool IsInit = false;
  bool IsRotate_left = true;
  float _SpeedRotZ = 50;
  float _SpeedRotY = 50;

  float Rota() const { return rota; }
  float SpeedRotZ() const { return _SpeedRotZ; }
  void SetSpeedRotZ(float degreesPerSecond) { _SpeedRotZ = degreesPerSecond; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
