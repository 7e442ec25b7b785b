// The loading overlay's sign of life: its children hop one after another, in unscaled time.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"

class LoadingDots : public sluice::Component {
 public:
  float height = 36;     // pixels of each hop
  float hopsPerSecond = 1.6f;
  float delay = 0.15f;   // seconds between neighbouring children

  void Start() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  std::vector<float> restY_;
};
