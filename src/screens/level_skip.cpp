#include "screens/level_skip.h"

#include "ads/ad_manager.h"
#include "core/data_config.h"
#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "engine/text/localization.h"
#include "flow/analytic_helper.h"
#include "flow/data_manager.h"
#include "flow/ledger.h"
#include "ui/ui_canvas_controller.h"

namespace LevelSkip {

// The prompt names the real price, as its button, the balance test and the charge do.
void OpenPrompt(UICanvasPopup::Result receiver, bool isShowCoin) {
  constexpr int price = DataConfig::AMOUNT_DIAMOND_TO_SKIP_LVL;
  UICanvasPopup::OpenPopup(sluice::Tr("skip.title"), sluice::Tr("skip.message", {std::to_string(price)}),
                           sluice::Localization::Plural("skip.coins", price), sluice::Tr("skip.watchVideo"),
                           std::move(receiver), true, isShowCoin);
}

void Pay(const GameServices& services, const std::function<void()>& onPaid, UICanvasPopup::Result goShop) {
  if (Ledger::PaySkip(services)) {
    onPaid();
    return;
  }
  UICanvasPopup::OpenPopup(sluice::Tr("common.oops"), sluice::Tr("skip.notEnough"), sluice::Tr("common.yes"),
                           sluice::Tr("common.no"), std::move(goShop), false, false);
}

void WatchVideo(const GameServices& services, std::function<void()> onReward) {
  AdManager* ads = services.ads;
  if (ads && ads->IsAvailableRewardAds()) {
    ads->RewardCallBack.Add(std::move(onReward));
    ads->ShowReward();
    return;
  }
  UICanvasPopup::OpenPopup(sluice::Tr("common.oops"), sluice::Tr("skip.noVideo"), true, false);
}

void GoShop(bool isTrue) {
  if (!isTrue) return;
  if (UICanvasController* stack = UICanvasController::Instance()) stack->ShowLayer(UICanvasKey::SHOP);
}

void Complete(const GameServices& services, SkipLevelWay way) {
  FunctionHelper::ShowDebug("Watch video here");
  AnalyticHelper::LogEvent(way == SkipLevelWay::WATCH_VIDEO ? "SKIP_BY_WATCH_VIDEO" : "SKIP_BY_50_COINS");
  if (way == SkipLevelWay::WATCH_VIDEO) Ledger::StepStage(services);  // a paid skip stepped with its price
  if (DataManager* director = services.director) director->LoadLevelWithIndex();
}

void LogReplayed(const GameServices& services) {
  const UserProfileController* profile = services.profile;
  const int level = profile ? profile->dataPlayer.currentLevel : 0;
  AnalyticHelper::LogEvent("LEVEL_" + std::to_string(level + 1) + "_REPLAYED");
}

}  // namespace LevelSkip
