// Synth voices: the right length, the right pitch, the same samples every time, and lenient content.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

// The max keeps an empty vector from dividing by zero: its sum of 0 over 1 gives a level of 0.
// Squares add up in double so that long clips lose little precision.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, s.size())));
}
// Compares each sample with the one before it inside [from, to), so to must not exceed the
// vector's size. Zero counts as positive, which means a stretch of pure silence has no crossings.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SynthTest, EveryWaveRendersItsLengthAndPitchTheSameWayTwice) {
  for (Wave wave : {Wave::Square, Wave::Saw, Wave::Sine, Wave::Triangle, Wave::Noise}) {
    SynthPatch p;
    p.wave = wave;
    p.frequency = 440;
    p.attack = 0.01f;
    p.sustain = 0.5f;
    p.decay = 0.09f;
    const AudioClip a = RenderSynth(p);
    const AudioClip b = RenderSynth(p);
    SCOPED_TRACE(static_cast<int>(wave));
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.frames(), static_cast<size_t>(std::ceil(0.6f * kAudioSampleRate)));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(Rms(a.samples), 0.1f);
    // Noise has no pitch to count. For the other waves the window opens at sample 480, where the
    // 0.01 s attack ends at 48,000 samples a second, and closes half a second later, as the
    // sustain ends: 220 cycles crossing twice each.
    if (wave != Wave::Noise) {
      // Half a second of sustain at 440 Hz crosses zero about 440 times.
      const int crossings = ZeroCrossings(a.samples, 480, 480 + kAudioSampleRate / 2);
      EXPECT_NEAR(crossings, 440, 6);
    }
  }
}

// A square wave of any duty swings around zero: a narrow pulse would otherwise sit below it.
TEST(SynthTest, ASquareWaveOfAnyDutyAveragesZero) {
  for (float duty : {0.1f, 0.25f, 0.3f, 0.5f, 0.8f}) {
    SynthPatch p;
    // In the one second rendered, 441 Hz fits a whole number of cycles, so no partial cycle tilts
    // the mean, and with no attack or decay there is no ramp to do so either. Without centring, a
    // duty of 0.1 between 1 and -1 would average 0.1 - 0.9 = -0.8.
    p.frequency = 441;
    p.duty = duty;
    p.attack = p.decay = 0;
    p.sustain = 1;
    p.volume = 1;
    const AudioClip clip = RenderSynth(p);
    double sum = 0;
    for (float s : clip.samples) sum += s;
    EXPECT_NEAR(sum / static_cast<double>(clip.samples.size()), 0.0, 0.002) << "duty " << duty;
  }
}

TEST(SynthTest, SlideAndNoiseSeedShapeTheSound) {
  SynthPatch p;
  p.wave = Wave::Sine;
  p.frequency = 300;
  p.slide = 12;  // an octave a second
  p.sustain = 1;
  p.attack = p.decay = 0;
  const AudioClip up = RenderSynth(p);
  const int first = ZeroCrossings(up.samples, 0, kAudioSampleRate / 10);
  const int last = ZeroCrossings(up.samples, kAudioSampleRate * 9 / 10, kAudioSampleRate);
  // The two windows are equally long and start 0.9 s apart, so the pitch ratio is 2^0.9, about
  // 1.87. They hold roughly 62 and 116 crossings; one crossing more or less moves the ratio by
  // about 0.03 at most, well inside the tolerance.
  EXPECT_NEAR(static_cast<float>(last) / static_cast<float>(first), 1.87f, 0.1f);

  SynthPatch noise;
  noise.wave = Wave::Noise;
  noise.frequency = 8000;
  SynthPatch other = noise;
  // The seed is the one field that differs, so different samples can come from nothing else.
  other.seed = 2;
  EXPECT_NE(RenderSynth(noise).samples, RenderSynth(other).samples);
}

TEST(SynthTest, NoteNames) {
  // Numbers follow (octave + 1) * 12 + semitone: F#3 is 4 * 12 + 6 = 54. Either letter case is
  // accepted, but the octave is required and has one digit, so C10 is refused.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"c5", 72}, {"H2", std::nullopt},
      {"C", std::nullopt}, {"C#", std::nullopt}, {"C10", std::nullopt}, {"", std::nullopt}};
  for (const auto& [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
  EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
}

TEST(SynthTest, ContentSkipsBadFieldsWithALogLineAndRendersPhrases) {
  // Quieting must not stop the recent lines from being recorded, since they are counted below.
  // Clearing them first keeps lines from earlier tests out of that count.
  SetLogQuiet(true);
  ClearRecentLogLines();
  auto patch = ParseSynthPatch(
      nlohmann::json::parse(R"({"wave": "kazoo", "frequency": -5, "decay": "long", "volume": 0.3, "wobble": 1})"),
      "test");
  SetLogQuiet(false);
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->wave, Wave::Square);
  EXPECT_FLOAT_EQ(patch->frequency, 440);
  // Compared with a fresh patch instead of a number, so the check holds if the default decay
  // changes.
  EXPECT_FLOAT_EQ(patch->decay, SynthPatch{}.decay);
  EXPECT_FLOAT_EQ(patch->volume, 0.3f);
  EXPECT_EQ(RecentLogLines().size(), 4u);  // wave, frequency, decay, the unknown field

  const auto phrase = RenderSoundJson(nlohmann::json::parse(R"({"wave": "sine", "attack": 0, "sustain": 0.1,
      "decay": 0.1, "notes": [{"at": 0, "note": "C5"}, {"at": 0.5, "note": "G5", "hold": 0.3}]})"), "test");
  ASSERT_TRUE(phrase);
  // The second note sets the length: it starts at 0.5 s, its hold of 0.3 s replaces the patch's
  // sustain, and the decay adds 0.1 s.
  EXPECT_EQ(phrase->frames(), static_cast<size_t>(std::ceil(0.9f * kAudioSampleRate)));
  // The first note is over at 0.2 s and the next starts at 0.5 s; the window stays 0.01 s clear of
  // both.
  const std::vector<float> gap(phrase->samples.begin() + kAudioSampleRate * 0.21, phrase->samples.begin() + kAudioSampleRate * 0.49);
  EXPECT_EQ(Rms(gap), 0.0f);
  EXPECT_FALSE(RenderSoundJson(nlohmann::json::parse(R"({"attack": 0, "sustain": 0, "decay": 0})"), "test"));
}

// Effects asking for more than kMaxSoundSeconds render that much and say so; a phrase keeps its first
// kMaxPhraseNotes notes and skips the ones starting past the limit.
TEST(SynthTest, AnEffectLongerThanTheLimitIsCutToIt) {
  // The starts run from 0 to 0.999 s, far below the time limit, so the cap on the number of notes
  // is what cuts this phrase.
  nlohmann::json manyNotes = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) manyNotes.push_back({{"at", 0.001 * i}, {"note", "C5"}});
  const size_t limit = static_cast<size_t>(kMaxSoundSeconds * kAudioSampleRate);
  struct Case {
    const char* name;
    nlohmann::json sound;
    size_t frames;
    // Notes left after parsing; 0 for a plain patch, which has no phrase.
    size_t notes;
    const char* logged;
  };
  // The 0.205 s is 0.1 sustain, 0.1 decay and a default attack of 0.005. A skipped note adds no
  // length, so the one at 25 s leaves 0.205 s. The ringing phrase adds up to 9 + 0.005 + 20 + 0.1
  // = 29.105 s before the cut. Of the 1000 notes the last one kept is number 255, starting at
  // 0.255 s.
  const Case cases[] = {
      {"a 50 s patch", {{"attack", 10}, {"sustain", 30}, {"decay", 10}}, limit, 0, "the sound lasts 50 s; it is cut at 10 s"},
      {"a note past the limit",
       {{"sustain", 0.1}, {"decay", 0.1}, {"notes", {{{"at", 0}, {"note", "C5"}}, {{"at", 25}, {"note", "G5"}}}}},
       static_cast<size_t>(std::ceil(0.205f * kAudioSampleRate)), 1, "notes[1]: starts past the 10 s"},
      {"a phrase ringing past the limit",
       {{"sustain", 0.1}, {"decay", 0.1}, {"notes", {{{"at", 9}, {"note", "C5"}, {"hold", 20}}}}}, limit, 1,
       "the sound lasts 29.105 s; it is cut at 10 s"},
      {"1000 notes", {{"sustain", 0.1}, {"decay", 0.1}, {"notes", manyNotes}},
       static_cast<size_t>(std::ceil((0.255f + 0.205f) * kAudioSampleRate)), kMaxPhraseNotes,
       "the notes from notes[256] on are left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLogQuiet(true);
    ClearRecentLogLines();
    const auto sound = ParseSoundJson(c.sound, "test");
    SetLogQuiet(false);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->notes.size(), c.notes);
    // One frame of slack, because float sums rounded up to whole frames can land on either side.
    EXPECT_NEAR(static_cast<double>(RenderSound(*sound).frames()), static_cast<double>(c.frames), 1.0);
    bool logged = false;
    // Searched after the render, so a line logged by parsing or by rendering counts.
    for (const std::string& line : RecentLogLines()) logged = logged || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << c.logged;
  }
}

}  // namespace
}  // namespace sluice
