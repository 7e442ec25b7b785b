// Clips rendered in the background: ids handed out in call order, each render run once whoever gets to it,
// and a voice asked for while its clip renders starting from the clip's first sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

AudioClip Constant(float value, size_t frames) { return {1, std::vector<float>(frames, value)}; }

TEST(ClipBankTest, BackgroundRendersKeepCallOrderAndRunOnceWhoeverAwaitsThem) {
  ClipBank bank;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> slowRuns{0}, quickRuns{0};
  // The first render holds the worker, so the second is still queued when the game thread needs it.
  const ClipId slow = bank.InternInBackground("slow", [&, released] {
    ++slowRuns;
    released.wait();
    return Constant(0.25f, 8);
  });
  const ClipId quick = bank.InternInBackground("quick", [&] {
    ++quickRuns;
    return Constant(0.5f, 4);
  });
  const ClipId plain = bank.Add(Constant(0.75f, 2));
  EXPECT_EQ(slow, 1u);
  EXPECT_EQ(quick, 2u);
  EXPECT_EQ(plain, 3u);
  EXPECT_EQ(bank.InternInBackground("quick", [] { return AudioClip{}; }), quick);  // the same key, the same clip
  EXPECT_EQ(bank.Find("slow"), slow);
  EXPECT_EQ(bank.Find("none"), kNoClip);

  std::thread unblock([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
  });
  const PcmClip* q = bank.Await(quick);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->samples, PcmClip::From(Constant(0.5f, 4)).samples);
  const PcmClip* s = bank.Await(slow);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frames(), 8u);
  unblock.join();
  EXPECT_FALSE(bank.Rendering(slow));
  EXPECT_FALSE(bank.Rendering(quick));
  EXPECT_EQ(slowRuns.load(), 1);
  EXPECT_EQ(quickRuns.load(), 1);
  EXPECT_FLOAT_EQ(bank.Get(plain)->Sample(0), std::lround(0.75f * PcmClip::kScale) / PcmClip::kScale);
}

TEST(ClipBankTest, APlayNeverWaitsForARenderButAFramePacedMixDoes) {
  ClipBank bank;
  const ClipId empty = bank.InternInBackground("empty", [] { return AudioClip{}; });
  auto slowTone = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Constant(0.5f, 3);
  };
  const ClipId tone = bank.InternInBackground("tone", slowTone);
  const ClipId late = bank.InternInBackground("late", slowTone);
  Mixer mixer(bank);
  const int16_t half = static_cast<int16_t>(std::lround(0.5f * 32767.0f));

  // A render that comes out empty ends its voice and says so.
  ClearRecentLogLines();
  const VoiceId silent = mixer.Play(empty, kMasterBus, 1.0f, false);
  bank.Await(empty);
  EXPECT_FALSE(mixer.IsPlaying(silent));
  EXPECT_EQ(bank.Get(empty), nullptr);
  const auto& lines = RecentLogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("rendered empty") != std::string::npos; }));

  // Mixed at the game's pace, a voice asked for at once starts at its clip's first sample in that frame.
  EXPECT_NE(mixer.Play(tone, kMasterBus, 1.0f, false), kNoVoice);
  mixer.MixFrame(1.0f / 60.0f);
  ASSERT_GE(mixer.lastFrame().size(), 8u);
  const std::vector<int16_t> first(mixer.lastFrame().begin(), mixer.lastFrame().begin() + 8);
  EXPECT_EQ(first, (std::vector<int16_t>{half, half, half, half, half, half, 0, 0}));

  // A device's mix plays a clip that arrives late from its first sample too, once it is there.
  EXPECT_NE(mixer.Play(late, kMasterBus, 1.0f, false), kNoVoice);
  bank.Await(late);
  std::vector<int16_t> out(8, 999);
  mixer.Mix(out);
  EXPECT_EQ(out, (std::vector<int16_t>{half, half, half, half, half, half, 0, 0}));
}

}  // namespace
}  // namespace sluice
