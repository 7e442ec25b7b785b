// The home screen, first layer of the lobby scene: the player's character in the chosen skin, the stage to
// play, the menu music, and the ways to play, settings, skins, daily gift and the aquarium. The back key
// asks whether to quit.
#pragma once

#include <string>
#include <vector>

#include "core/user_data_simple.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;

class UI_LobbyController : public AbsUICanvas {
 public:
  sluice::Ref<sluice::UIButton> btnSetting;
  sluice::Ref<sluice::UIButton> btnGoToAquarium;
  sluice::Ref<sluice::UIButton> btnGoSkin;
  sluice::Ref<sluice::UIButton> btnGoToDailyGift;
  sluice::Ref<sluice::UIButton> btnPlay;
  sluice::Ref<sluice::ClipAnimation> animLobby;  // plays "LobbyShow", which ends in OnDoneAnimation
  sluice::Ref<sluice::RatioFitter> fitterTittle;
  sluice::Ref<sluice::SkeletonGraphic> graphicQuorvel;
  sluice::Ref<sluice::UIText> txtLevelShow;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;

  void OnClickGoToSetting();
  void OnClickGoToAquarium();
  void OnClickGoToSkinChoose();
  void OnClickGoToDailyGift();
  void OnClickGoToPlay();
  void OnUpdateSkin(USER_DATA_SIMPLE dataSimple);
  // The PLAY button's level caption, in the player's language.
  void RefreshLevelCaption();
  void OnDoneAnimation();
  void OnClickPopUp(bool isYesAccept);

  void StartLayer() override;
  void ShowLayer() override;
  void ProcessBackButton() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void OpenLayer(UICanvasKey key);
  // Opens the layer unless one of its key is up already.
  void ShowOnce(UICanvasKey key);
  int skinSubscription_ = 0;
};
