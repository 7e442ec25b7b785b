// The mixer through its two sides: commands queued as the game thread does, output pulled as a device does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"

namespace sluice {
namespace {

// Turns a sample in -1 to 1 into the 16-bit value expected in the output: 0.5 gives 16383.5, which
// rounds to 16384.
int16_t Pcm(float v) { return static_cast<int16_t>(std::lround(v * 32767.0f)); }

AudioClip Mono(std::vector<float> samples) { return {1, std::move(samples)}; }

AudioClip Sine(float frequency, float amplitude, float seconds) {
  AudioClip clip;
  clip.samples.resize(static_cast<size_t>(seconds * kAudioSampleRate));
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * frequency * i / kAudioSampleRate);
  return clip;
}

class MixerTest : public ::testing::Test {
 protected:
  // Two samples per frame, left then right. The buffer is filled with 999 first, so a sample the
  // mixer fails to write doesn't pass for silence.
  std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2, 999);
    mixer.Mix(out);
    return out;
  }
  // The mixer is built on the bank, so the bank is declared first and destroyed last.
  ClipBank bank;
  Mixer mixer{bank};
};

TEST_F(MixerTest, QueuedVoicesMixIntoStereoAndOneShotsEnd) {
  const ClipId mono = bank.Add(Mono({0.1f, 0.2f, 0.3f}));
  const ClipId stereo = bank.Add({2, {0.2f, -0.1f, 0.2f, -0.1f}});
  const VoiceId once = mixer.Play(mono, kMasterBus, 1.0f, false);
  const VoiceId wide = mixer.Play(stereo, kMasterBus, 0.5f, false);
  EXPECT_NE(once, kNoVoice);
  EXPECT_NE(once, wide);
  EXPECT_EQ(mixer.Play(ClipId{4000}, kMasterBus, 1.0f, false), kNoVoice);  // never registered

  const std::vector<int16_t> out = Pull(4);
  // Frame 0 is 0.1 + 0.5 * 0.2 = 0.2 on the left and 0.1 - 0.5 * 0.1 = 0.05 on the right. The
  // stereo clip ends after two frames, the mono one after three, and the fourth is silent.
  const std::vector<int16_t> expected = {Pcm(0.2f), Pcm(0.05f), Pcm(0.3f), Pcm(0.15f), Pcm(0.3f), Pcm(0.3f), 0, 0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1) << i;
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_FALSE(mixer.IsPlaying(wide));
}

TEST_F(MixerTest, ALoopingVoiceWrapsUntilStopped) {
  const VoiceId loop = mixer.Play(bank.Add(Mono({0.5f, -0.25f})), kMasterBus, 1.0f, true);
  std::vector<int16_t> out = Pull(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[2 * i], i % 2 ? Pcm(-0.25f) : Pcm(0.5f)) << i;
  out = Pull(1);
  EXPECT_EQ(out[0], Pcm(-0.25f));  // carried on from where the last pull stopped
  EXPECT_TRUE(mixer.IsPlaying(loop));
  mixer.Stop(loop);
  // `Stop` shows at once, before the next mix.
  EXPECT_FALSE(mixer.IsPlaying(loop));
  out = Pull(64);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MixerTest, ALoudSumIsLimitedBelowFullScaleWithoutFlatteningIt) {
  const ClipId tone = bank.Add(Sine(440, 0.9f, 1.0f));
  mixer.Play(tone, kMasterBus, 1.0f, false);
  mixer.Play(tone, kMasterBus, 1.0f, false);  // 1.8 at the crests
  const std::vector<int16_t> out = Pull(kAudioSampleRate);
  const int ceiling = Pcm(Mixer::kLimiterCeiling);
  int peak = 0;
  for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, ceiling);
  // The lower bound keeps the limiter from passing by simply turning everything far down.
  EXPECT_GT(peak, ceiling * 9 / 10);
  // A hard clip would hold two thirds of all samples at the ceiling; a limited sine only touches it at its crests.
  const auto atCeiling = std::count_if(out.begin(), out.end(), [&](int16_t s) { return std::abs(s) >= ceiling - 30; });
  EXPECT_LT(atCeiling, static_cast<long>(out.size() / 10));
}

TEST_F(MixerTest, AMutedBusIsSilentButItsVoicesKeepTheirPlace) {
  std::vector<float> ramp(8000);
  // Each sample's value gives its own index, so the output tells how far the voice has played.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10000.0f;
  const BusId bus = mixer.CreateBus();
  ASSERT_NE(bus, kMasterBus);
  mixer.SetBusMute(bus, true);
  const VoiceId voice = mixer.Play(bank.Add(Mono(ramp)), bus, 1.0f, false);
  std::vector<int16_t> out = Pull(2000);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
  mixer.SetBusMute(bus, false);
  mixer.SetBusVolume(bus, 0.5f);
  out = Pull(2000);
  // Frame 3999 at half volume is about 0.2. Had muting paused the voice, it would only be at frame
  // 1999, with half that.
  EXPECT_NEAR(out[2 * 1999], Pcm(0.5f * ramp[3999]), 2);  // a glide into the new gain, then exact
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.StopBus(bus);
  // The stop is checked after one more mix, so voices need only be gone by then.
  Pull(1);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST_F(MixerTest, AGameFrameMixesItsShareOfSamples) {
  mixer.Play(bank.Add(Mono(std::vector<float>(2000, 0.25f))), kMasterBus, 1.0f, false);
  mixer.MixFrame(1.0f / 60.0f);
  ASSERT_EQ(mixer.lastFrame().size(), 800u * 2);
  // 1598 is the left sample of the last of the 800 frames.
  EXPECT_EQ(mixer.lastFrame()[1598], Pcm(0.25f));
  long total = 0;
  for (int i = 0; i < 60; ++i) {
    mixer.MixFrame(1.0f / 60.0f);
    total += static_cast<long>(mixer.lastFrame().size() / 2);
  }
  // Sixty frames must add up to exactly one second of samples, so rounding can't build up from
  // frame to frame. The clip runs out on the way, and silent frames count in full.
  EXPECT_EQ(total, kAudioSampleRate);
}

}  // namespace
}  // namespace sluice
