// The bridge to the platform-side app-open ad class: the instance of that class, the engine's player class
// and the current activity it was made with. On the desktop there is no activity; the local service's class
// takes none.
#pragma once

#include <memory>
#include <string>

#include "ads/ads_service.h"

class AppOpenAds {
 public:
  AppOpenAds(AdsService& service, const std::string& appOpenId) {
    currentActivity = playerClass;  // the player class's static current activity
    androidClass = service.CreateAppOpenAdClass(currentActivity);
    if (androidClass) androidClass->initMyAds(true, appOpenId);
  }
  void ShowOpenAds() {
    if (androidClass) androidClass->showOpenAds();
  }

  std::unique_ptr<AppOpenAdClass> androidClass;
  void* playerClass = nullptr;
  void* currentActivity = nullptr;
};
