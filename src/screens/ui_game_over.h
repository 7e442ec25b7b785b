// The game-over screen both modes open when a level is decided. A win pays the level's gems and advances
// the level choice at once, celebrates with the player's character and offers a doubled reward by video
// and the next level; a loss offers replay and skip. Home, and the state's last button, appear 2 s later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/skip_level_way.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;
namespace sluice {
class ClipAnimation;
class SkeletonGraphic;
class UIParticleEffect;
}  // namespace sluice

enum class GameOverState : int32_t { WIN = 0, LOSE = 1 };

class UI_GameOver : public AbsUICanvas {
 public:
  GameOverState state = GameOverState::WIN;
  sluice::Ref<sluice::GameObject> objWin;
  sluice::Ref<sluice::GameObject> objLose;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;
  sluice::Ref<sluice::UIButton> btnX2;
  sluice::Ref<sluice::UIButton> btnNextLvl;
  sluice::Ref<sluice::UIButton> btnSkipLvl;
  sluice::Ref<sluice::UIButton> btnReplay;
  sluice::Ref<sluice::UIButton> btnGoHome;
  sluice::Ref<sluice::UIText> txtBonusCoin;
  sluice::Ref<sluice::UIParticleEffect> fxWin;
  sluice::Ref<sluice::SkeletonGraphic> skeletongraphic;
  sluice::Ref<sluice::ClipAnimation> animGameOver;

  // Opens the screen in the given state through the scene's layer stack. The state is also kept for
  // the level's snapshot, even where no layer stack exists.
  static void OpenGameOver(GameOverState state);
  static std::optional<GameOverState> lastOpened();
  static void Reset();

  // "win" or "lose" with a number from 1 to 3, drawn anew at every read.
  static std::string strAnimWin();
  static std::string strAnimLose();

  void SetStateWinLose();
  void ShowLastButton();
  void OnDoneAnimation();

  void OnClickX2Reward();
  void OnClickNextLvl();
  void OnClickReplay();
  void OnClickSkipLvl();
  void OnClickGoHome();
  void OnChoosePopupSkippResult(bool istrue);
  void OnNotEnoughtDiamondAndGoShop(bool isTrue);
  void OnWatchVideoDone();
  void OnSussccesToSkip(SkipLevelWay waySkip);

  void StartLayer() override;
  void ShowLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  static void SetShown(const sluice::Ref<sluice::UIButton>& button, bool shown);
  static void SetBonusCaption(const sluice::Ref<sluice::UIText>& caption, int amount);
};
