// A two-position pin: closed it sits on path point 0 and blocks liquid; open it slides to point 1.
#pragma once

#include "puzzle/pull_trigger_base.h"

class Pull_trigger_point : public Pull_trigger_base {
 public:
  bool IsClose = true;
  float Speed = 10;

  void OnClick() override;
  const char* KindName() const override { return "point"; }
  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
