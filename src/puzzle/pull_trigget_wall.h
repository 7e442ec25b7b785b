// A wall pin: a wall segment that turns while the player holds it, driven by the RotateEffect beside it.
#pragma once

#include "engine/scene/ref.h"
#include "puzzle/pull_trigger_base.h"
#include "puzzle/rotate_effect.h"

class Pull_trigget_wall : public Pull_trigger_base {
 public:
  float Speed = 30;
  sluice::Ref<RotateEffect> Rotate_Controll;
  bool IsRotate = false;

  void OnClick() override;
  const char* KindName() const override { return "wall"; }
  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
