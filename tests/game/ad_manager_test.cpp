// The ad controller against a scripted ads service: which slot a check selects, rewards handed to the main
// thread once and only to the listeners of the video that earned them, listeners dropped when a video fails
// or is left early, the app-open rule; and the local service's worker running its work in the same order on
// its thread as inline.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "ads/ad_manager.h"
#include "ads/ads_worker.h"
#include "game_fixture.h"

namespace {

struct FakeAd : RewardedAd {
  RewardedAdEvents events;
  bool loaded = false;
  int loads = 0, shows = 0;
  void SetEvents(RewardedAdEvents e) override { events = std::move(e); }
  void Load() override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
};

struct FakeAppOpen : AppOpenAdClass {
  int* shown;
  explicit FakeAppOpen(int* counter) : shown(counter) {}
  void initMyAds(bool, const std::string&) override {}
  void showOpenAds() override { ++*shown; }
};

// Hands out its ads to the test; starts at once.
struct FakeService : AdsService {
  std::vector<FakeAd*> ads;
  int appOpenCalls = 0;
  bool covered = false;
  void Initialize(std::function<void()> onComplete) override { onComplete(); }
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
    auto ad = std::make_unique<FakeAd>();
    ads.push_back(ad.get());
    return ad;
  }
  std::unique_ptr<BannerView> CreateBanner(const std::string&) override { return nullptr; }
  std::unique_ptr<AppOpenAdClass> CreateAppOpenAdClass(void*) override {
    return std::make_unique<FakeAppOpen>(&appOpenCalls);
  }
  bool IsShowingFullScreen() const override { return covered; }
};

class AdManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AdManager::SetServiceFactory([this] {
      auto service = std::make_unique<FakeService>();
      fake = service.get();
      return service;
    });
    ads = engine().CreateObject("Ads")->AddComponent<AdManager>();
    Frames(1);  // the start's completion reaches the main thread
    ASSERT_EQ(fake->ads.size(), 2u);
  }
  void TearDown() override {
    AdManager::SetServiceFactory(nullptr);
    GameFixture::TearDown();
  }
  // Fires an event the way an SDK may: from a thread of its own.
  static void FromAnotherThread(const std::function<void()>& event) { std::thread(event).join(); }
  // A screen's way to watch a video: the check, its listener, the show. Answers the slot shown.
  int ShowVideo(std::function<void()> listener) {
    EXPECT_TRUE(ads->IsAvailableRewardAds());
    ads->RewardCallBack.Add(std::move(listener));
    ads->ShowReward();
    return ads->currentIndex;
  }

  FakeService* fake = nullptr;
  AdManager* ads = nullptr;
};

struct SlotCase {
  bool slot0, slot1;
  bool available;
  int index;  // currentIndex afterwards, starting from 1
};

class AdSlotTest : public AdManagerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(AdSlotTest, TheCheckSelectsTheFirstLoadedSlotAndShowRewardShowsIt) {
  const SlotCase& c = GetParam();
  fake->ads[0]->loaded = c.slot0;
  fake->ads[1]->loaded = c.slot1;
  ads->currentIndex = 1;
  EXPECT_EQ(ads->IsAvailableRewardAds(), c.available);
  EXPECT_EQ(ads->currentIndex, c.index);
  if (!c.available) return;
  ads->ShowReward();
  EXPECT_EQ(fake->ads[c.index]->shows, 1);
  EXPECT_EQ(fake->ads[1 - c.index]->shows, 0);
}

INSTANTIATE_TEST_SUITE_P(Slots, AdSlotTest,
                         ::testing::Values(SlotCase{true, true, true, 0}, SlotCase{false, true, true, 1},
                                           SlotCase{true, false, true, 0}, SlotCase{false, false, false, 1}));

TEST_F(AdManagerTest, ARewardFromAnotherThreadPaysOnceOnTheMainThreadAndReloadsItsSlot) {
  fake->ads[0]->loaded = fake->ads[1]->loaded = true;
  ASSERT_TRUE(ads->IsAvailableRewardAds());
  int paid = 0;
  std::thread::id paidOn;
  ads->RewardCallBack.Add([&] {
    ++paid;
    paidOn = std::this_thread::get_id();
  });
  ads->ShowReward();
  const int loadsBefore = fake->ads[0]->loads;
  FromAnotherThread(fake->ads[0]->events.userEarnedReward);
  FromAnotherThread(fake->ads[0]->events.userEarnedReward);
  EXPECT_EQ(paid, 0) << "nothing happens off the main thread";
  Frames(1);
  EXPECT_EQ(fake->ads[0]->loads, loadsBefore + 2) << "slot 0 loads again at each reward";
  EXPECT_EQ(fake->ads[1]->loads, 1) << "slot 1, still loaded, is left alone";
  Seconds(0.2f);
  EXPECT_EQ(paid, 0) << "the reward waits 0.3 s of real time";
  Seconds(0.3f);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(paidOn, std::this_thread::get_id());
  EXPECT_TRUE(ads->RewardCallBack.Empty());
  EXPECT_FALSE(ads->isAllowReward);
}

TEST_F(AdManagerTest, TheRewardWaitsUntilTheVideoNoLongerCoversTheGame) {
  fake->ads[0]->loaded = true;
  ASSERT_TRUE(ads->IsAvailableRewardAds());
  int paid = 0;
  ads->RewardCallBack.Add([&] { ++paid; });
  ads->ShowReward();
  fake->covered = true;
  fake->ads[0]->events.userEarnedReward();
  Seconds(1);
  EXPECT_EQ(paid, 0);
  fake->covered = false;
  Frames(2);
  EXPECT_EQ(paid, 1);
}

// A listener whose video failed to show or was left early is dropped: a later video cannot pay it.
TEST_F(AdManagerTest, AListenerOfAVideoThatFailedOrWasLeftEarlyNeverRuns) {
  for (const char* how : {"failed to show", "closed early"}) {
    SCOPED_TRACE(how);
    fake->ads[0]->loaded = true;
    int stale = 0;
    ShowVideo([&] { ++stale; });
    if (std::string(how) == "failed to show") FromAnotherThread([&] { fake->ads[0]->events.failedToShow("no"); });
    else FromAnotherThread(fake->ads[0]->events.closed);
    Frames(1);
    int fresh = 0;
    ShowVideo([&] { ++fresh; });
    fake->ads[0]->events.userEarnedReward();
    fake->ads[0]->events.closed();
    Seconds(0.5f);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(fresh, 1);
  }
}

// How a shown video ends.
enum class Outcome { Watched, Skipped, FailedToShow };

struct BindingCase {
  const char* name;
  std::vector<Outcome> videos;  // shown one after another, all within the first one's 0.3 s reward wait
  std::vector<int> paid;        // times each video's listener runs
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class RewardBindingTest : public AdManagerTest, public ::testing::WithParamInterface<BindingCase> {
 protected:
  void Play(FakeAd& ad, Outcome outcome) {
    if (outcome == Outcome::FailedToShow) {
      ad.events.failedToShow("The ad is not ready");
      Frames(1);
      return;
    }
    fake->covered = true;
    Frames(1);
    if (outcome == Outcome::Watched) {
      ad.events.userEarnedReward();
      Frames(1);
    }
    fake->covered = false;
    ad.events.closed();
    Frames(1);
  }
};

TEST_P(RewardBindingTest, ARewardPaysTheListenersOfTheVideoThatEarnedItOnce) {
  const BindingCase& c = GetParam();
  // The next video finds the slot just shown loaded again, or only the other one.
  for (bool sameSlot : {false, true}) {
    SCOPED_TRACE(sameSlot ? "every video on slot 0" : "the second video on slot 1");
    fake->ads[0]->loaded = fake->ads[1]->loaded = true;
    const int paidBefore = ads->rewardsPaid();
    std::vector<int> paid(c.videos.size(), 0);
    for (size_t v = 0; v < c.videos.size(); ++v) {
      FakeAd& ad = *fake->ads[ShowVideo([&paid, v] { ++paid[v]; })];
      ad.loaded = sameSlot;
      Play(ad, c.videos[v]);
    }
    EXPECT_EQ(paid, std::vector<int>(c.videos.size(), 0)) << "every reward is still in its wait";
    Seconds(1);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(ads->rewardsPaid() - paidBefore, std::accumulate(c.paid.begin(), c.paid.end(), 0));
    EXPECT_FALSE(ads->isAllowReward);
    EXPECT_TRUE(ads->RewardCallBack.Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Videos, RewardBindingTest,
    ::testing::Values(BindingCase{"Watched", {Outcome::Watched}, {1}},
                      BindingCase{"Skipped", {Outcome::Skipped}, {0}},
                      BindingCase{"WatchedThenOneSkipped", {Outcome::Watched, Outcome::Skipped}, {1, 0}},
                      BindingCase{"WatchedThenOneFailed", {Outcome::Watched, Outcome::FailedToShow}, {1, 0}},
                      BindingCase{"TwoWatched", {Outcome::Watched, Outcome::Watched}, {1, 1}}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ALoadThatFailsIsRequestedAgainAtOnce) {
  const int before = fake->ads[1]->loads;
  FromAnotherThread([&] { fake->ads[1]->events.failedToLoad("No fill"); });
  Frames(1);
  EXPECT_EQ(fake->ads[1]->loads, before + 1);
}

TEST_F(AdManagerTest, AReturnToTheForegroundShowsAnAppOpenAdUnlessAVideoClosedMeanwhile) {
  ads->OnApplicationPause(true);
  ads->OnApplicationPause(false);
  EXPECT_EQ(fake->appOpenCalls, 1);
  ads->OnApplicationPause(true);
  fake->ads[0]->events.closed();
  Frames(1);
  ads->OnApplicationPause(false);
  EXPECT_EQ(fake->appOpenCalls, 1) << "returning from a video shows no app-open ad";
  ads->OnApplicationPause(true);
  ads->OnApplicationPause(false);
  EXPECT_EQ(fake->appOpenCalls, 2);
}

// The worker's order is its clock's: the same on its thread as inline, whatever the thread's timing.
TEST(AdsWorkerTest, TheThreadedWorkerRunsTasksInTheInlineWorkersOrder) {
  auto run = [](AdsWorker& worker, bool wait) {
    std::vector<int> order;  // written by one task at a time
    worker.Post(0.5, [&] { order.push_back(3); });
    worker.Post(0.2, [&] {
      order.push_back(1);
      worker.Post(0, [&] { order.push_back(2); });
      worker.Post(1.0, [&] { order.push_back(5); });
    });
    worker.Post(0.5, [&] { order.push_back(4); });
    for (int frame = 0; frame < 90; ++frame) {
      worker.Advance(1.0 / 60);
      if (wait) worker.WaitIdle();
    }
    return order;
  };
  auto inlineWorker = AdsWorker::Inline();
  auto threaded = AdsWorker::Threaded();
  const std::vector<int> expected{1, 2, 3, 4, 5};
  EXPECT_EQ(run(*inlineWorker, false), expected);
  EXPECT_EQ(run(*threaded, true), expected);
}

}  // namespace
