// The sound device's thread pulls from the mixer while the game thread queues commands and hears back which
// one-shots ended. Run on SDL's disk audio driver (written to /dev/null at a device's pace), so it needs no
// sound card; skipped where SDL has no such driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav_writer.h"

namespace sluice {
namespace {

using namespace std::chrono_literals;

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

TEST_F(AudioOutputTest, TheDeviceMixesWhatTheGameQueuesAndReportsOneShotsEnded) {
  constexpr size_t kToneFrames = 4800;
  ClipBank bank;
  const ClipId tone = bank.Add({1, std::vector<float>(kToneFrames, 0.5f)});
  const ClipId hum = bank.Add({1, std::vector<float>(480, 0.25f)});
  Mixer mixer(bank);
  const auto file = std::filesystem::temp_directory_path() / ("sluice-device-" + std::to_string(::getpid()) + ".wav");
  auto recorder = WavWriter::Open(file, kAudioSampleRate, Mixer::kChannels);
  ASSERT_TRUE(recorder);
  mixer.SetRecorder(recorder.get());
  std::string error;
  auto output = AudioOutput::Open(mixer, &error);
  if (!output) GTEST_SKIP() << "no SDL disk audio: " << error;
  ASSERT_TRUE(mixer.deviceDriven());

  // The one-shot ends on the device's thread; the suite's timeout catches a report that never comes.
  const VoiceId shot = mixer.Play(tone, kMasterBus, 1, false);
  ASSERT_NE(shot, kNoVoice);
  while (mixer.IsPlaying(shot)) std::this_thread::sleep_for(1ms);

  // Commands keep coming while the device mixes.
  const BusId bus = mixer.CreateBus();
  const VoiceId loop = mixer.Play(hum, bus, 1, true);
  for (int i = 0; i < 200; ++i) {
    mixer.SetBusVolume(bus, i % 2 ? 0.5f : 1.0f);
    mixer.SetBusMute(bus, i % 3 == 0);
    mixer.SetVolume(loop, 0.1f * static_cast<float>(i % 10));
    mixer.SetPaused(loop, i % 4 == 0);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(mixer.IsPlaying(loop)) << "a looping voice never ends by itself";
  mixer.Stop(loop);
  EXPECT_FALSE(mixer.IsPlaying(loop));
  output.reset();
  EXPECT_FALSE(mixer.deviceDriven());
  ASSERT_TRUE(recorder->Close());

  // The device pulled the whole tone: nothing else in the run sounds at its level.
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  ASSERT_GT(bytes.size(), 44u);
  std::vector<int16_t> samples((bytes.size() - 44) / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * sizeof(int16_t));
  const int16_t half = static_cast<int16_t>(std::lround(0.5f * 32767.0f));
  size_t toneFrames = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2)
    if (samples[i] == half && samples[i + 1] == half) ++toneFrames;
  EXPECT_EQ(toneFrames, kToneFrames);
}

}  // namespace
}  // namespace sluice
