// Development builds only: F2 opens the level chooser on top of the current scene's layers. It sits on the
// director's object, so it works in every scene.
#pragma once

#include "engine/scene/game_object.h"

class TestLevelHotkey : public sluice::Component {
 public:
  void Update() override;
};
