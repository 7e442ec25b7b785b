#include "engine/audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_json.h"
#include "engine/base/log.h"

namespace sluice {
namespace {

constexpr float kRate = static_cast<float>(kAudioSampleRate);
constexpr int kEchoSteps = 3;
constexpr float kEchoFeedback = 0.35f;
// Rendered notes kept for re-use, in samples: past this the kept ones go, so a song of many long, different
// notes renders some again rather than holding them all.
constexpr size_t kVoiceCacheSamples = size_t{1} << 23;

std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(seconds));
  return text;
}

// The notes of a track's first `maxSteps` steps.
std::vector<SongNote> ParseTrack(const std::string& text, const std::string& where, int maxSteps) {
  std::vector<SongNote> notes;
  std::istringstream in(text);
  std::string token;
  int step = 0;
  bool holding = false;
  while (step < maxSteps && in >> token) {
    if (token == "|") continue;
    if (token == "-") {
      if (holding) ++notes.back().length;
    } else if (token == ".") {
      holding = false;
    } else if (token == "x" || token == "o") {
      notes.push_back({step, 1, {}, token == "x" ? 1.0f : 0.5f});
      holding = true;
    } else {
      SongNote note{step, 1, {}, 1.0f};
      std::istringstream chord(token);
      std::string pitch;
      while (std::getline(chord, pitch, '+')) {
        if (auto number = NoteNumber(pitch)) note.pitches.push_back(*number);
        else {
          LogWarning("audio content: " + where + ": step " + std::to_string(step) + ": '" + token +
                     "' is not a token; resting");
          note.pitches.clear();
          break;
        }
      }
      holding = !note.pitches.empty();
      if (holding) notes.push_back(std::move(note));
    }
    ++step;
  }
  return notes;
}

int TrackSteps(const std::string& text) {
  std::istringstream in(text);
  std::string token;
  int steps = 0;
  while (in >> token)
    if (token != "|") ++steps;
  return steps;
}

// A feedback echo over a loop: the delay line runs round the loop twice so the start hears the end. Done in
// place: each step reads the line `delay` steps back, so only the last `delay` echoes (and, on the second
// round, the dry samples already replaced by their wet ones) are kept aside, not a second copy of the loop.
void AddEcho(std::vector<float>& bus, size_t delay, float level) {
  const size_t n = bus.size();
  if (delay == 0 || delay >= n) return;
  std::vector<float> echoes(delay, 0.0f), dry(delay);  // by step % delay
  for (size_t k = 0; k < 2 * n; ++k) {
    const size_t i = k % n;
    const size_t from = (i + n - delay) % n;
    const bool wet = k >= n && from < i;  // replaced earlier on this round
    const float source = wet ? dry[from % delay] : bus[from];
    float& echo = echoes[k % delay];
    echo = source + kEchoFeedback * echo;
    if (k < n) continue;
    dry[i % delay] = bus[i];
    bus[i] = bus[i] + level * echo;
  }
}

// Adds `samples` into the loop from `start`, wrapping round its end.
void AddWrapped(std::vector<float>& bus, size_t start, const std::vector<float>& samples) {
  const size_t n = bus.size();
  size_t at = start;
  for (size_t i = 0; i < samples.size();) {
    const size_t run = std::min(samples.size() - i, n - at);
    for (size_t j = 0; j < run; ++j) bus[at + j] += samples[i + j];
    i += run;
    at = 0;
  }
}

}  // namespace

int Song::maxSteps() const { return static_cast<int>(std::floor(kMaxSongSeconds / stepSeconds())); }

int Song::totalSteps() const {
  int steps = 0;
  for (const std::string& name : order)
    if (auto it = patterns.find(name); it != patterns.end()) steps += it->second.steps;
  return steps;
}

size_t Song::loopFrames() const {
  const size_t frames = static_cast<size_t>(std::lround(static_cast<double>(totalSteps()) * stepSeconds() * kRate));
  return std::min(frames, static_cast<size_t>(kMaxSongSeconds * kRate));
}

std::optional<Song> ParseSong(const nlohmann::json& json, const std::string& where) {
  if (!json.is_object()) {
    LogWarning("audio content: " + where + ": a song is an object");
    return std::nullopt;
  }
  AudioJson r(json, where);
  Song song;
  r.Number("bpm", song.bpm, 20, 400);
  float stepsPerBeat = static_cast<float>(song.stepsPerBeat);
  r.Number("stepsPerBeat", stepsPerBeat, 1, 16);
  song.stepsPerBeat = static_cast<int>(stepsPerBeat);
  r.Number("swing", song.swing, 0, 0.5f);
  r.Number("peak", song.peak, 0.05f, 1);
  const int maxSteps = song.maxSteps();

  if (const nlohmann::json* instruments = r.Member("instruments"); instruments && instruments->is_object()) {
    for (auto it = instruments->begin(); it != instruments->end(); ++it) {
      const std::string at = where + ".instruments." + it.key();
      auto patch = ParseSynthPatch(*it, at, {"gain", "pan", "legato", "echo"});
      if (!patch) continue;
      Instrument instrument{*patch};
      nlohmann::json extra = nlohmann::json::object();
      for (const char* key : {"gain", "pan", "legato", "echo"})
        if (it->contains(key)) extra[key] = (*it)[key];
      AudioJson e(extra, at);
      e.Number("gain", instrument.gain, 0, 4);
      e.Number("pan", instrument.pan, -1, 1);
      e.Number("legato", instrument.legato, 0.05f, 1);
      e.Number("echo", instrument.echo, 0, 1);
      song.instruments.emplace(it.key(), instrument);
    }
  } else {
    r.Bad("instruments is missing or not an object");
  }

  if (const nlohmann::json* patterns = r.Member("patterns"); patterns && patterns->is_object()) {
    for (auto p = patterns->begin(); p != patterns->end(); ++p) {
      const std::string at = where + ".patterns." + p.key();
      if (!p->is_object()) {
        LogWarning("audio content: " + at + ": a pattern is an object of instrument tracks; skipped");
        continue;
      }
      Pattern pattern;
      bool cut = false;
      for (auto t = p->begin(); t != p->end(); ++t) {
        if (!t->is_string()) {
          LogWarning("audio content: " + at + "." + t.key() + ": a track is a text of step tokens; skipped");
          continue;
        }
        if (!song.instruments.count(t.key())) {
          LogWarning("audio content: " + at + ": no instrument '" + t.key() + "'; track skipped");
          continue;
        }
        const std::string text = t->get<std::string>();
        const int steps = TrackSteps(text);
        cut = cut || steps > maxSteps;
        pattern.steps = std::max(pattern.steps, std::min(steps, maxSteps));
        pattern.tracks[t.key()] = ParseTrack(text, at + "." + t.key(), maxSteps);
      }
      if (cut)
        LogWarning("audio content: " + at + ": longer than the " + Seconds(kMaxSongSeconds) +
                   " a song lasts at most; only its first " + std::to_string(maxSteps) + " steps play");
      for (auto t = p->begin(); t != p->end(); ++t)
        if (t->is_string() && std::min(TrackSteps(t->get<std::string>()), maxSteps) != pattern.steps)
          LogWarning("audio content: " + at + "." + t.key() + ": shorter than the pattern; the rest is silent");
      if (pattern.steps > 0) song.patterns.emplace(p.key(), std::move(pattern));
    }
  } else {
    r.Bad("patterns is missing or not an object");
  }

  if (const nlohmann::json* order = r.Member("order"); order && order->is_array()) {
    int steps = 0;
    for (size_t i = 0; i < order->size(); ++i) {
      const nlohmann::json& name = (*order)[i];
      const auto pattern = name.is_string() ? song.patterns.find(name.get<std::string>()) : song.patterns.end();
      if (pattern == song.patterns.end()) {
        r.Bad("order names an unknown pattern " + name.dump() + "; skipped");
        continue;
      }
      if (steps + pattern->second.steps > maxSteps) {
        r.Bad("order[" + std::to_string(i) + "] would run past the " + Seconds(kMaxSongSeconds) +
              " a song lasts at most; the order ends before it");
        break;
      }
      steps += pattern->second.steps;
      song.order.push_back(pattern->first);
    }
  } else {
    r.Bad("order is missing or not a list");
  }
  if (song.totalSteps() == 0) {
    r.Bad("the song has no steps to play");
    return std::nullopt;
  }
  return song;
}

AudioClip RenderSong(const Song& song) {
  const size_t frames = song.loopFrames();
  const float stepFrames = song.stepSeconds() * kRate;
  auto stepStart = [&](int step) {
    const float late = step % 2 ? song.swing * stepFrames : 0.0f;
    return static_cast<size_t>(std::lround(static_cast<float>(step) * stepFrames + late)) % frames;
  };

  AudioClip clip;
  clip.channels = 2;
  clip.samples.assign(frames * 2, 0.0f);
  std::vector<float> bus(frames);
  for (const auto& entry : song.instruments) {
    const std::string& name = entry.first;
    const Instrument& instrument = entry.second;
    std::fill(bus.begin(), bus.end(), 0.0f);
    // The same note of the same length sounds the same every time: render it once.
    std::map<std::tuple<int, int, float>, std::vector<float>> rendered;
    size_t kept = 0;
    auto voice = [&](int pitch, int length, float velocity) -> const std::vector<float>& {
      if (auto known = rendered.find({pitch, length, velocity}); known != rendered.end()) return known->second;
      if (kept > kVoiceCacheSamples) {
        rendered.clear();
        kept = 0;
      }
      auto it = rendered.try_emplace({pitch, length, velocity}).first;
      const SynthPatch& p = instrument.patch;
      const bool hit = pitch < 0;
      const float sustain = hit ? p.sustain
                                : std::max(0.0f, length * song.stepSeconds() * instrument.legato - p.attack);
      it->second.assign(static_cast<size_t>(std::ceil((p.attack + sustain + p.decay) * kRate)), 0.0f);
      RenderVoice(p, hit ? p.frequency : NoteFrequency(static_cast<float>(pitch)), sustain, velocity, it->second);
      kept += it->second.size();
      return it->second;
    };
    bool used = false;
    int offset = 0;
    for (const std::string& patternName : song.order) {
      const Pattern& pattern = song.patterns.at(patternName);
      if (auto track = pattern.tracks.find(name); track != pattern.tracks.end()) {
        for (const SongNote& note : track->second) {
          const size_t start = stepStart(offset + note.step);
          std::vector<int> pitches = note.pitches.empty() ? std::vector<int>{-1} : note.pitches;
          for (int pitch : pitches) {
            const std::vector<float>& samples = voice(pitch, note.length, note.velocity);
            AddWrapped(bus, start, samples);
            used = true;
          }
        }
      }
      offset += pattern.steps;
    }
    if (!used) continue;
    if (instrument.echo > 0) AddEcho(bus, static_cast<size_t>(kEchoSteps * stepFrames), instrument.echo);
    const float left = instrument.gain * std::min(1.0f, 1.0f - instrument.pan);
    const float right = instrument.gain * std::min(1.0f, 1.0f + instrument.pan);
    for (size_t i = 0; i < frames; ++i) {
      clip.samples[2 * i] += bus[i] * left;
      clip.samples[2 * i + 1] += bus[i] * right;
    }
  }
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  if (peak > 0)
    for (float& s : clip.samples) s *= song.peak / peak;
  return clip;
}

}  // namespace sluice
