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
  const AudioClip* q = bank.Await(quick);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->samples, Constant(0.5f, 4).samples);
  const AudioClip* s = bank.Await(slow);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frames(), 8u);
  unblock.join();
  EXPECT_FALSE(bank.Rendering(slow));
  EXPECT_FALSE(bank.Rendering(quick));
  EXPECT_EQ(slowRuns.load(), 1);
  EXPECT_EQ(quickRuns.load(), 1);
  EXPECT_EQ(bank.Get(plain)->samples[0], 0.75f);
}

TEST(ClipBankTest, AnEmptyRenderStaysSilentAndAFramePacedPlayWaitsForItsClip) {
  ClipBank bank;
  const ClipId empty = bank.InternInBackground("empty", [] { return AudioClip{}; });
  const ClipId tone = bank.InternInBackground("tone", [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Constant(0.5f, 3);
  });
  Mixer mixer(bank);
  ClearRecentLogLines();
  EXPECT_EQ(mixer.Play(empty, kMasterBus, 1.0f, false), kNoVoice);
  EXPECT_EQ(bank.Get(empty), nullptr);
  const auto& lines = RecentLogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("rendered empty") != std::string::npos; }));
  // Asked for at once: the voice still starts at the clip's first sample, however long the render took.
  EXPECT_NE(mixer.Play(tone, kMasterBus, 1.0f, false), kNoVoice);
  std::vector<int16_t> out(8, 999);
  mixer.Mix(out);
  const int16_t half = static_cast<int16_t>(std::lround(0.5f * 32767.0f));
  const std::vector<int16_t> expected = {half, half, half, half, half, half, 0, 0};
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace sluice
