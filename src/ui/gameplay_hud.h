// What gameplay sees of the HUD of its scene: the full-screen input panel's press and release, and the
// mini-game's start hint. The HUD layer implements it; gameplay finds it by this type and never includes a screen.
#pragma once

#include "core/event_manager.h"
#include "ui/abs_ui_canvas.h"

class GameplayHud : public AbsUICanvas {
 public:
  // Raised while the input panel is interactive, when a press on it begins and ends.
  Multicast<> OnInputDown;
  Multicast<> OnInputUp;

  virtual void SetStateInput(bool isEnable) = 0;
  virtual void SetStateTutorialBallBlast(bool isEnable) = 0;
};
