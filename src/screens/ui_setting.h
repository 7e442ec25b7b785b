// The settings layer: the music and sound switches (MuteButtons in its template), the gem counter and a
// back button.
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

  void StartLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;
};
