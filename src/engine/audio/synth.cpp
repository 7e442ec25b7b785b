/*
 * Reads synth patches and phrases from JSON and renders them to mono float samples. ParseSoundJson
 * gets the patch from ParseSynthPatch, adds its notes and yields a recipe; RenderSound passes that
 * to RenderSynth or RenderPhrase, and both make their samples in RenderVoice. RenderVoice adds to
 * its buffer, so the buffer must hold zeros or a mix in progress. The length is worked out in
 * seconds and capped in SoundFrames; a voice simply stops where its buffer ends.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/audio/audio_json.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kAudioSampleRate);

// Band-limited step correction for the square and saw edges, so high notes do not alias into hiss.
float PolyBlep(float t, float dt) {
  // Just after the edge the correction rises from -1 to 0; the branch below, just before the edge,
  // rises from 0 to 1. A saw falling from 1 to -1 subtracts it and so meets 0 from both sides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// The clamp keeps the result strictly between 0 and 1, so the filters stay stable however far a
// cutoff slide has gone.
float OnePoleCoefficient(float cutoff) {
  return 1.0f - std::exp(-kTwoPi * std::clamp(cutoff, 10.0f, 20000.0f) / kRate);
}

// Rounds up, while RenderVoice rounds each stage down, so below the cap no tail is lost.
size_t SoundFrames(float seconds) {
  return static_cast<size_t>(std::ceil(std::min(seconds, kMaxSoundSeconds) * kRate));
}

// A hold of 0 is a real value, a note with no sustain; only a negative one falls back to the
// patch.
float Hold(const SynthPatch& patch, const SynthNote& n) { return n.hold >= 0 ? n.hold : patch.sustain; }

// Takes the latest end, which need not be the last note's. With attack 0.005 and decay 0.1, a note
// at 0 held for 2 s ends at 2.105, after one at 1 held for 0.1 s, which ends at 1.205.
float PhraseSeconds(const SynthPatch& patch, std::span<const SynthNote> notes) {
  float seconds = 0;
  for (const SynthNote& n : notes) seconds = std::max(seconds, n.at + patch.attack + Hold(patch, n) + patch.decay);
  return seconds;
}

// A state of 0 would stay 0, so RenderVoice replaces a zero seed with 1, whose first value is
// 270369.
uint32_t XorShift(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

// Each sample passes through pitch, wave, low-pass, high-pass and envelope, in that order. Time
// counts from the first sample of `out`, so a caller places a note by passing a subspan. Filters,
// phase and noise start afresh for each voice.
void RenderVoice(const SynthPatch& p, float frequency, float sustain, float gain, std::span<float> out) {
  const size_t attackEnd = static_cast<size_t>(p.attack * kRate);
  const size_t sustainEnd = attackEnd + static_cast<size_t>(std::max(0.0f, sustain) * kRate);
  const size_t decayEnd = sustainEnd + static_cast<size_t>(p.decay * kRate);
  const size_t length = std::min(out.size(), decayEnd);
  const bool bends = p.slide != 0 || p.vibratoDepth != 0 || p.jump != 0;
  float phase = 0, noisePhase = 0, noise = 0;
  float low1 = 0, low2 = 0, high = 0;
  uint32_t random = p.seed ? p.seed : 1;
  float lowCoefficient = p.lowPass > 0 ? OnePoleCoefficient(p.lowPass) : 1.0f;
  const float highCoefficient = p.highPass > 0 ? OnePoleCoefficient(p.highPass) : 0.0f;
  float f = frequency;
  for (size_t i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (bends) {
      float semitones = p.slide * t + (t >= p.jumpAt ? p.jump : 0.0f);
      if (p.vibratoDepth != 0) semitones += p.vibratoDepth * std::sin(kTwoPi * p.vibratoSpeed * t);
      // Twelve semitones double the frequency: a slide of -24 reaches -12 after half a second and
      // takes 440 Hz to 220. The phase accumulates, so a change of pitch does not break the wave.
      f = std::clamp(frequency * std::exp2(semitones / 12.0f), 10.0f, 20000.0f);
    }
    const float dt = f / kRate;
    phase += dt;
    if (phase >= 1.0f) phase -= std::floor(phase);
    float s = 0;
    switch (p.wave) {
      case Wave::Square:
        // Centred on zero: a duty other than one half would otherwise average 2 * duty - 1, a DC offset.
        s = (phase < p.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0f - p.duty, 1.0f), dt) -
            (2.0f * p.duty - 1.0f);
        break;
      case Wave::Saw: s = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
      case Wave::Sine: s = std::sin(kTwoPi * phase); break;
      // Runs from -1 at phase 0 to 1 at phase 0.5 and back; without a jump it needs no PolyBlep.
      case Wave::Triangle: s = 1.0f - 4.0f * std::abs(phase - 0.5f); break;
      case Wave::Noise:
        // A new random level eight times a period: the frequency colours the noise, as in sfxr.
        noisePhase += dt * 8.0f;
        if (noisePhase >= 1.0f) {
          noisePhase -= std::floor(noisePhase);
          // Maps the 32-bit value to -1..1: 270369 becomes about -0.99987.
          noise = static_cast<float>(XorShift(random)) / 2147483648.0f - 1.0f;
        }
        s = noise;
        break;
    }
    if (p.lowPass > 0) {
      // The slide is in octaves, so 1000 Hz at -2 a second is 250 Hz after one second.
      if (p.lowPassSlide != 0) lowCoefficient = OnePoleCoefficient(p.lowPass * std::exp2(p.lowPassSlide * t));
      // Two equal one-pole stages in series cut the highs more steeply than one would.
      low1 += (s - low1) * lowCoefficient;
      low2 += (low1 - low2) * lowCoefficient;
      s = low2;
    }
    if (p.highPass > 0) {
      // `high` follows the low end of the signal; subtracting it leaves the highs.
      high += (s - high) * highCoefficient;
      s -= high;
    }
    float level;
    // A stage of zero frames never enters its branch, so no division below has a zero divisor.
    if (i < attackEnd) {
      level = static_cast<float>(i) / static_cast<float>(attackEnd);
    } else if (i < sustainEnd) {
      // With a punch of 4 the sustain starts at level 5 and falls towards 1, where the decay takes
      // over.
      level = 1.0f + p.punch * (1.0f - static_cast<float>(i - attackEnd) / static_cast<float>(sustainEnd - attackEnd));
    } else {
      const float left = 1.0f - static_cast<float>(i - sustainEnd) / static_cast<float>(decayEnd - sustainEnd);
      // Squaring makes the fall fast at first and gentle at the end: halfway through the decay the
      // level is 0.25.
      level = left * left;
    }
    out[i] += s * level * p.volume * gain;
  }
}

AudioClip RenderSynth(const SynthPatch& patch) {
  AudioClip clip;
  clip.samples.assign(SoundFrames(patch.seconds()), 0.0f);
  RenderVoice(patch, patch.frequency, patch.sustain, 1.0f, clip.samples);
  return clip;
}

AudioClip RenderPhrase(const SynthPatch& patch, std::span<const SynthNote> notes) {
  AudioClip clip;
  clip.samples.assign(SoundFrames(PhraseSeconds(patch, notes)), 0.0f);
  for (const SynthNote& n : notes) {
    // The min keeps subspan in range: a note starting past a capped clip gets an empty span and
    // adds nothing. `at` must not be negative, since the cast to size_t is undefined for that.
    const size_t start = std::min(clip.samples.size(), static_cast<size_t>(n.at * kRate));
    RenderVoice(patch, n.frequency, Hold(patch, n), n.velocity, std::span<float>(clip.samples).subspan(start));
  }
  return clip;
}

std::optional<int> NoteNumber(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  // Semitones above C. An accidental may leave the octave: "Cb4" is -1 + 60 = 59, the same as
  // "B3".
  int note = kSteps[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++note, ++i;
  else if (name[i] == 'b') --note, ++i;
  // The length is tested first, so "C#" is refused before name[i] could read past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  return 12 * (name[i] - '0' + 1) + note;
}

float NoteFrequency(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

std::optional<SynthPatch> ParseSynthPatch(const nlohmann::json& json, const std::string& where,
                                          std::initializer_list<const char*> ignored) {
  if (!json.is_object()) {
    LogWarning("audio content: " + where + ": a sound is an object of synth parameters");
    return std::nullopt;
  }
  // Erases from a copy, because the caller still needs its document: ParseSoundJson reads "notes"
  // from it afterwards.
  nlohmann::json own = json;
  for (const char* key : ignored) own.erase(key);
  AudioJson r(own, where);
  SynthPatch p;
  std::string wave = "square";
  r.Text("wave", wave);
  static const std::pair<const char*, Wave> kWaves[] = {
      {"square", Wave::Square}, {"saw", Wave::Saw}, {"sine", Wave::Sine}, {"noise", Wave::Noise}, {"triangle", Wave::Triangle}};
  auto known = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& w) { return wave == w.first; });
  if (known != std::end(kWaves)) p.wave = known->second;
  else r.Bad("unknown wave '" + wave + "'; using square");
  if (const nlohmann::json* note = r.Member("note")) {
    const auto number = note->is_string() ? NoteNumber(note->get<std::string>()) : std::nullopt;
    if (number) p.frequency = NoteFrequency(static_cast<float>(*number));
    else r.Bad("note " + note->dump() + " is not a pitch like \"C5\"");
  }
  // Read after "note" into the same field, so an explicit frequency has the last word.
  r.Number("frequency", p.frequency, 10, 20000);
  r.Number("slide", p.slide, -960, 960);
  r.Number("vibratoDepth", p.vibratoDepth, 0, 24);
  r.Number("vibratoSpeed", p.vibratoSpeed, 0, 100);
  r.Number("duty", p.duty, 0.01f, 0.99f);
  r.Number("jump", p.jump, -48, 48);
  r.Number("jumpAt", p.jumpAt, 0, 10);
  r.Number("attack", p.attack, 0, 10);
  r.Number("sustain", p.sustain, 0, 30);
  r.Number("decay", p.decay, 0, 10);
  r.Number("punch", p.punch, 0, 4);
  r.Number("lowPass", p.lowPass, 0, 20000);
  r.Number("lowPassSlide", p.lowPassSlide, -20, 20);
  r.Number("highPass", p.highPass, 0, 20000);
  r.Number("volume", p.volume, 0, 1);
  float seed = 1;
  r.Number("seed", seed, 1, 1e9f);
  p.seed = static_cast<uint32_t>(seed);
  if (p.seconds() <= 0) {
    r.Bad("attack + sustain + decay is 0: the sound would be empty");
    return std::nullopt;
  }
  return p;
}

namespace {

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(seconds));
  return text;
}

// The render stops at kMaxSoundSeconds; this says so when the content asks for more.
SoundRecipe ReportCut(SoundRecipe sound, const std::string& where) {
  // Measures by the same rule as the renderers, so the warning matches what they cut.
  const float seconds = sound.notes.empty() ? sound.patch.seconds() : PhraseSeconds(sound.patch, sound.notes);
  if (seconds > kMaxSoundSeconds)
    LogWarning("audio content: " + where + ": the sound lasts " + Seconds(seconds) + "; it is cut at " +
               Seconds(kMaxSoundSeconds));
  return sound;
}

}  // namespace

// Without a usable list the patch plays alone, but a list that yields no notes gives nothing.
std::optional<SoundRecipe> ParseSoundJson(const nlohmann::json& json, const std::string& where) {
  auto patch = ParseSynthPatch(json, where, {"notes"});
  if (!patch) return std::nullopt;
  SoundRecipe sound{*patch, {}};
  const auto notesJson = json.find("notes");
  if (notesJson == json.end()) return ReportCut(std::move(sound), where);
  if (!notesJson->is_array()) {
    LogWarning("audio content: " + where + ": notes is not a list; playing the patch alone");
    return ReportCut(std::move(sound), where);
  }
  for (size_t i = 0; i < notesJson->size(); ++i) {
    // Counts accepted notes, so skipped entries do not use up the limit.
    if (sound.notes.size() == kMaxPhraseNotes) {
      LogWarning("audio content: " + where + ": a phrase plays at most " + std::to_string(kMaxPhraseNotes) +
                 " notes; the notes from notes[" + std::to_string(i) + "] on are left out");
      break;
    }
    const nlohmann::json& n = (*notesJson)[i];
    AudioJson r(n, where + ".notes[" + std::to_string(i) + "]");
    if (!n.is_object()) {
      r.Bad("a note is {\"at\": seconds, \"note\": \"C5\"}; skipped");
      continue;
    }
    SynthNote note;
    note.frequency = patch->frequency;
    r.Number("at", note.at, 0, 30);
    if (note.at >= kMaxSoundSeconds) {
      r.Bad("starts past the " + Seconds(kMaxSoundSeconds) + " a sound lasts at most; skipped");
      continue;
    }
    if (const nlohmann::json* pitch = r.Member("note")) {
      const auto number = pitch->is_string() ? NoteNumber(pitch->get<std::string>()) : std::nullopt;
      // A bad pitch drops the whole note here, whereas ParseSynthPatch keeps the default
      // frequency.
      if (!number) {
        r.Bad("note " + pitch->dump() + " is not a pitch like \"C5\"; skipped");
        continue;
      }
      note.frequency = NoteFrequency(static_cast<float>(*number));
    }
    r.Number("hold", note.hold, 0, 30);
    r.Number("velocity", note.velocity, 0, 2);
    sound.notes.push_back(note);
  }
  // An empty `notes` would make RenderSound play the patch alone, so it must not be returned here.
  if (sound.notes.empty()) {
    LogWarning("audio content: " + where + ": no usable notes");
    return std::nullopt;
  }
  return ReportCut(std::move(sound), where);
}

AudioClip RenderSound(const SoundRecipe& sound) {
  return sound.notes.empty() ? RenderSynth(sound.patch) : RenderPhrase(sound.patch, sound.notes);
}

std::optional<AudioClip> RenderSoundJson(const nlohmann::json& json, const std::string& where) {
  auto sound = ParseSoundJson(json, where);
  if (!sound) return std::nullopt;
  return RenderSound(*sound);
}

}  // namespace sluice
