// The game-over screen the HUD opens once the director has settled a decided level (core/level_result.h): a win
// shows the gems the director paid, celebrates with the player's character and offers a doubled reward by
// video and the next level; a loss offers replay and skip. Home, and the state's last button, appear 2 s later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/level_result.h"
#include "screens/skip_level_way.h"
#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;
namespace sluice {
class ClipAnimation;
class SkeletonGraphic;
class UIParticleEffect;
}  // namespace sluice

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
  // The lost state's message; a wrong colour and liquid run out are told apart.
  sluice::Ref<sluice::UIText> txtLoseCaption;
  sluice::Ref<sluice::UIParticleEffect> fxWin;
  sluice::Ref<sluice::SkeletonGraphic> skeletongraphic;
  sluice::Ref<sluice::ClipAnimation> animGameOver;
  // The win's stars, left to right; the score's first ones show earned.
  std::vector<sluice::Ref<sluice::GameObject>> listStars;
  // What the player made of the level: its stars, and the colour the character wears.
  LevelScore score;

  // What the screen shows now, for the snapshot: the stars drawn earned and the character's colour.
  int shownStars() const;

  // Opens the screen in the given state through the scene's layer stack.
  static void OpenGameOver(GameOverState state);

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
  void FlyReward(int gems, float delay);
};
