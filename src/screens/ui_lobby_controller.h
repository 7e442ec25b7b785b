// The lobby: the play button starts the stage the director chooses.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

class UI_LobbyController : public sluice::Component {
 public:
  sluice::Ref<sluice::UIButton> btnPlay;

  void Start() override;
  void OnClickGoToPlay();
  void Deserialize(sluice::FieldReader& reader) override;
};
