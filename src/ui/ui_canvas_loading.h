// The scene's loading overlay: shown by being active; can hide itself after 60 s of game time.
#pragma once

#include "engine/scene/game_object.h"

class UICanvasLoading : public sluice::Component {
 public:
  void ShowLoading(bool autoHide);
  void HideLoading();

 private:
  sluice::Routine AutoHide();
};
