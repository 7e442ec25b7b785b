// The settings switch for colour-blind players: shows its on or off look and toggles the stored setting.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class ColorBlindButton : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> objOn;
  sluice::Ref<sluice::GameObject> objOff;

  void Awake() override;
  void OnEnable() override;
  void OnClick();
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Refresh();
};
