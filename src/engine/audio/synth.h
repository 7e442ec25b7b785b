// A small synthesiser in the manner of sfxr: an effect is a handful of parameters (a wave, an envelope,
// a pitch slide and vibrato, filters, a volume) rendered once into a clip. A patch can also play a short
// phrase of notes (a fanfare), and the sequencer plays its instruments through the same voice.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sluice {

// A sound effect is short: content asking for more than this many seconds of sound is cut there, and a
// phrase plays at most this many notes (the rest are left out, with a log line when read).
inline constexpr float kMaxSoundSeconds = 10;
inline constexpr size_t kMaxPhraseNotes = 256;

enum class Wave { Square, Saw, Sine, Noise, Triangle };

struct SynthPatch {
  Wave wave = Wave::Square;
  float frequency = 440;    // Hz at the start
  float slide = 0;          // pitch glide, semitones per second
  float vibratoDepth = 0;   // semitones
  float vibratoSpeed = 0;   // Hz
  float duty = 0.5f;        // share of the period a square wave is high
  float jump = 0;           // a pitch step of this many semitones ...
  float jumpAt = 0;         // ... at this time (seconds), for coin-like blips
  float attack = 0.005f;    // seconds from silence to full level
  float sustain = 0.1f;     // seconds at full level
  float decay = 0.1f;       // seconds back to silence
  float punch = 0;          // extra level at the start of the sustain, fading across it
  float lowPass = 0;        // cutoff in Hz, 0 = open
  float lowPassSlide = 0;   // cutoff glide, octaves per second
  float highPass = 0;       // cutoff in Hz, 0 = off
  float volume = 0.5f;
  uint32_t seed = 1;        // the noise wave's random sequence

  float seconds() const { return attack + sustain + decay; }
};

// One note of a phrase: when, what pitch, how long it holds (negative: the patch's sustain) and how loud.
struct SynthNote {
  float at = 0;
  float frequency = 440;
  float hold = -1;
  float velocity = 1;
};

// Adds one voice of the patch into `out` (mono, from its first sample): `frequency` replaces the patch's,
// `sustain` its sustain, `gain` scales it. Stops at the end of `out`.
void RenderVoice(const SynthPatch& patch, float frequency, float sustain, float gain, std::span<float> out);
// The patch alone, as a mono clip exactly patch.seconds() long (at most kMaxSoundSeconds).
AudioClip RenderSynth(const SynthPatch& patch);
// The patch playing each note of a phrase, as a mono clip long enough for the last note to die away (at
// most kMaxSoundSeconds).
AudioClip RenderPhrase(const SynthPatch& patch, std::span<const SynthNote> notes);

// Pitch names: "C4" (middle C, MIDI 60), "F#3", "Bb2"; nothing for anything else.
std::optional<int> NoteNumber(std::string_view name);
float NoteFrequency(float midiNote);

// Reads a patch from content; bad fields keep their defaults, with a log line. Nothing when `json` is not
// an object. Fields in `ignored` belong to the caller and are neither read nor reported.
std::optional<SynthPatch> ParseSynthPatch(const nlohmann::json& json, const std::string& where,
                                          std::initializer_list<const char*> ignored = {});
// A sound effect as read from content: a patch alone, or a patch playing a phrase of notes.
struct SoundRecipe {
  SynthPatch patch;
  std::vector<SynthNote> notes;  // empty: the patch alone
};
// Reads a sound effect: a patch, or a patch with "notes" (a phrase). Nothing when unusable (logged).
std::optional<SoundRecipe> ParseSoundJson(const nlohmann::json& json, const std::string& where);
AudioClip RenderSound(const SoundRecipe& sound);
// ParseSoundJson, then RenderSound.
std::optional<AudioClip> RenderSoundJson(const nlohmann::json& json, const std::string& where);

}  // namespace sluice
