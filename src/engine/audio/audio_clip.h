// A clip: rendered float samples at the mixer's rate, mono or interleaved stereo, and the id the mixer
// knows it by.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sluice {

inline constexpr int kAudioSampleRate = 48000;

using ClipId = uint32_t;
inline constexpr ClipId kNoClip = 0;

struct AudioClip {
  int channels = 1;            // 1 (mono, played on both sides) or 2 (interleaved left, right)
  std::vector<float> samples;  // frames() * channels values in [-1, 1]

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float seconds() const { return static_cast<float>(frames()) / kAudioSampleRate; }
};

// A clip as the bank keeps it for playing: 16-bit samples, the output's own resolution, so that the songs
// held for a whole run take half the memory of their rendering.
struct PcmClip {
  static constexpr float kScale = 32767.0f;

  int channels = 1;
  std::vector<int16_t> samples;  // frames() * channels values, full scale kScale

  static PcmClip From(const AudioClip& clip);
  static int16_t Quantize(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * kScale));
  }
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float seconds() const { return static_cast<float>(frames()) / kAudioSampleRate; }
  float Sample(size_t index) const { return static_cast<float>(samples[index]) * (1.0f / kScale); }
};

}  // namespace sluice
