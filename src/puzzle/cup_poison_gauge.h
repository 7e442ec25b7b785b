// How much of a cup's tolerance for foreign liquid is used up: a bar on the cup's side that rises with its
// poison toward the limit at the top (one drop of oil fills it, a wrong colour a share), under an oil drop.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Water_holder;

class CupPoisonGauge : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> bar;  // a RoundedRect grown from `bottom` to `top` (local units of this object)
  float bottom = 0;
  float top = 1;

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  Water_holder* holder_ = nullptr;
};
