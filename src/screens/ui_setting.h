// The settings layer: the music and sound switches (MuteButtons in its template), the language (a button
// that cycles through the shipped languages, showing the current one's own name), the larger-text and
// reduced-motion switches, the gem counter and a back button.
#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;

class UI_Setting : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnBack;
  sluice::Ref<sluice::UIText> txtVersion;  // shows the build's version, the one `sluice --version` prints
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;
  sluice::Ref<sluice::UIButton> btnLanguage;
  sluice::Ref<sluice::UIText> txtLanguage;
  sluice::Ref<sluice::UIButton> btnLargeText;
  sluice::Ref<sluice::GameObject> objLargeTextOn, objLargeTextOff;
  sluice::Ref<sluice::UIButton> btnReducedMotion;
  sluice::Ref<sluice::GameObject> objReducedMotionOn, objReducedMotionOff;

  void StartLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Refresh();
};
