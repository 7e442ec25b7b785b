// Voice bookkeeping and mixing, exercised through Mix without any sound device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_output.h"

namespace sluice {
namespace {

// Plays short hand-made clips and compares the samples Mix writes with sums worked out by hand.
// Play returns a voice id that later calls use to query, adjust or stop that voice, and successive
// Mix calls continue from where the last one stopped, so the order of calls matters.
std::shared_ptr<const std::vector<float>> Clip(std::vector<float> samples) {
  return std::make_shared<const std::vector<float>>(std::move(samples));
}

TEST(AudioOutputTest, HeadlessMixesVoicesAndRetiresFinishedOnes) {
  auto audio = AudioOutput::Open(true);
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->HasDevice());
  const int once = audio->Play(Clip({0.1f, 0.2f, 0.3f}), 1.0f, false);
  const int looped = audio->Play(Clip({0.5f, -0.5f}), 0.5f, true);
  EXPECT_GT(once, 0);
  EXPECT_NE(once, looped);
  EXPECT_EQ(audio->Play(Clip({}), 1.0f, false), 0);
  EXPECT_EQ(audio->Play(nullptr, 1.0f, false), 0);

  // Filled with 9 so that a Mix which added to the buffer instead of overwriting it would show.
  std::vector<float> out(5, 9.0f);
  audio->Mix(out);
  // The loop contributes 0.5 * 0.5 = 0.25 and then -0.25 in turn, while the one-shot runs out
  // after three samples. Five samples leave the two-sample loop at its second one, so the next Mix
  // starts with -0.5 * 2 = -1.
  const float expected[] = {0.1f + 0.25f, 0.2f - 0.25f, 0.3f + 0.25f, -0.25f, 0.25f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
  EXPECT_FALSE(audio->IsPlaying(once));
  EXPECT_TRUE(audio->IsPlaying(looped));

  audio->SetVolume(looped, 2.0f);
  audio->Mix(out);
  EXPECT_NEAR(out[0], -1.0f, 1e-6);  // the loop carried on from where it was
  EXPECT_NEAR(out[1], 1.0f, 1e-6);
  audio->Stop(looped);
  EXPECT_FALSE(audio->IsPlaying(looped));
  audio->Mix(out);
  for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioOutputTest, LoudSumsClipInsteadOfWrapping) {
  auto audio = AudioOutput::Open(true);
  audio->Play(Clip({0.9f, -0.9f}), 1.0f, false);
  audio->Play(Clip({0.9f, -0.9f}), 1.0f, false);
  std::vector<float> out(2);
  audio->Mix(out);
  // The sum is 0.9 + 0.9 = 1.8, which must be held at full scale.
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], -1.0f);
}

TEST(AudioOutputTest, MissingDeviceGivesASilentWorkingOutput) {
  // SDL takes its driver name from this variable, so an unknown name makes opening a device fail
  // on machines that have one too. It is unset right after Open to leave later tests alone.
  setenv("SDL_AUDIODRIVER", "none-available", 1);
  auto audio = AudioOutput::Open(false);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->HasDevice());
  const int voice = audio->Play(Clip({0.5f}), 1.0f, true);
  EXPECT_TRUE(audio->IsPlaying(voice));
}

}  // namespace
}  // namespace sluice
