/*
 * Runs the game's ads through an AdsService. Awake starts the service, and its completion event
 * creates the ads and loads them. Service events pass through OnMain into a queue that Update
 * drains, so they are handled on the main thread. A shown video becomes a record in shows_, which
 * ties later events of its slot to the listeners it took along. DeliverReward pays those listeners
 * after a delay, and the record goes once the video has ended and no reward is owed.
 */
#include "ads/ad_manager.h"

#include <algorithm>

#include "ads/ads_settings.h"
#include "ads/local_ads_service.h"
#include "core/utils.h"
#include "engine/scene/engine.h"
#include "engine/scene/registry.h"

namespace {
std::function<std::unique_ptr<AdsService>()>& ServiceFactory() {
  static std::function<std::unique_ptr<AdsService>()> factory;
  return factory;
}
constexpr float kRewardDelay = 0.3f;  // real seconds between the earned reward and its listeners
}  // namespace

void AdManager::SetServiceFactory(std::function<std::unique_ptr<AdsService>()> factory) {
  ServiceFactory() = std::move(factory);
}

// The returned function holds its own share of the queue, so an event that comes after this
// component is gone still has somewhere to post.
std::function<void()> AdManager::OnMain(std::function<void()> work) {
  return [queue = mainThread_, work = std::move(work)] { queue->Post(work); };
}

void AdManager::Awake() {
  service_ = ServiceFactory() ? ServiceFactory()() : std::make_unique<LocalAdsService>(LocalAdsSettings());
  if (!service_) return;
  service_->Initialize(OnMain([this] { OnSdkStarted(); }));
}

void AdManager::OnSdkStarted() {
  for (int slot = 0; slot < MAX_ADS_CACHE; ++slot) {
    auto ad = service_->CreateRewardedAd(VideoID);
    if (!ad) continue;
    // Events are set before the load, since its answer may come on another thread.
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
  // The message comes by reference, so it is copied into the work, which the trailing call posts
  // at once.
  events.failedToLoad = [this](const std::string& message) {
    OnMain([this, message] {
      FunctionHelper::ShowDebug("HandleRewardedAdFailedToLoad event received with message: " + message);
      RequestReward();
    })();
  };
  events.userEarnedReward = OnMain([this, slot] {
    FunctionHelper::ShowDebug("HandleRewardedAdRewarded event received for slot " + std::to_string(slot));
    HandleUserEarnedReward(slot);
  });
  events.closed = OnMain([this, slot] {
    FunctionHelper::ShowDebug("HandleRewardedAdClosed event received");
    HandleClosed(slot);
  });
  events.failedToShow = [this, slot](const std::string& message) {
    OnMain([this, slot, message] {
      FunctionHelper::ShowDebug("HandleRewardedAdFailedToShow event received with message: " + message);
      EndShow(slot);
    })();
  };
  return events;
}

// The lowest loaded slot wins: with slot 0 still loading and slot 1 loaded, currentIndex becomes
// 1. With none loaded it keeps its value.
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
  // The listeners leave the list here, so no other video's reward or failure reaches them; a video that
  // cannot even be shown takes them along and pays nobody.
  RewardShow show;
  show.id = nextShowId_++;
  show.slot = currentIndex;
  show.listeners = std::move(RewardCallBack);
  RewardCallBack.Clear();
  RewardedAd* ad = arrayRewardAds[currentIndex].get();
  if (!ad) return;
  shows_.push_back(std::move(show));
  ad->Show();
}

bool AdManager::isShowingVideo() const {
  return service_ && service_->IsShowingFullScreen() &&
         std::any_of(shows_.begin(), shows_.end(), [](const RewardShow& show) { return !show.ended; });
}

// The pointer goes into shows_ and holds only until a record is added or removed.
AdManager::RewardShow* AdManager::OpenShow(int slot) {
  auto open = std::find_if(shows_.begin(), shows_.end(), [slot](const RewardShow& show) { return show.slot == slot && !show.ended; });
  return open == shows_.end() ? nullptr : &*open;
}

void AdManager::EndShow(int slot) {
  if (RewardShow* show = OpenShow(slot)) show->ended = true;
  ForgetFinishedShows();
}

// A show left before its reward goes with its listeners; an earned one stays until they have run.
void AdManager::ForgetFinishedShows() {
  // A paid show that has not ended stays too, so its closed event finds it and not a later show of
  // the same slot.
  std::erase_if(shows_, [](const RewardShow& show) { return show.ended && (!show.earned || show.delivered); });
}

void AdManager::ShowBanner() {
  if (bannerAd) bannerAd->Show();
}

void AdManager::HandleUserEarnedReward(int slot) {
  // A second report of the same reward pays nothing more.
  RewardShow* show = OpenShow(slot);
  if (show && !show->earned) {
    show->earned = true;
    isAllowReward = true;
    StartCoroutine(DeliverReward(show->id));
  }
  if (RewardedAd* ad = arrayRewardAds[currentIndex].get()) ad->Load();
}

void AdManager::HandleClosed(int slot) {
  EndShow(slot);
  RequestReward();
  // Until the next pause sets this again, a resume shows no app-open ad.
  isAllowShowAppOpenAds = false;
}

// Finds the show by id after the waits, since shows_ may change meanwhile and a pointer kept
// across them could dangle. The delay runs in real time because game time can stand still under an
// ad.
sluice::Routine AdManager::DeliverReward(int showId) {
  co_await sluice::WaitForSecondsRealtime{kRewardDelay};
  // The game is covered while the video shows; its listeners run once it plays again.
  co_await sluice::WaitUntil{[this] { return !service_ || !service_->IsShowingFullScreen(); }};
  auto show = std::find_if(shows_.begin(), shows_.end(), [showId](const RewardShow& s) { return s.id == showId; });
  if (show == shows_.end()) co_return;
  // Out of the record before they run: a listener may show the next video.
  Multicast<> listeners = std::move(show->listeners);
  show->listeners.Clear();
  show->delivered = true;
  ForgetFinishedShows();
  // Another reward may still be pending, so the flag is worked out again rather than cleared.
  isAllowReward = std::any_of(shows_.begin(), shows_.end(), [](const RewardShow& s) { return s.earned && !s.delivered; });
  if (!listeners.Empty()) ++rewardsPaid_;
  listeners.Invoke();
}

void AdManager::OnApplicationPause(bool paused) {
  if (!appOpenAds) return;
  if (paused) {
    isAllowShowAppOpenAds = true;
    return;
  }
  if (!isAllowShowAppOpenAds) return;
  // ShowOpenAds returns nothing, so an ad is counted only if the screen goes from uncovered to
  // covered across the call.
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

void AdManager::Update() {
  // Tick comes first, so events the service raises inside it are handled in the same frame.
  if (service_) service_->Tick(engine().time.unscaledDeltaTime);
  mainThread_->Drain();
}

// The worker stops before this component goes; events still queued for the main thread are dropped.
void AdManager::OnDestroy() {
  // The service goes last: the local one stops its worker as it goes, while the core its tasks
  // point to still exists.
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
