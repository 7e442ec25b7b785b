#include "engine/audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <tuple>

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

namespace {

// The loop is mixed this many frames at a time: nothing as long as the song is held but its 16-bit result.
constexpr size_t kChunkFrames = size_t{1} << 15;

using VoiceKey = std::tuple<int, int, float>;  // pitch (-1: a hit), length in steps, velocity

struct Placement {
  size_t start;   // frame of the loop the voice starts at
  size_t frames;  // the voice's length
  VoiceKey voice;
};

// One instrument's share of the mix: where its voices fall, in the order its notes play (the order their
// samples add up in), and the state of its echo as the mix moves through the loop.
struct Part {
  const Instrument* instrument = nullptr;
  std::vector<Placement> placements;
  float left = 0, right = 0;
  size_t delay = 0;             // echo delay in frames; 0 for none
  std::vector<float> echoes;    // the feedback line, by position % delay
  std::vector<float> primed;    // the line after its first round, where each pass over the loop starts
  std::vector<float> behind;    // the dry part of the last `delay` frames mixed, by position % delay
};

float VoiceSustain(const Song& song, const Instrument& instrument, const VoiceKey& key) {
  const SynthPatch& p = instrument.patch;
  const auto [pitch, length, velocity] = key;
  return pitch < 0 ? p.sustain : std::max(0.0f, length * song.stepSeconds() * instrument.legato - p.attack);
}
size_t VoiceFrames(const Song& song, const Instrument& instrument, const VoiceKey& key) {
  const SynthPatch& p = instrument.patch;
  return static_cast<size_t>(std::ceil((p.attack + VoiceSustain(song, instrument, key) + p.decay) * kRate));
}

// Rendered voices, shared by the passes over the loop. The same note of the same length sounds the same every
// time: each renders once, unless the kept ones pass kVoiceCacheSamples, when they go and render again.
class Voices {
 public:
  explicit Voices(const Song& song) : song_(song) {}
  const std::vector<float>& Get(const Instrument& instrument, const VoiceKey& key) {
    const auto id = std::make_pair(&instrument, key);
    if (auto known = kept_.find(id); known != kept_.end()) return known->second;
    if (samples_ > kVoiceCacheSamples) {
      kept_.clear();
      samples_ = 0;
    }
    auto& out = kept_[id];
    const auto [pitch, length, velocity] = key;
    const SynthPatch& p = instrument.patch;
    out.assign(VoiceFrames(song_, instrument, key), 0.0f);
    RenderVoice(p, pitch < 0 ? p.frequency : NoteFrequency(static_cast<float>(pitch)),
                VoiceSustain(song_, instrument, key), velocity, out);
    samples_ += out.size();
    return out;
  }

 private:
  const Song& song_;
  std::map<std::pair<const Instrument*, VoiceKey>, std::vector<float>> kept_;
  size_t samples_ = 0;
};

// Adds the part's voices over frames [from, from + out.size()) of a loop of n frames (from < n, the range
// within the loop): each voice wraps round the loop's end as often as its length takes it.
void AddDry(const Part& part, Voices& voices, size_t n, size_t from, std::span<float> out) {
  const size_t to = from + out.size();
  for (const Placement& placed : part.placements) {
    const bool reaches = placed.frames >= n || (placed.start < to && placed.start + placed.frames > from) ||
                         placed.start + placed.frames > n + from;  // wrapped round into the range
    if (!reaches) continue;  // not rendered for nothing: the kept voices may have gone
    const std::vector<float>& samples = voices.Get(*part.instrument, placed.voice);
    size_t at = placed.start;
    for (size_t i = 0; i < samples.size();) {
      const size_t run = std::min(samples.size() - i, n - at);
      const size_t lo = std::max(at, from), hi = std::min(at + run, to);
      for (size_t p = lo; p < hi; ++p) out[p - from] += samples[i + (p - at)];
      i += run;
      at = 0;
    }
  }
}

// The dry part over `count` frames from any frame (taken round the loop).
void DryWrapped(const Part& part, Voices& voices, size_t n, size_t from, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (size_t done = 0; done < out.size();) {
    const size_t at = (from + done) % n;
    const size_t run = std::min(out.size() - done, n - at);
    AddDry(part, voices, n, at, out.subspan(done, run));
    done += run;
  }
}

// A feedback echo over the loop runs round it twice so that the start hears the end: the first round only
// fills the line. Each frame's echo is its dry part `delay` frames back plus the line's feedback.
void PrimeEcho(Part& part, Voices& voices, size_t n, std::vector<float>& dry) {
  part.echoes.assign(part.delay, 0.0f);
  for (size_t k = 0; k < n; k += kChunkFrames) {
    const size_t count = std::min(kChunkFrames, n - k);
    dry.resize(count);
    DryWrapped(part, voices, n, k + n - part.delay, dry);
    size_t line = k % part.delay;
    for (size_t j = 0; j < count; ++j) {
      float& echo = part.echoes[line];
      echo = dry[j] + kEchoFeedback * echo;
      if (++line == part.delay) line = 0;
    }
  }
}

// Mixes frames [from, from + count) of the loop into `mix` (interleaved stereo, from zero), every part with
// its echo's second round; the parts' echo lines move on by `count` frames.
void MixChunk(std::vector<Part>& parts, Voices& voices, size_t n, size_t from, size_t count,
              std::vector<float>& mix, std::vector<float>& dry) {
  mix.assign(2 * count, 0.0f);
  dry.resize(count);
  for (Part& part : parts) {
    DryWrapped(part, voices, n, from, dry);
    if (part.delay > 0) {
      const float level = part.instrument->echo;
      size_t at = from % part.delay, line = (n + from) % part.delay;  // stepped round, not divided, per frame
      for (size_t j = 0; j < count; ++j) {
        // The dry part `delay` frames back leaves its place in `behind` to this frame's.
        float& behind = part.behind[at];
        const float back = behind;
        behind = dry[j];
        float& echo = part.echoes[line];
        echo = back + kEchoFeedback * echo;
        dry[j] = dry[j] + level * echo;
        if (++at == part.delay) at = 0;
        if (++line == part.delay) line = 0;
      }
    }
    for (size_t j = 0; j < count; ++j) {
      mix[2 * j] += dry[j] * part.left;
      mix[2 * j + 1] += dry[j] * part.right;
    }
  }
}

// The song's loop chunk by chunk in order, each handed to `take` (its first frame, interleaved stereo scaled
// to the song's peak).
template <class Take>
void MixSong(const Song& song, Take&& take) {
  const size_t n = song.loopFrames();
  if (n == 0) return;
  const float stepFrames = song.stepSeconds() * kRate;
  auto stepStart = [&](int step) {
    const float late = step % 2 ? song.swing * stepFrames : 0.0f;
    return static_cast<size_t>(std::lround(static_cast<float>(step) * stepFrames + late)) % n;
  };
  Voices voices(song);
  std::vector<Part> parts;
  for (const auto& entry : song.instruments) {
    const std::string& name = entry.first;
    const Instrument& instrument = entry.second;  // named, not bound: a lambda below takes it
    Part part;
    part.instrument = &instrument;
    int offset = 0;
    for (const std::string& patternName : song.order) {
      const Pattern& pattern = song.patterns.at(patternName);
      if (auto track = pattern.tracks.find(name); track != pattern.tracks.end())
        for (const SongNote& note : track->second) {
          const size_t start = stepStart(offset + note.step);
          auto place = [&](int pitch) {
            const VoiceKey key{pitch, note.length, note.velocity};
            part.placements.push_back({start, VoiceFrames(song, instrument, key), key});
          };
          if (note.pitches.empty()) place(-1);
          for (int pitch : note.pitches) place(pitch);
        }
      offset += pattern.steps;
    }
    if (part.placements.empty()) continue;
    part.left = instrument.gain * std::min(1.0f, 1.0f - instrument.pan);
    part.right = instrument.gain * std::min(1.0f, 1.0f + instrument.pan);
    const size_t delay = static_cast<size_t>(kEchoSteps * stepFrames);
    if (instrument.echo > 0 && delay > 0 && delay < n) part.delay = delay;
    parts.push_back(std::move(part));
  }
  std::vector<float> mix, dry;
  // Two passes over the loop: the first finds its loudest sample, the second scales every chunk by it.
  for (Part& part : parts)
    if (part.delay > 0) {
      PrimeEcho(part, voices, n, dry);
      part.primed = part.echoes;
    }
  auto pass = [&](auto&& each) {
    for (Part& part : parts)
      if (part.delay > 0) {
        part.echoes = part.primed;
        part.behind.resize(part.delay);
        DryWrapped(part, voices, n, n - part.delay, part.behind);  // the loop's end comes before its start
      }
    for (size_t from = 0; from < n; from += kChunkFrames) {
      MixChunk(parts, voices, n, from, std::min(kChunkFrames, n - from), mix, dry);
      each(from);
    }
  };
  float peak = 0;
  pass([&](size_t) {
    for (float s : mix) peak = std::max(peak, std::abs(s));
  });
  pass([&](size_t from) {
    if (peak > 0)
      for (float& s : mix) s *= song.peak / peak;
    take(from, std::span<const float>(mix));
  });
}

}  // namespace

AudioClip RenderSong(const Song& song) {
  AudioClip clip;
  clip.channels = 2;
  clip.samples.resize(song.loopFrames() * 2);
  MixSong(song, [&](size_t from, std::span<const float> chunk) {
    std::copy(chunk.begin(), chunk.end(), clip.samples.begin() + static_cast<std::ptrdiff_t>(2 * from));
  });
  return clip;
}

PcmClip RenderSongPcm(const Song& song) {
  PcmClip clip;
  clip.channels = 2;
  clip.samples.resize(song.loopFrames() * 2);
  MixSong(song, [&](size_t from, std::span<const float> chunk) {
    for (size_t i = 0; i < chunk.size(); ++i) clip.samples[2 * from + i] = PcmClip::Quantize(chunk[i]);
  });
  return clip;
}

}  // namespace sluice
