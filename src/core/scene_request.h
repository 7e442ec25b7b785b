// A scene load as the director was asked for it. It travels with the load: the director keeps the request in
// flight (GameServices::scene), and the new scene's classes read it when they start.
#pragma once

#include <string>

#include "core/ui_canvas_key.h"

struct SceneRequest {
  std::string scene{};
  UICanvasKey firstLayer = UICanvasKey::NONE;  // the layer the new scene's stack opens first
  std::string levelContent{};  // a pin-pulling level opened by its content ("Level/Level7"), not by the stage
  int miniGameLevel = -1;      // the mini-game level to play: the stage's, or one opened directly
};
