// Hands a stand-alone canvas of a scene to the UI camera and puts it at the world origin.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/ui/ui.h"

class CanvasObj_control : public sluice::Component {
 public:
  sluice::UICanvas* UI_Canvas = nullptr;
  void Awake() override;
};
