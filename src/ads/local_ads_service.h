// The ads service of this build: no network, no SDK. It starts on its worker after a short delay, fills
// rewarded-video loads by the configured fill rate after the configured latency, shows a rewarded video as
// a full-screen overlay of our own (UI/Ads/RewardedVideo), the banner as a house banner along the bottom
// of the screen that showed it (UI/Ads/Banner; it goes with that screen's scene, so it never covers play) and the app-open ad as a full-screen splash (UI/Ads/AppOpen). Every event
// reaches its listener from the worker, as an SDK's would; while a full-screen ad is up, game time stands
// still, as on a phone whose game is covered by the ad.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <random>

#include "ads/ads_service.h"
#include "ads/ads_settings.h"
#include "ads/ads_worker.h"


class LocalAdsService : public AdsService {
 public:
  explicit LocalAdsService(LocalAdsConfig config);
  ~LocalAdsService() override;

  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId) override;
  std::unique_ptr<AppOpenAdClass> CreateAppOpenAdClass(void* activity) override;
  void Tick(double realSeconds) override;
  bool IsShowingFullScreen() const override { return core_->fullScreenAds > 0; }

  // Shared with the ads this service made; the worker is the last member, so it stops first.
  struct Core {
    LocalAdsConfig config;
    std::mutex randomMutex;
    std::mt19937_64 random;
    int fullScreenAds = 0;       // main thread only
    float timeScaleBefore = 1;   // restored when the last full-screen ad leaves
    std::unique_ptr<AdsWorker> worker;
    bool Fills();
    void BeginFullScreen();
    void EndFullScreen();
  };

 private:
  std::shared_ptr<Core> core_;
};
