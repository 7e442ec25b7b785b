// The pin manager: turns each press of the pointer into a tap on the nearest pin within reach.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "puzzle/pull_trigger_base.h"

class Pull_trigger_manager : public sluice::Component {
 public:
  std::vector<sluice::Ref<Pull_trigger_base>> Pulls;

  void Start() override;
  void Update() override;
};
