// A small step sequencer for music: instruments are synth patches with a level, a place in the stereo
// field and an optional echo; patterns give each instrument one token a step; a song plays patterns in
// order. The whole song renders once into a stereo clip that loops seamlessly (tails wrap to the start).
//
// Tokens: "." rest, "-" hold the previous note, "x" a hit of the patch as it is (drums), "o" a soft hit,
// a pitch "C4" / "F#3" / "Bb2", or a chord "F3+A3+C4". "|" is a bar line for the reader and takes no step.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

namespace sluice {

// A song's loop lasts at most three minutes. Reading one, a pattern keeps only the steps that fit in that
// time and the order ends before the entry that would run past it (each with a log line); a song built
// otherwise renders no more than this either.
inline constexpr float kMaxSongSeconds = 180;

struct Instrument {
  SynthPatch patch;
  float gain = 1;     // level in the mix
  float pan = 0;      // -1 left .. 1 right
  float legato = 0.9f;  // share of its steps a note holds before it decays
  float echo = 0;     // level of a feedback echo three steps behind
};

struct SongNote {
  int step = 0;
  int length = 1;           // in steps
  std::vector<int> pitches; // MIDI numbers; empty for a hit of the patch as it is
  float velocity = 1;
};

struct Pattern {
  int steps = 0;
  std::map<std::string, std::vector<SongNote>> tracks;  // instrument name -> notes
};

struct Song {
  float bpm = 100;
  int stepsPerBeat = 4;
  float swing = 0;   // share of a step the off-beat steps are late by
  float peak = 0.8f; // the rendered loop is scaled so its loudest sample is this
  std::map<std::string, Instrument> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<std::string> order;

  float stepSeconds() const { return 60.0f / (bpm * static_cast<float>(stepsPerBeat)); }
  // The steps that fit in kMaxSongSeconds at this tempo.
  int maxSteps() const;
  int totalSteps() const;
  size_t loopFrames() const;  // at most kMaxSongSeconds of frames
};

// Reads a song; bad values are skipped with log lines. Nothing when no pattern of the order is usable.
std::optional<Song> ParseSong(const nlohmann::json& json, const std::string& where);
// The whole song as one stereo loop of exactly loopFrames() frames; notes past its end wrap to the start.
AudioClip RenderSong(const Song& song);
// The same loop straight into 16-bit storage, mixed a chunk at a time (PcmClip::From(RenderSong) without the
// whole song held as floats).
PcmClip RenderSongPcm(const Song& song);

}  // namespace sluice
