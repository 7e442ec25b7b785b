// The pause menu: game time stands still from the moment the layer is built until it leaves the stack or
// the scene. Its template destroys it when hidden, so every opening builds it anew and freezes time again.
#pragma once

#include "ui/abs_ui_canvas.h"

class UI_Pause : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnGoHome;
  sluice::Ref<sluice::UIButton> btnResume;

  void OnClickResume();
  void OnGoHome();

  void StartLayer() override;
  void BeforeHideLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
