// The heads-up layer of both gameplay scenes: the level caption, pause, replay and skip, the full-screen
// input panel the mini-game listens to, the mini-game's start hint, and the game-over screen once the
// director has settled the level.
#pragma once

#include "screens/skip_level_way.h"
#include "ui/gameplay_hud.h"

class CharacterMovementController;

class UI_InGame : public GameplayHud {
 public:
  sluice::Ref<sluice::UIButton> btnPause;
  sluice::Ref<sluice::UIButton> btnReplay;
  sluice::Ref<sluice::UIButton> btnSkip;
  sluice::Ref<CharacterMovementController> inputPanel;
  sluice::Ref<sluice::GameObject> objTutorial;
  sluice::Ref<sluice::UIText> txtLevel;
  // The caption and buttons along the top; they make way for the game-over screen's own top row.
  sluice::Ref<sluice::GameObject> objTopBar;
  void SetStateInput(bool isEnable) override;
  void SetStateTutorialBallBlast(bool isEnable) override;

  void OnClickPause();
  void OnClickReplay();
  void OnClickSkip();
  void OnChoosePopupSkippResult(bool istrue);
  void OnNotEnoughtDiamondAndGoShop(bool isTrue);
  void OnSuccessToSkipLevel(SkipLevelWay waySkip);

  void StartLayer() override;
  void ShowLayer() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  int settledSubscription_ = 0;
  void OnInputDownAction();
  void OnInputUpAction();
};
