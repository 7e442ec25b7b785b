/*
 * Builds up an angle from frame time and writes it to the transform every frame, so the stored
 * angle, not the transform, decides the pose.
 */
#include "puzzle/rotate_effect.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void RotateEffect::OnEnable() {
  if (!IsRestart) return;
  transform().SetEulerAngles({0, _SpeedRotY, 0});
  rota = 0;
}

void RotateEffect::Start() {
  if (IsInit) rota = transform().rotationZ();
}

void RotateEffect::Update() {
  rota += engine().time.deltaTime * _SpeedRotZ * (IsRotate_left ? 1.0f : -1.0f);
  rota = std::fmod(rota, 360.0f);
  // fmod keeps the sign of its input, so a clockwise turn can land below zero; -10 becomes 350
  // here.
  if (rota < 0) rota += 360;
  transform().SetEulerAngles({0, _SpeedRotY, rota});
}

void RotateEffect::Deserialize(sluice::FieldReader& r) {
  r.Field("rota", rota);
  r.Field("IsRestart", IsRestart);
  r.Field("IsInit", IsInit);
  r.Field("IsRotate_left", IsRotate_left);
  r.Field("_SpeedRotZ", _SpeedRotZ);
  r.Field("_SpeedRotY", _SpeedRotY);
}
