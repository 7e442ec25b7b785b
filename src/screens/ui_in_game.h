// The heads-up layer of both gameplay scenes: the level caption, pause, replay and skip, the full-screen
// input panel the mini-game listens to, and the mini-game's start hint.
#pragma once

#include "core/event_manager.h"
#include "screens/skip_level_way.h"
#include "ui/abs_ui_canvas.h"

class CharacterMovementController;

class UI_InGame : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnPause;
  sluice::Ref<sluice::UIButton> btnReplay;
  sluice::Ref<sluice::UIButton> btnSkip;
  sluice::Ref<CharacterMovementController> inputPanel;
  sluice::Ref<sluice::GameObject> objTutorial;
  sluice::Ref<sluice::UIText> txtLevel;
  // Raised while the input panel is interactive, when a press on it begins and ends.
  Multicast<> OnInputDown;
  Multicast<> OnInputUp;

  void SetStateInput(bool isEnable);
  void SetStateTutorialBallBlast(bool isEnable);

  void OnClickPause();
  void OnClickReplay();
  void OnClickSkip();
  void OnChoosePopupSkippResult(bool istrue);
  void OnNotEnoughtDiamondAndGoShop(bool isTrue);
  void OnSuccessToSkipLevel(SkipLevelWay waySkip);

  void StartLayer() override;
  void ShowLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void OnInputDownAction();
  void OnInputUpAction();
};
