#include "ads/local_ads_service.h"

#include "ads/ad_overlay.h"
#include "core/utils.h"
#include "engine/scene/engine.h"

namespace {

using Core = LocalAdsService::Core;

// Builds an overlay from its template; a full-screen ad outlives scene changes. Null without a template or engine.
sluice::GameObject* BuildOverlay(const std::string& path, bool keepAcrossScenes = true) {
  if (path.empty() || !sluice::Engine::Exists()) return nullptr;
  sluice::Engine& engine = sluice::Engine::Get();
  sluice::GameObject* overlay = engine.Instantiate(path);
  if (!overlay) {
    FunctionHelper::ShowDebug("ads: no template " + path);
    return nullptr;
  }
  if (keepAcrossScenes) engine.DontDestroyOnLoad(overlay);
  return overlay;
}

class LocalRewardedAd : public RewardedAd {
 public:
  explicit LocalRewardedAd(std::shared_ptr<Core> core) : core_(std::move(core)), state_(std::make_shared<State>()) {}

  void SetEvents(RewardedAdEvents events) override { state_->events = std::move(events); }

  void Load() override {
    // One request at a time: a load asked for while one is on its way is the same load.
    Phase expected = Phase::Empty;
    if (!state_->phase.compare_exchange_strong(expected, Phase::Loading)) return;
    std::shared_ptr<State> state = state_;
    Core* core = core_.get();
    core->worker->Post(core->config.loadLatency, [state, core] {
      if (core->Fills()) {
        state->phase = Phase::Loaded;
        if (state->events.loaded) state->events.loaded();
      } else {
        state->phase = Phase::Empty;
        if (state->events.failedToLoad) state->events.failedToLoad("No fill");
      }
    });
  }

  bool IsLoaded() const override { return state_->phase == Phase::Loaded; }

  void Show() override {
    std::shared_ptr<State> state = state_;
    Core* core = core_.get();
    Phase expected = Phase::Loaded;
    if (!state->phase.compare_exchange_strong(expected, Phase::Empty)) {
      core->worker->Post(0, [state] {
        if (state->events.failedToShow) state->events.failedToShow("The ad is not ready");
      });
      return;
    }
    core->BeginFullScreen();
    sluice::GameObject* object = BuildOverlay(core->config.videoTemplate);
    AdOverlay* overlay = object ? object->GetComponent<AdOverlay>() : nullptr;
    if (!overlay) {
      // Nothing to show it on: the player cannot watch it, so it fails to show.
      if (object) sluice::Engine::Get().Destroy(object);
      core->EndFullScreen();
      core->worker->Post(0, [state] {
        if (state->events.failedToShow) state->events.failedToShow("No video overlay");
      });
      return;
    }
    // The shared core outlives the overlay's callbacks: the overlay lives on the main thread, whose engine
    // is torn down before the service.
    std::weak_ptr<Core> weak = core_;
    overlay->onWatched = [state, weak] {
      if (auto c = weak.lock())
        c->worker->Post(0, [state] {
          if (state->events.userEarnedReward) state->events.userEarnedReward();
        });
    };
    overlay->onClosed = [state, weak](bool) {
      auto c = weak.lock();
      if (!c) return;
      c->EndFullScreen();
      c->worker->Post(0, [state] {
        if (state->events.closed) state->events.closed();
      });
    };
  }

 private:
  enum class Phase { Empty, Loading, Loaded };
  struct State {
    std::atomic<Phase> phase{Phase::Empty};
    RewardedAdEvents events;  // set before the first load, read by the worker afterwards
  };
  std::shared_ptr<Core> core_;
  std::shared_ptr<State> state_;
};

class LocalBanner : public BannerView {
 public:
  explicit LocalBanner(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  void Load() override { loaded_ = true; }  // a house banner: always there
  // The banner belongs to the screen that showed it, and goes with that screen's scene.
  void Show() override {
    if (!loaded_ || banner_.Get()) return;
    banner_ = sluice::Ref<sluice::GameObject>(BuildOverlay(core_->config.bannerTemplate, false));
  }
  bool IsVisible() const override {
    const sluice::GameObject* o = banner_.Get();
    return o && !o->isDestroying() && o->activeInHierarchy();
  }

 private:
  std::shared_ptr<Core> core_;
  sluice::Ref<sluice::GameObject> banner_;
  bool loaded_ = false;
};

class LocalAppOpenAd : public AppOpenAdClass {
 public:
  explicit LocalAppOpenAd(std::shared_ptr<Core> core) : core_(std::move(core)) {}
  void initMyAds(bool enabled, const std::string&) override { enabled_ = enabled; }
  void showOpenAds() override {
    // One at a time, and never over a rewarded video.
    if (!enabled_ || core_->fullScreenAds > 0) return;
    sluice::GameObject* object = BuildOverlay(core_->config.appOpenTemplate);
    AdOverlay* overlay = object ? object->GetComponent<AdOverlay>() : nullptr;
    if (!overlay) return;
    core_->BeginFullScreen();
    std::weak_ptr<Core> weak = core_;
    overlay->onClosed = [weak](bool) {
      if (auto c = weak.lock()) c->EndFullScreen();
    };
  }

 private:
  std::shared_ptr<Core> core_;
  bool enabled_ = false;
};

}  // namespace

bool Core::Fills() {
  if (config.fillRate >= 1) return true;
  if (config.fillRate <= 0) return false;
  std::lock_guard lock(randomMutex);
  return std::uniform_real_distribution<double>(0, 1)(random) < config.fillRate;
}

void Core::BeginFullScreen() {
  if (fullScreenAds++ > 0 || !sluice::Engine::Exists()) return;
  sluice::Engine& engine = sluice::Engine::Get();
  timeScaleBefore = engine.time.timeScale;
  engine.time.timeScale = 0;
}

void Core::EndFullScreen() {
  if (fullScreenAds == 0 || --fullScreenAds > 0 || !sluice::Engine::Exists()) return;
  sluice::Engine::Get().time.timeScale = timeScaleBefore;
}

LocalAdsService::LocalAdsService(LocalAdsConfig config) : core_(std::make_shared<Core>()) {
  core_->config = std::move(config);
  core_->random.seed(core_->config.seed);
  core_->worker = core_->config.useWorkerThread ? AdsWorker::Threaded() : AdsWorker::Inline();
}

// The worker stops here, before anything its tasks point to is gone.
LocalAdsService::~LocalAdsService() { core_->worker.reset(); }

void LocalAdsService::Initialize(std::function<void()> onComplete) {
  core_->worker->Post(core_->config.startLatency, std::move(onComplete));
}

std::unique_ptr<RewardedAd> LocalAdsService::CreateRewardedAd(const std::string&) {
  return std::make_unique<LocalRewardedAd>(core_);
}

std::unique_ptr<BannerView> LocalAdsService::CreateBanner(const std::string&) {
  return std::make_unique<LocalBanner>(core_);
}

std::unique_ptr<AppOpenAdClass> LocalAdsService::CreateAppOpenAdClass(void*) {
  return std::make_unique<LocalAppOpenAd>(core_);
}

void LocalAdsService::Tick(double realSeconds) {
  core_->worker->Advance(realSeconds);
  if (core_->config.waitForWorkerEachFrame) core_->worker->WaitIdle();
}
