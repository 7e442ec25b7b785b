// Hides its object once every particle effect on it and below it has finished: a one-shot effect that
// tidies itself away. It checks from the frame after its object is shown, so effects have begun.
#pragma once

#include <vector>

#include "engine/anim/particle_effect.h"

class ParticalControll : public sluice::Component {
 public:
  std::vector<sluice::ParticleEffect*> sub;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  long shownFrame_ = 0;
};
