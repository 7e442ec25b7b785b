// The ad controller on the director's object: starts the ads service, keeps two rewarded videos loaded,
// shows one when a screen asks and hands the reward back to that screen, shows the lobby banner, and asks
// for an app-open ad when the game comes back to the foreground. It talks to the service only through
// AdsService, and handles every event of it on the main thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_service.h"
#include "ads/app_open_ads.h"
#include "ads/main_thread_queue.h"
#include "core/event_manager.h"
#include "engine/scene/game_object.h"

class AdManager : public sluice::Component {
 public:
  static constexpr int MAX_ADS_CACHE = 2;

  std::string BannerID = "house-banner";
  std::string VideoID = "house-rewarded";
  std::string AppOpenID = "house-app-open";
  std::array<std::unique_ptr<RewardedAd>, MAX_ADS_CACHE> arrayRewardAds;
  int currentIndex = 0;
  // The listeners to call when the player has earned a reward.
  Multicast<> RewardCallBack;
  bool isAllowReward = false;
  std::unique_ptr<BannerView> bannerAd;
  bool isAllowShowAppOpenAds = true;
  std::unique_ptr<AppOpenAds> appOpenAds;

  // Whether a rewarded video is ready; selects the slot ShowReward shows.
  bool IsAvailableRewardAds();
  void RequestReward();
  void ShowReward();
  void ShowBanner();
  // The application went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

  // The service a build starts with; the local one unless a platform adapter is set before the director starts.
  static void SetServiceFactory(std::function<std::unique_ptr<AdsService>()> factory);
  AdsService* service() const { return service_.get(); }
  int loadedSlots() const;
  bool isShowingVideo() const { return service_ && service_->IsShowingFullScreen() && showingVideo_; }
  int rewardsPaid() const { return rewardsPaid_; }
  int appOpenShown() const { return appOpenShown_; }
  bool bannerVisible() const { return bannerAd && bannerAd->IsVisible(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void OnSdkStarted();
  RewardedAdEvents EventsFor(int slot);
  void HandleUserEarnedReward();
  void HandleClosed();
  sluice::Routine DeliverReward();
  // Runs `work` on the main thread at its next drain; safe from any thread.
  std::function<void()> OnMain(std::function<void()> work);

  // Declared before the service, so the worker that posts to it is stopped first.
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  std::unique_ptr<AdsService> service_;
  bool showingVideo_ = false;
  bool rewardPending_ = false;  // a reward routine is on its way to the listeners
  int rewardsPaid_ = 0;
  int appOpenShown_ = 0;
};
