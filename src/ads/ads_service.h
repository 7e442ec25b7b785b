// What the game needs of a mobile ads SDK, by role: start it, rewarded videos, a banner view and the
// platform-side app-open ad class. The ad controller talks only to these; the local service (local_ads_service.h)
// implements them here, and a phone build would put an adapter over the real SDK behind the same calls.
// Events may arrive on any thread: the controller hands them to the game's main thread itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

// The five events of a rewarded ad.
struct RewardedAdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> userEarnedReward;
  std::function<void()> closed;
  std::function<void(const std::string& message)> failedToShow;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void SetEvents(RewardedAdEvents events) = 0;
  // Loads with a new empty request; ends in `loaded` or `failedToLoad`.
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the game with the video; `userEarnedReward` once it has played through, `closed` when the
  // player leaves it (or `failedToShow`).
  virtual void Show() = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual bool IsVisible() const = 0;
};

// The platform-side app-open ad class: constructed with the current activity, then these two calls.
class AppOpenAdClass {
 public:
  virtual ~AppOpenAdClass() = default;
  virtual void initMyAds(bool enabled, const std::string& unitId) = 0;
  virtual void showOpenAds() = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // Starts the SDK; `onComplete` may run later and on another thread.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
  // The standard 320x50 banner at the bottom of the screen.
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId) = 0;
  // `activity` is the platform's current activity (none on the desktop).
  virtual std::unique_ptr<AppOpenAdClass> CreateAppOpenAdClass(void* activity) = 0;
  // Called once a frame on the main thread with the frame's unscaled seconds; a real SDK needs nothing here.
  virtual void Tick([[maybe_unused]] double realSeconds) {}
  // A full-screen ad covers the game now.
  virtual bool IsShowingFullScreen() const = 0;
};
