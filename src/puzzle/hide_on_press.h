// Switches its object off at the player's first press: a hint that has done its job gets out of the way.
#pragma once

#include "engine/scene/game_object.h"

class HideOnPress : public sluice::Component {
 public:
  void Update() override;
};
