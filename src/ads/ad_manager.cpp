#include "ads/ad_manager.h"

#include "core/utils.h"

void AdManager::RequestReward() { FunctionHelper::ShowDebug("ads: reward requested; no ad service is connected"); }

void AdManager::ShowReward() {
  // Screens call this only after IsAvailableRewardAds said yes, which never happens yet.
  FunctionHelper::ShowDebug("ads: no rewarded video to show");
}

void AdManager::ShowBanner() { FunctionHelper::ShowDebug("ads: banner asked for; no ad service is connected"); }

void AdManager::HideBanner() { FunctionHelper::ShowDebug("ads: banner hidden"); }
