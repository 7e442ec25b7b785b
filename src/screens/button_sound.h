// Gives the button on its object the tap sound.
#pragma once

#include "engine/scene/game_object.h"

class ButtonSound : public sluice::Component {
 public:
  void Start() override;
};
