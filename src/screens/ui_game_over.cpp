/*
 * Shows the outcome of a decided level and turns its buttons into the next level, a replay, a skip
 * or the way home. OpenGameOver puts the layer on the stack first and sets state and score
 * afterwards, so whatever depends on the outcome belongs in SetStateWinLose, not in StartLayer or
 * ShowLayer. SetStateWinLose starts the clip, the character and the sound, hides some buttons and
 * sets the timer whose ShowLastButton brings them back. Gem payments and their animation are
 * separate: FlyReward only draws the flight.
 */
#include "screens/ui_game_over.h"

#include "ads/ad_manager.h"
#include "core/data_config.h"
#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/base/random.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "engine/ui/ui_particle_effect.h"
#include "flow/data_manager.h"
#include "flow/ledger.h"
#include "screens/level_skip.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/disabled_look.h"
#include "ui/gem_flight.h"
#include "ui/star_row.h"
#include "ui/ui_canvas_controller.h"

namespace {
constexpr float kLastButtonDelay = 2.0f;
// The win's gems leave the reward caption as the intro pops it in.
constexpr float kRewardFlightDelay = 0.3f;
}  // namespace

void UI_GameOver::OpenGameOver(GameOverState state) {
  UICanvasController* stack = UICanvasController::Instance();
  if (!stack) return;
  // A pause opened in the level's last frame gives way: its frozen game time would hold the last buttons back.
  stack->HideLayer(UICanvasKey::PAUSE_MENU);
  // The cast gives null both when no layer came back and when the layer is of another class; the
  // result is then not shown.
  auto* screen = dynamic_cast<UI_GameOver*>(stack->ShowLayer(stack->CreateLayer(UICanvasKey::GAME_OVER)));
  if (!screen) return;
  // State and score must be in place before SetStateWinLose reads them. Until this line state
  // holds its default, WIN, even after a loss.
  screen->state = state;
  screen->score = LevelResult::LastScore();
  screen->SetStateWinLose();
}

// The upper bound is exclusive, so the result is "win1", "win2" or "win3". Each call draws again,
// so a caller that needs the same name twice must keep it.
std::string UI_GameOver::strAnimWin() { return "win" + std::to_string(sluice::Random::Effects().Range(1, 4)); }
std::string UI_GameOver::strAnimLose() { return "lose" + std::to_string(sluice::Random::Effects().Range(1, 4)); }

void UI_GameOver::StartLayer() {
  AbsUICanvas::StartLayer();
  for (const auto& display : listBaseUserData)
    if (BaseDataUserUIShow* d = display.Get()) d->Init();
  if (auto* b = btnX2.Get()) b->AddListener([this] { OnClickX2Reward(); });
  if (auto* b = btnNextLvl.Get()) b->AddListener([this] { OnClickNextLvl(); });
  if (auto* b = btnReplay.Get()) b->AddListener([this] { OnClickReplay(); });
  if (auto* b = btnSkipLvl.Get()) b->AddListener([this] { OnClickSkipLvl(); });
  if (auto* b = btnGoHome.Get()) b->AddListener([this] { OnClickGoHome(); });
  // The clip's name is ignored, so the end of the win clip and of the lose clip are handled alike.
  if (auto* clips = animGameOver.Get()) clips->onClipEnd = [this](const std::string&) { OnDoneAnimation(); };
  sluice::SkeletonGraphic* character = skeletongraphic.Get();
  if (character && dataGlobal) {
    character->SetSkeletonData(LoadSlimeByColor(ID_Color::Red));
    const UserProfileController* profile = services.profile;
    // Skins are named by index: 4 gives "s4", and a missing profile falls back to "s0". The name
    // is set before Initialize so that the rebuilt skeleton starts out in it.
    character->initialSkinName = "s" + std::to_string(profile ? profile->dataPlayer.currentChooseSkinIndex : 0);
    character->Initialize(true);
  }
}

void UI_GameOver::ShowLayer() {
  AbsUICanvas::ShowLayer();
  // Asked for as the screen appears, so that a video can be loading before the player presses the
  // bonus or skip button.
  if (AdManager* ads = services.ads) ads->RequestReward();
}

void UI_GameOver::SetStateWinLose() {
  sluice::ClipAnimation* clips = animGameOver.Get();
  // OnDoneAnimation switches the player off when a clip ends, so it has to be on again before
  // Play.
  if (clips) clips->SetEnabled(true);
  sluice::SkeletonGraphic* character = skeletongraphic.Get();
  if (character) character->Initialize(true);
  const bool won = state == GameOverState::WIN;
  if (auto* o = objWin.Get()) o->SetActive(won);
  if (auto* o = objLose.Get()) o->SetActive(!won);
  if (won) {
    if (auto* fx = fxWin.Get()) fx->Play();
    StarRow::Show(listStars, score.stars);
    SetBonusCaption(txtBonusCoin, DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL);
    // The flight waits for the caption to pop in, because it starts from the caption's object.
    FlyReward(DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL, kRewardFlightDelay);
    if (character) character->SetAnimation(strAnimWin(), true);
    if (clips) clips->Play("GameOverWin");
    // Next stays hidden until ShowLastButton. The bonus button is not touched and keeps the state
    // its layout gives it.
    SetShown(btnNextLvl, false);
    AudioAssistant::Shot(NameSound::WIN);
  } else {
    // Only replay waits for the timer in a loss; the skip button is left as the layout has it. An
    // unknown cause leaves the caption's own text in place.
    SetShown(btnReplay, false);
    // "So close" would mock a player whose cup took the wrong colour; that loss says what went wrong.
    if (auto* caption = txtLoseCaption.Get(); caption && LevelResult::LastCause() != LoseCause::UNKNOWN)
      caption->text = sluice::Tr(LevelResult::LastCause() == LoseCause::WRONG_COLOUR ? "gameOver.lose.wrongColour"
                                                                                    : "gameOver.lose.outOfLiquid");
    if (character) character->SetAnimation(strAnimLose(), true);
    AudioAssistant::Shot(NameSound::LOSE);
    if (clips) clips->Play("GameOverLose");
  }
  // Home is held back in both outcomes. ShowLastButton brings it back together with the one button
  // hidden for this state.
  SetShown(btnGoHome, false);
  Invoke([this] { ShowLastButton(); }, kLastButtonDelay);
}

// Counts what the star objects show instead of returning score.stars, so the snapshot reports the
// drawn screen. A missing or inactive win group gives 0, whatever the stars inside it look like.
int UI_GameOver::shownStars() const {
  const sluice::GameObject* group = objWin.Get();
  if (!group || !group->activeSelf()) return 0;
  int shown = 0;
  for (const auto& ref : listStars)
    if (const sluice::GameObject* star = ref.Get(); star && StarRow::Earned(*star)) ++shown;
  return shown;
}

// Mirrors the hiding in SetStateWinLose: a button hidden there for the delay must also be listed
// here, or it never comes back.
void UI_GameOver::ShowLastButton() {
  SetShown(btnGoHome, true);
  if (state == GameOverState::LOSE) SetShown(btnReplay, true);
  if (state == GameOverState::WIN) SetShown(btnNextLvl, true);
}

void UI_GameOver::OnDoneAnimation() {
  if (auto* clips = animGameOver.Get()) clips->SetEnabled(false);
}

void UI_GameOver::OnClickX2Reward() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  // The reward arrives from the director's ad controller, which outlives this scene.
  LevelSkip::WatchVideo(services, [self = sluice::Ref<UI_GameOver>(this)] {
    // The reference is resolved when the reward arrives, not when the button is pressed. If the
    // screen has gone by then, the callback does not touch it.
    if (UI_GameOver* screen = self.Get()) screen->OnWatchVideoDone();
  });
}

// Pays the level's bonus a second time, so the caption then shows the sum of both payments: with a
// bonus of 10 it goes from +10 to +20. The button is disabled in the same step.
void UI_GameOver::OnWatchVideoDone() {
  FunctionHelper::ShowDebug("Watch video here");
  Ledger::PayVideoReward(services, DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL);
  // No delay is needed this time, as the caption has been on screen since the intro.
  FlyReward(DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL, 0);
  if (auto* b = btnX2.Get()) DisabledLook::Apply(*b);  // the bonus is earned once a screen
  SetBonusCaption(txtBonusCoin, 2 * DataConfig::AMOUNT_DIAMOND_BONUS_1_LVL);
}

// The stage already moved on when the director settled the win.
void UI_GameOver::OnClickNextLvl() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (dataGlobal) dataGlobal->LoadLevelWithIndex();
}

void UI_GameOver::OnClickReplay() {
  LevelSkip::LogReplayed(services);
  AudioAssistant::Shot(NameSound::UI_Touch);
  // The same call as in OnClickNextLvl. Which level loads depends on the director's position,
  // which a win has moved on.
  if (dataGlobal) dataGlobal->LoadLevelWithIndex();
}

void UI_GameOver::OnClickSkipLvl() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  LevelSkip::OpenPrompt([this](bool istrue) { OnChoosePopupSkippResult(istrue); }, false);
}

// True means paying with gems, false means watching a video. Both routes end in OnSussccesToSkip,
// which passes the chosen way on to Complete; a payment that falls short leads to the shop
// instead.
void UI_GameOver::OnChoosePopupSkippResult(bool istrue) {
  if (istrue)
    LevelSkip::Pay(services, [this] { OnSussccesToSkip(SkipLevelWay::PAY_50_DIAMONDS); },
                   [this](bool isTrue) { OnNotEnoughtDiamondAndGoShop(isTrue); });
  else
    LevelSkip::WatchVideo(services, [self = sluice::Ref<UI_GameOver>(this)] {
      if (UI_GameOver* screen = self.Get()) screen->OnSussccesToSkip(SkipLevelWay::WATCH_VIDEO);
    });
}

void UI_GameOver::OnNotEnoughtDiamondAndGoShop(bool isTrue) { LevelSkip::GoShop(isTrue); }

void UI_GameOver::OnSussccesToSkip(SkipLevelWay waySkip) { LevelSkip::Complete(services, waySkip); }

void UI_GameOver::OnClickGoHome() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (dataGlobal) dataGlobal->LoadLevel("Lobby", UICanvasKey::CANVAS_LOBBY);
}

// The gems the director (or the video) already paid fly from the reward caption to the screen's counter.
void UI_GameOver::FlyReward(int gems, float delay) {
  // The caption is the starting point, so without it there is no flight. The balance does not
  // depend on this, since the payment is made elsewhere.
  if (auto* caption = txtBonusCoin.Get())
    GemFlight::Launch(caption->gameObject(), GemFlight::GemCounterOf(listBaseUserData), gems, delay);
}

void UI_GameOver::SetShown(const sluice::Ref<sluice::UIButton>& button, bool shown) {
  // Switches the button's whole object, so everything placed under it disappears and returns with
  // it.
  if (auto* b = button.Get()) b->gameObject().SetActive(shown);
}

void UI_GameOver::SetBonusCaption(const sluice::Ref<sluice::UIText>& caption, int amount) {
  if (auto* label = caption.Get()) label->text = "+" + std::to_string(amount);
}

// The strings are the field names looked up in the layer's data. Renaming a member is free as long
// as its string stays the same.
void UI_GameOver::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("objWin", objWin);
  r.Field("objLose", objLose);
  r.Field("listBaseUserData", listBaseUserData);
  r.Field("btnX2", btnX2);
  r.Field("btnNextLvl", btnNextLvl);
  r.Field("btnSkipLvl", btnSkipLvl);
  r.Field("btnReplay", btnReplay);
  r.Field("btnGoHome", btnGoHome);
  r.Field("txtBonusCoin", txtBonusCoin);
  r.Field("txtLoseCaption", txtLoseCaption);
  r.Field("fxWin", fxWin);
  r.Field("skeletongraphic", skeletongraphic);
  r.Field("animGameOver", animGameOver);
  r.Field("listStars", listStars);
}
