// The start scene's one step: ask the director for "Lobby" with the lobby as its first layer.
#pragma once

#include "engine/scene/game_object.h"

class StartSceneManager : public sluice::Component {
 public:
  void Start() override;
};
