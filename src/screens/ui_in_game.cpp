/*
 * Connects the player to the running level: it passes presses on the input panel to whoever
 * listens, and offers pause, replay and skip. StartLayer wires the buttons and subscribes to the
 * event that reports a settled level; that event hides the top bar and opens the game-over screen.
 * The subscription refers to this layer, so OnDestroy has to end it. A skip runs from the prompt
 * through payment or video to LevelSkip::Complete.
 */
#include "screens/ui_in_game.h"

#include "ads/ad_manager.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "flow/data_manager.h"
#include "flow/game_manager.h"
#include "minigame/character_movement_controller.h"
#include "screens/level_skip.h"
#include "screens/ui_game_over.h"
#include "sound/audio_assistant.h"
#include "ui/ui_canvas_controller.h"

namespace {

// The level as the player knows it: the stage's place in the catalogue, or, for a level opened by its
// content ("Level/Level7", by `--level 7` or `play-level 7`), that level's own number.
std::string LevelCaption(const DataManager& director) {
  constexpr std::string_view kContent = "Level/Level";
  const std::string& content = director.sceneRequest().levelContent;
  // The prefix is 11 characters long, so "Level/Level7" leaves "7". Content with another prefix,
  // or a scene without a GameManager, falls through to the catalogue position.
  if (GameManager::instance && content.starts_with(kContent)) return sluice::Tr("hud.level", {content.substr(kContent.size())});
  // Positions count from 0 and captions from 1, so position 4 reads as level 5.
  return sluice::Tr("hud.level", {std::to_string(director.GetLevelToPlay() + 1)});
}

}  // namespace

void UI_InGame::StartLayer() {
  AbsUICanvas::StartLayer();
  if (auto* b = btnPause.Get()) b->AddListener([this] { OnClickPause(); });
  if (auto* b = btnReplay.Get()) b->AddListener([this] { OnClickReplay(); });
  if (auto* b = btnSkip.Get()) b->AddListener([this] { OnClickSkip(); });
  if (AudioAssistant::instance) AudioAssistant::instance->PlayMusic(NameMusic::Game_Play, 0.3f, 0);
  if (auto* panel = inputPanel.Get()) {
    panel->OnPointerDownEvent.Add([this] { OnInputDownAction(); });
    panel->OnPointerUpEvent.Add([this] { OnInputUpAction(); });
  }
  // The hint starts hidden and appears only when SetStateTutorialBallBlast asks for it.
  if (auto* hint = objTutorial.Get()) hint->SetActive(false);
  // The returned id is kept because OnDestroy needs it to take this handler off again.
  settledSubscription_ = LevelResult::Settled().Add([this](GameOverState state) {
    if (auto* bar = objTopBar.Get()) bar->SetActive(false);
    UI_GameOver::OpenGameOver(state);
  });
}

void UI_InGame::OnDestroy() {
  // The event is reached through a static call and does not belong to this layer. A handler left
  // behind would run with a pointer to a destroyed layer when the next level is settled.
  LevelResult::Settled().Remove(settledSubscription_);
  GameplayHud::OnDestroy();
}

void UI_InGame::ShowLayer() {
  AbsUICanvas::ShowLayer();
  // Without a director the caption keeps the text from its layout, and no video is requested.
  if (DataManager* director = dataGlobal) {
    if (auto* caption = txtLevel.Get()) caption->text = LevelCaption(*director);
    if (services.ads) services.ads->RequestReward();
  }
}

void UI_InGame::SetStateInput(bool isEnable) {
  // Turns off only the input panel, so pause, replay and skip are not affected.
  if (auto* panel = inputPanel.Get()) panel->isInteractive = isEnable;
}

void UI_InGame::SetStateTutorialBallBlast(bool isEnable) {
  if (auto* hint = objTutorial.Get()) hint->SetActive(isEnable);
}

void UI_InGame::OnInputDownAction() {
  // The event is raised only when it has a listener, so a press in a scene that does not use the
  // panel does nothing.
  if (!OnInputDown.Empty()) OnInputDown.Invoke();
}

void UI_InGame::OnInputUpAction() {
  if (!OnInputUp.Empty()) OnInputUp.Invoke();
}

void UI_InGame::OnClickPause() {
  if (UICanvasController* stack = UICanvasController::Instance()) stack->ShowLayer(UICanvasKey::PAUSE_MENU);
  AudioAssistant::Shot(NameSound::UI_Touch);
}

void UI_InGame::OnClickReplay() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  // The replay is logged before the load, which starts the level over.
  LevelSkip::LogReplayed(services);
  if (DataManager* director = dataGlobal) director->LoadLevelWithIndex();
}

void UI_InGame::OnClickSkip() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  LevelSkip::OpenPrompt([this](bool istrue) { OnChoosePopupSkippResult(istrue); }, true);
}

// True pays with gems and false plays a video. Either success reaches OnSuccessToSkipLevel with
// its own way, while too few gems lead to the shop.
void UI_InGame::OnChoosePopupSkippResult(bool istrue) {
  if (istrue)
    LevelSkip::Pay(services, [this] { OnSuccessToSkipLevel(SkipLevelWay::PAY_50_DIAMONDS); },
                   [this](bool isTrue) { OnNotEnoughtDiamondAndGoShop(isTrue); });
  else
    // The reward arrives from the director's ad controller, which outlives this scene.
    LevelSkip::WatchVideo(services, [self = sluice::Ref<UI_InGame>(this)] {
      // If the scene was left while the video ran, the reference resolves to null and the level is
      // not skipped from here.
      if (UI_InGame* hud = self.Get()) hud->OnSuccessToSkipLevel(SkipLevelWay::WATCH_VIDEO);
    });
}

void UI_InGame::OnNotEnoughtDiamondAndGoShop(bool isTrue) { LevelSkip::GoShop(isTrue); }

void UI_InGame::OnSuccessToSkipLevel(SkipLevelWay waySkip) { LevelSkip::Complete(services, waySkip); }

void UI_InGame::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("btnPause", btnPause);
  r.Field("btnReplay", btnReplay);
  r.Field("btnSkip", btnSkip);
  r.Field("inputPanel", inputPanel);
  r.Field("objTutorial", objTutorial);
  r.Field("txtLevel", txtLevel);
  r.Field("objTopBar", objTopBar);
}
