// The ad controller on the director's object: starts the ads service, keeps two rewarded videos loaded,
// shows one when a screen asks and hands the reward back to that screen, shows the lobby banner, and asks
// for an app-open ad when the game comes back to the foreground. It talks to the service only through
// AdsService, and handles every event of it on the main thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // The listeners for the next video: ShowReward takes them along, so only that video's reward pays them.
  Multicast<> RewardCallBack;
  bool isAllowReward = false;  // a reward was earned and not yet delivered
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
  bool isShowingVideo() const;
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
  // One shown video and the listeners it took along.
  struct RewardShow {
    int id = 0;
    int slot = 0;
    Multicast<> listeners;
    bool earned = false;     // played through: its reward is on its way, or paid
    bool delivered = false;  // its listeners have run
    bool ended = false;      // closed or failed to show: its ad reports nothing more of it
  };
  // An ad's events come in order, so an event of a slot belongs to the oldest of its shows not yet ended.
  RewardShow* OpenShow(int slot);
  void EndShow(int slot);
  void ForgetFinishedShows();
  void HandleUserEarnedReward(int slot);
  void HandleClosed(int slot);
  sluice::Routine DeliverReward(int showId);
  // Runs `work` on the main thread at its next drain; safe from any thread.
  std::function<void()> OnMain(std::function<void()> work);

  // Declared before the service, so the worker that posts to it is stopped first.
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  std::unique_ptr<AdsService> service_;
  std::vector<RewardShow> shows_;  // oldest first
  int nextShowId_ = 1;
  int rewardsPaid_ = 0;
  int appOpenShown_ = 0;
};
