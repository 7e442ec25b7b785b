// Songs: parsed from step tokens, rendered to a stereo loop of exactly the song's length.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/sequencer.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

// 120 bpm, 4 steps a beat: a step is 0.125 s = 6000 frames.
constexpr int kStep = 6000;

nlohmann::json Song2Bars() {
  return nlohmann::json::parse(R"({
    "bpm": 120, "stepsPerBeat": 4, "peak": 0.5,
    "instruments": {
      "bass": {"wave": "triangle", "attack": 0.001, "decay": 0.05, "pan": -1},
      "kick": {"wave": "sine", "frequency": 120, "slide": -100, "sustain": 0.01, "decay": 0.1, "pan": 1},
      "tail": {"wave": "sine", "attack": 0, "sustain": 0, "decay": 0.4}
    },
    "patterns": {
      "A": {"bass": "C2 - - - . . . . | G2 - . . . . . .", "kick": "x . . . . . . . | x . . . . . . ."},
      "B": {"bass": "F2+A2 - - - - - - - | . . . . . . . .", "tail": ". . . . . . . . | . . . . . . . C5"}
    },
    "order": ["A", "B", "Nope"]
  })");
}

double Energy(const AudioClip& clip, size_t from, size_t to, int channel) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += std::abs(clip.samples[2 * i + channel]);
  return sum;
}

TEST(SequencerTest, ASongRendersToAStereoLoopOfItsLength) {
  SetLogQuiet(true);
  const auto song = ParseSong(Song2Bars(), "test");
  SetLogQuiet(false);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->order, (std::vector<std::string>{"A", "B"}));  // the unknown pattern is skipped
  EXPECT_EQ(song->totalSteps(), 32);
  EXPECT_EQ(song->loopFrames(), 32u * kStep);
  const auto& bass = song->patterns.at("A").tracks.at("bass");
  ASSERT_EQ(bass.size(), 2u);
  EXPECT_EQ(bass[0].length, 4);
  EXPECT_EQ(bass[1].step, 8);
  EXPECT_EQ(song->patterns.at("B").tracks.at("bass")[0].pitches, (std::vector<int>{41, 45}));

  const AudioClip clip = RenderSong(*song);
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.frames(), song->loopFrames());
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 1e-4);
  // The bass sits hard left, the kick hard right.
  EXPECT_GT(Energy(clip, 0, kStep, 0), 1.0);
  EXPECT_GT(Energy(clip, 0, kStep / 2, 1), 1.0);
  EXPECT_EQ(Energy(clip, kStep * 4 + 2400, kStep * 8, 0), 0.0);  // bass let go, its decay over
  // The last step's long note rings on across the loop point into the first bar.
  EXPECT_GT(Energy(clip, kStep * 2, kStep * 3, 1), 1.0);
  EXPECT_EQ(RenderSong(*song).samples, clip.samples);
}

// The bank keeps songs as 16-bit samples mixed a chunk at a time: the same samples as the whole float loop
// converted, across chunk boundaries, the loop point and an echo that runs round it.
TEST(SequencerTest, ASongRendersStraightTo16BitAsItsFloatLoopConverts) {
  nlohmann::json j = Song2Bars();
  j["instruments"]["bass"]["echo"] = 0.4;
  SetLogQuiet(true);
  const auto song = ParseSong(j, "test");
  SetLogQuiet(false);
  ASSERT_TRUE(song);
  const AudioClip floats = RenderSong(*song);
  const PcmClip pcm = RenderSongPcm(*song);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples, PcmClip::From(floats).samples);
  // The echo of the last bar's notes is heard at the start of the loop, before any note of its own.
  nlohmann::json dry = j;
  dry["instruments"]["bass"]["echo"] = 0;
  SetLogQuiet(true);
  const auto drySong = ParseSong(dry, "test");
  SetLogQuiet(false);
  EXPECT_NE(RenderSong(*drySong).samples, floats.samples);
}

TEST(SequencerTest, BadTokensRestAndASongWithoutStepsIsRefused) {
  SetLogQuiet(true);
  ClearRecentLogLines();
  nlohmann::json j = Song2Bars();
  j["patterns"]["A"]["bass"] = "C2 zz - . | . . . . . . . . . . . .";
  auto song = ParseSong(j, "test");
  ASSERT_TRUE(song);
  const auto& bass = song->patterns.at("A").tracks.at("bass");
  ASSERT_EQ(bass.size(), 1u);
  EXPECT_EQ(bass[0].length, 1);  // the bad token rested, so the hold after it holds nothing
  EXPECT_FALSE(ParseSong(nlohmann::json::parse(R"({"instruments": {}, "patterns": {}, "order": []})"), "test"));
  EXPECT_FALSE(RecentLogLines().empty());
  SetLogQuiet(false);
}

bool Logged(const std::string& part) {
  for (const std::string& line : RecentLogLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Content asking for hours of song: the loop stays within kMaxSongSeconds and the cut is logged.
TEST(SequencerTest, ASongLongerThanTheLimitIsCutToIt) {
  const int maxSteps = static_cast<int>(kMaxSongSeconds / 0.125f);  // 120 bpm, 4 steps a beat
  std::string longTrack = "C4";
  for (int i = 1; i < 400000; ++i) longTrack += " -";
  struct Case {
    const char* name;
    std::string track;  // the pattern's one track
    int repeats;        // entries of the pattern in the order
    int steps;          // the song's steps once cut
    const char* logged;
  };
  const Case cases[] = {
      {"an order of 40,000 entries", "x . . . . . . .", 40000, maxSteps, "order[180] would run past the 180 s"},
      {"one 400,000-step pattern", longTrack, 1, maxSteps, "only its first 1440 steps play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json j = Song2Bars();
    j["patterns"] = {{"A", {{"bass", c.track}}}};
    j["order"] = std::vector<std::string>(static_cast<size_t>(c.repeats), "A");
    SetLogQuiet(true);
    ClearRecentLogLines();
    const auto song = ParseSong(j, "test");
    SetLogQuiet(false);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->totalSteps(), c.steps);
    EXPECT_TRUE(Logged(c.logged));
    const AudioClip clip = RenderSong(*song);
    EXPECT_EQ(clip.frames(), static_cast<size_t>(kMaxSongSeconds * kAudioSampleRate));
  }
  // The long pattern's held note is held to the cut, not past it.
  nlohmann::json j = Song2Bars();
  j["patterns"] = {{"A", {{"bass", longTrack}}}};
  j["order"] = {"A"};
  SetLogQuiet(true);
  const auto song = ParseSong(j, "test");
  SetLogQuiet(false);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->patterns.at("A").tracks.at("bass").at(0).length, maxSteps);
}

}  // namespace
}  // namespace sluice
