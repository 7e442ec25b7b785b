// A settings switch for the music or the sound effects: shows its on or off look and toggles on a tap.
#pragma once

#include <cstdint>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {
class UIButton;
}

enum class TypeVolumeButton : int32_t {
  MUSIC = 0,
  SFX = 1,
};

class MuteButton : public sluice::Component {
 public:
  sluice::UIButton* btnClicker = nullptr;
  sluice::Ref<sluice::GameObject> objOn;
  sluice::Ref<sluice::GameObject> objOff;
  TypeVolumeButton typeVolumeButton = TypeVolumeButton::MUSIC;

  void Awake() override;
  void OnEnable() override;
  void OnClickMuteButton();
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Refresh();
};
