// The start scene's one step: record the lobby as the first layer and load "Lobby".
#pragma once

#include <string>

#include "engine/scene/game_object.h"

class StartSceneManager : public sluice::Component {
 public:
  void Start() override;
  sluice::Routine I_LoadScene(std::string name);
};
