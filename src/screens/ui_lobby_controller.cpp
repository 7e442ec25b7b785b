/*
 * Runs the lobby: it plays the intro, shows the player's character and level progress, and opens
 * the other layers or the game. StartLayer does the wiring that is needed once, while ShowLayer
 * restarts the intro and refreshes caption and skin at each showing. When the intro ends, an
 * unclaimed daily gift opens by itself. Skin changes made elsewhere arrive through the event hub,
 * a subscription that OnDestroy ends.
 */
#include "screens/ui_lobby_controller.h"

#include "ads/ad_manager.h"
#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "engine/anim/tween.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "flow/data_manager.h"
#include "screens/ui_daily_gift.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/ui_canvas_controller.h"
#include "ui/ui_canvas_popup.h"

namespace {

// Gives null when there is no event manager, so subscribing and unsubscribing each need to test
// only one pointer.
Multicast<USER_DATA_SIMPLE>* Hub(EventManager* events) { return events ? &events->SendUpdateBaseDataUser : nullptr; }

}  // namespace

void UI_LobbyController::StartLayer() {
  AbsUICanvas::StartLayer();
  for (auto& display : listBaseUserData)
    if (auto* d = display.Get()) d->Init();
  // The table points at the button references and handler methods, so a new button needs only one
  // more row. Buttons absent from the layout are passed over in the loop.
  const std::pair<sluice::Ref<sluice::UIButton>*, void (UI_LobbyController::*)()> wiring[] = {
      {&btnSetting, &UI_LobbyController::OnClickGoToSetting},
      {&btnGoToAquarium, &UI_LobbyController::OnClickGoToAquarium},
      {&btnGoSkin, &UI_LobbyController::OnClickGoToSkinChoose},
      {&btnGoToDailyGift, &UI_LobbyController::OnClickGoToDailyGift},
      {&btnPlay, &UI_LobbyController::OnClickGoToPlay}};
  // The handler is copied into each lambda, because the table is local and no longer exists when a
  // button is pressed.
  for (const auto& [button, handler] : wiring)
    if (auto* b = button->Get()) b->AddListener([this, h = handler] { (this->*h)(); });
  if (auto* play = btnPlay.Get()) {
    // The play button swings between its own scale and 1.2 without end. The tween writes through a
    // raw transform pointer and is therefore tied to the button's life token.
    sluice::Transform* t = &play->transform();
    engine()
        .tweens()
        .To([t] { return t->localScale; }, [t](sluice::Vec3 s) { t->localScale = s; }, sluice::Vec3{1.2f, 1.2f, 1}, 1)
        .SetEase(sluice::Ease::InOutSine)
        .SetLoops(-1, sluice::LoopType::Yoyo)
        .SetTarget(play->gameObject().LifeToken());
  }
  if (auto* intro = animLobby.Get()) intro->onClipEnd = [this](const std::string&) { OnDoneAnimation(); };
  if (AudioAssistant::instance) AudioAssistant::instance->PlayMusic(NameMusic::Menu, 0.3f, 0);
  if (auto* hub = Hub(services.events)) skinSubscription_ = hub->Add([this](USER_DATA_SIMPLE type) { OnUpdateSkin(type); });
}

void UI_LobbyController::ShowLayer() {
  AbsUICanvas::ShowLayer();
  if (auto* intro = animLobby.Get()) {
    // OnDoneAnimation switches the intro off when it ends, so it must be enabled again before it
    // can play at the next showing.
    intro->SetEnabled(true);
    intro->Play("LobbyShow");
  }
  RefreshLevelCaption();
  if (auto* fitter = fitterTittle.Get()) fitter->SetEnabled(false);
  // The hub reports changes only, so the current skin is applied here by hand, as if it had just
  // changed.
  OnUpdateSkin(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX);
  if (services.ads) services.ads->ShowBanner();
}

// With 30 levels and lastLevelReached at 12, the caption names the level to play, counted from 1,
// out of 30. At 30 the comparison fails and the caption announces random play, the same limit
// OnClickGoToPlay uses.
void UI_LobbyController::RefreshLevelCaption() {
  if (auto* caption = txtLevelShow.Get(); caption && services.profile && dataGlobal) {
    const int amount = dataGlobal->amountLevel();
    caption->text = services.profile->dataPlayer.lastLevelReached < amount
                        ? sluice::Tr("lobby.levelOf", {std::to_string(dataGlobal->GetLevelToPlay() + 1), std::to_string(amount)})
                        : sluice::Tr("lobby.playRandom");
  }
}

void UI_LobbyController::OnUpdateSkin(USER_DATA_SIMPLE dataSimple) {
  // The hub carries other kinds of user data as well; only a change of skin concerns the
  // character.
  if (dataSimple != USER_DATA_SIMPLE::CURRENT_SKIN_INDEX) return;
  sluice::SkeletonGraphic* character = graphicQuorvel.Get();
  if (!character || !dataGlobal || !services.profile) return;
  character->SetSkin("s" + std::to_string(services.profile->dataPlayer.currentChooseSkinIndex));
  // Changing the skin alone can leave attachments of the old one in the slots. Resetting them to
  // the setup pose brings in the new skin's parts, and the update applies this at once.
  character->SetSlotsToSetupPose();
  character->UpdateNow();
}

void UI_LobbyController::OnDoneAnimation() {
  if (auto* intro = animLobby.Get()) intro->SetEnabled(false);
  // The gift is tested at the end of the intro, so it is offered again at each showing of the
  // lobby until it is claimed.
  if (!UI_DailyGift::IsReceivedGiftToday()) ShowOnce(UICanvasKey::DAILY);
}

void UI_LobbyController::OpenLayer(UICanvasKey key) {
  // The touch sound belongs to a press, which is why OnDoneAnimation calls ShowOnce directly and
  // opens the gift without it.
  AudioAssistant::Shot(NameSound::UI_Touch);
  ShowOnce(key);
}

// The intro takes taps, so the gift may be up already when the intro ends and asks for it.
void UI_LobbyController::ShowOnce(UICanvasKey key) {
  UICanvasController* controller = UICanvasController::Instance();
  // A layer that already exists is left alone, so a second request does not stack another copy on
  // top.
  if (controller && !controller->IsLayerExisted(key)) controller->ShowLayer(key);
}

void UI_LobbyController::OnClickGoToSetting() { OpenLayer(UICanvasKey::SETTING); }
void UI_LobbyController::OnClickGoToAquarium() { OpenLayer(UICanvasKey::AQUARIUM); }
void UI_LobbyController::OnClickGoToSkinChoose() { OpenLayer(UICanvasKey::SKIN_CHOOSE); }
void UI_LobbyController::OnClickGoToDailyGift() { OpenLayer(UICanvasKey::DAILY); }

void UI_LobbyController::OnClickGoToPlay() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  DataManager* director = dataGlobal;
  if (!director || !services.profile) return;
  // Once the catalogue is finished every press draws a new random stage.
  if (services.profile->dataPlayer.lastLevelReached >= director->amountLevel()) director->GoNextLevelLogic();
  // The draw above has to come first, because this call loads whichever stage the director has
  // selected.
  director->LoadLevelWithIndex();
}

void UI_LobbyController::ProcessBackButton() {
  // Going back from the lobby means leaving the game, so it asks first. Only a yes requests the
  // quit; a no changes nothing here.
  UICanvasPopup::OpenPopup(sluice::Tr("common.oops"), sluice::Tr("lobby.quit"), sluice::Tr("common.yes"), sluice::Tr("common.no"),
                           [this](bool yes) { OnClickPopUp(yes); }, false, false);
}

void UI_LobbyController::OnClickPopUp(bool isYesAccept) {
  if (isYesAccept) engine().RequestQuit();
}

void UI_LobbyController::OnDestroy() {
  // An id of 0 stands for no subscription, as when StartLayer found no event manager.
  if (auto* hub = Hub(services.events); hub && skinSubscription_) hub->Remove(skinSubscription_);
  // Clearing the id keeps a repeated call from removing the same subscription twice.
  skinSubscription_ = 0;
}

void UI_LobbyController::Deserialize(sluice::FieldReader& r) {
  r.Field("btnSetting", btnSetting);
  r.Field("btnGoToAquarium", btnGoToAquarium);
  r.Field("btnGoSkin", btnGoSkin);
  r.Field("btnGoToDailyGift", btnGoToDailyGift);
  r.Field("btnPlay", btnPlay);
  r.Field("animLobby", animLobby);
  r.Field("fitterTittle", fitterTittle);
  r.Field("graphicQuorvel", graphicQuorvel);
  r.Field("txtLevelShow", txtLevelShow);
  r.Field("listBaseUserData", listBaseUserData);
  AbsUICanvas::Deserialize(r);
}
