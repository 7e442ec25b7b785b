/*
 * Runs the rewarded videos, the banner and the app-open ad over one ads service. Awake picks and
 * starts the service, and the ads are created once its completion event has been drained. Events
 * can arrive on another thread, so OnMain turns each into work that Update drains. An earned
 * reward goes through the DeliverReward routine, while isAllowReward and rewardPending_ keep
 * HandleClosed from dropping its listeners early. IsAvailableRewardAds has to run before
 * ShowReward, because it chooses the slot.
 */
#include "ads/ad_manager.h"

#include "ads/ads_settings.h"
#include "ads/local_ads_service.h"
#include "core/utils.h"
#include "engine/scene/engine.h"
#include "engine/scene/registry.h"

namespace {
// A function-local static is built on first use, so a factory can be set before any AdManager
// exists.
std::function<std::unique_ptr<AdsService>()>& ServiceFactory() {
  static std::function<std::unique_ptr<AdsService>()> factory;
  return factory;
}
constexpr float kRewardDelay = 0.3f;  // real seconds between the earned reward and its listeners
}  // namespace

void AdManager::SetServiceFactory(std::function<std::unique_ptr<AdsService>()> factory) {
  ServiceFactory() = std::move(factory);
}

// The returned function shares ownership of the queue, so a late event can still post after this
// component is gone.
std::function<void()> AdManager::OnMain(std::function<void()> work) {
  return [queue = mainThread_, work = std::move(work)] { queue->Post(work); };
}

void AdManager::Awake() {
  service_ = ServiceFactory() ? ServiceFactory()() : std::make_unique<LocalAdsService>(LocalAdsSettings());
  if (!service_) return;
  service_->Initialize(OnMain([this] { OnSdkStarted(); }));
}

// Events are attached before Load, so an early answer is not missed. Their work is queued, so the
// handlers find the ad already in its slot.
void AdManager::OnSdkStarted() {
  for (int slot = 0; slot < MAX_ADS_CACHE; ++slot) {
    auto ad = service_->CreateRewardedAd(VideoID);
    if (!ad) continue;
    ad->SetEvents(EventsFor(slot));
    ad->Load();
    arrayRewardAds[slot] = std::move(ad);
    FunctionHelper::ShowDebug("Reward requested");
  }
  bannerAd = service_->CreateBanner(BannerID);
  if (bannerAd) bannerAd->Load();
  appOpenAds = std::make_unique<AppOpenAds>(*service_, AppOpenID);
}

RewardedAdEvents AdManager::EventsFor(int slot) {
  RewardedAdEvents events;
  events.loaded = OnMain([] { FunctionHelper::ShowDebug("HandleRewardedAdLoaded event received"); });
  // The message is only a reference, so the queued work keeps a copy. The trailing call posts that
  // work at once.
  events.failedToLoad = [this](const std::string& message) {
    OnMain([this, message] {
      FunctionHelper::ShowDebug("HandleRewardedAdFailedToLoad event received with message: " + message);
      RequestReward();
    })();
  };
  events.userEarnedReward = OnMain([this, slot] {
    FunctionHelper::ShowDebug("HandleRewardedAdRewarded event received for slot " + std::to_string(slot));
    HandleUserEarnedReward();
  });
  events.closed = OnMain([this] {
    FunctionHelper::ShowDebug("HandleRewardedAdClosed event received");
    HandleClosed();
  });
  events.failedToShow = [this](const std::string& message) {
    OnMain([this, message] {
      FunctionHelper::ShowDebug("HandleRewardedAdFailedToShow event received with message: " + message);
      showingVideo_ = false;
      RewardCallBack.Clear();
    })();
  };
  return events;
}

// Picks the lowest loaded slot; when none is loaded, currentIndex keeps its old value.
bool AdManager::IsAvailableRewardAds() {
  for (int slot = 0; slot < MAX_ADS_CACHE; ++slot)
    if (arrayRewardAds[slot] && arrayRewardAds[slot]->IsLoaded()) {
      currentIndex = slot;
      return true;
    }
  return false;
}

void AdManager::RequestReward() {
  for (auto& ad : arrayRewardAds)
    if (ad && !ad->IsLoaded()) ad->Load();
}

void AdManager::ShowReward() {
  RewardedAd* ad = arrayRewardAds[currentIndex].get();
  if (!ad) return;
  showingVideo_ = true;
  ad->Show();
}

void AdManager::ShowBanner() {
  if (bannerAd) bannerAd->Show();
}

void AdManager::HandleUserEarnedReward() {
  isAllowReward = true;
  rewardPending_ = true;
  StartCoroutine(DeliverReward());
  if (RewardedAd* ad = arrayRewardAds[currentIndex].get()) ad->Load();
}

// Clearing isAllowShowAppOpenAds means a return to the foreground shows no app-open ad until
// another pause has been reported.
void AdManager::HandleClosed() {
  showingVideo_ = false;
  RequestReward();
  isAllowShowAppOpenAds = false;
  // A video left before its reward pays nothing: its listener goes, so a later video cannot pay it.
  if (!isAllowReward && !rewardPending_) RewardCallBack.Clear();
}

// Pays once the delay is over and the screen is uncovered. A reward earned at 6 s with the video
// closed at 8 s is paid after 8 s, not at 6.3 s. Clearing the listeners afterwards keeps the next
// video from paying them again.
sluice::Routine AdManager::DeliverReward() {
  co_await sluice::WaitForSecondsRealtime{kRewardDelay};
  // The game is covered while the video shows; its listeners run once it plays again.
  co_await sluice::WaitUntil{[this] { return !service_ || !service_->IsShowingFullScreen(); }};
  if (isAllowReward) {
    if (!RewardCallBack.Empty()) ++rewardsPaid_;
    RewardCallBack.Invoke();
    isAllowReward = false;
  }
  RewardCallBack.Clear();
  rewardPending_ = false;
}

void AdManager::OnApplicationPause(bool paused) {
  if (!appOpenAds) return;
  if (paused) {
    isAllowShowAppOpenAds = true;
    return;
  }
  if (!isAllowShowAppOpenAds) return;
  // Only an ad that covers the screen during this call is counted, not one that already covered
  // it.
  const bool coveredBefore = service_->IsShowingFullScreen();
  appOpenAds->ShowOpenAds();
  if (!coveredBefore && service_->IsShowingFullScreen()) ++appOpenShown_;
}

int AdManager::loadedSlots() const {
  int loaded = 0;
  for (const auto& ad : arrayRewardAds)
    if (ad && ad->IsLoaded()) ++loaded;
  return loaded;
}

// Tick comes before Drain, so events posted during the tick are handled in the same frame.
// Unscaled time keeps ads moving while the game's time is stopped.
void AdManager::Update() {
  if (service_) service_->Tick(engine().time.unscaledDeltaTime);
  mainThread_->Drain();
}

// The worker stops before this component goes; events still queued for the main thread are dropped.
void AdManager::OnDestroy() {
  // The ads go before the service that created them; appOpenAds was built on a reference to it.
  appOpenAds.reset();
  bannerAd.reset();
  for (auto& ad : arrayRewardAds) ad.reset();
  service_.reset();
}

void AdManager::Deserialize(sluice::FieldReader& r) {
  r.Field("BannerID", BannerID);
  r.Field("VideoID", VideoID);
  r.Field("AppOpenID", AppOpenID);
}
