/*
 * Trades a rewarded video for gems, and lets a button elsewhere open the shop. Showing the layer
 * requests an ad; the watch button then registers a reward callback and shows the video, and only
 * that callback leads to OnWatchVideoDone, where the gems are paid. Without a ready ad the player
 * gets a popup instead.
 */
#include "screens/ui_shop.h"

#include "ads/ad_manager.h"
#include "core/user_profile_controller.h"
#include "engine/scene/field_reader.h"
#include "engine/text/localization.h"
#include "flow/data_manager.h"
#include "flow/ledger.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/gem_flight.h"
#include "ui/ui_canvas_controller.h"
#include "ui/ui_canvas_popup.h"

void UI_Shop::StartLayer() {
  AbsUICanvas::StartLayer();
  for (auto& display : listBaseUserData)
    if (BaseDataUserUIShow* d = display.Get()) d->Init();
  if (auto* b = btnWatchVideoToGetCoin.Get()) b->AddListener([this] { OnWatchVideoToHaveCoin(); });
  if (auto* b = btnClose.Get()) b->AddListener([this] { Close(); });
}

void UI_Shop::ShowLayer() {
  AbsUICanvas::ShowLayer();
  // Asked for on each showing, not in StartLayer, so a layer shown again requests an ad again.
  if (AdManager* ads = services.ads) ads->RequestReward();
}

void UI_Shop::OnWatchVideoToHaveCoin() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  AdManager* ads = services.ads;
  if (ads && ads->IsAvailableRewardAds()) {
    // The director's ad controller outlives this layer; the reward finds the shop only while it exists.
    ads->RewardCallBack.Add([self = sluice::Ref<UI_Shop>(this)] {
      if (UI_Shop* shop = self.Get()) shop->OnWatchVideoDone();
    });
    // Comes after the callback is added, so a reward reported during this call already finds its
    // listener.
    ads->ShowReward();
    return;
  }
  UICanvasPopup::OpenPopup(sluice::Tr("common.oops"), sluice::Tr("skip.noVideo"), true, false);
}

void UI_Shop::OnWatchVideoDone() {
  // The payment does not depend on the display: if the button is unset, only the flight is left
  // out.
  Ledger::PayVideoReward(services, kGemsPerVideo);
  if (auto* button = btnWatchVideoToGetCoin.Get())
    GemFlight::Launch(button->gameObject(), GemFlight::GemCounterOf(listBaseUserData), kGemsPerVideo);
  UICanvasPopup::OpenPopup(sluice::Tr("shop.thanks"), sluice::Localization::Plural("shop.youHave", kGemsPerVideo), true, false);
}

void UI_Shop::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("btnClose", btnClose);
  r.Field("btnWatchVideoToGetCoin", btnWatchVideoToGetCoin);
  r.Field("listBaseUserData", listBaseUserData);
}

void ButtonGoShop::Awake() {
  btnEvent = GetComponent<sluice::UIButton>();
  // The button must sit on this same object; without one the component logs a warning and never
  // opens the shop.
  if (!btnEvent) {
    sluice::LogWarning("go-to-shop button '" + gameObject().name + "' has no button");
    return;
  }
  btnEvent->AddListener([this] { OnGoShop(); });
}

void ButtonGoShop::OnGoShop() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (UICanvasController* stack = UICanvasController::Instance()) stack->ShowLayer(UICanvasKey::SHOP);
}
