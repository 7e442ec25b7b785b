// SDL audio output: mixes mono float clips into one 44100 Hz stream. Without a device (headless, or none
// found) it keeps the same voice bookkeeping and simply makes no sound.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace sluice {

inline constexpr int kAudioSampleRate = 44100;

class AudioOutput {
 public:
  static std::unique_ptr<AudioOutput> Open(bool headless);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Starts a clip; returns its voice id (positive, never reused), or 0 for an empty clip.
  int Play(std::shared_ptr<const std::vector<float>> samples, float volume, bool loop);
  void Stop(int voice);
  void SetVolume(int voice, float volume);
  bool IsPlaying(int voice) const;

  // Writes the next out.size() mono samples of every voice, summed and clipped to [-1, 1], and retires
  // the voices that finish. The device calls it from its own thread.
  void Mix(std::span<float> out);
  bool HasDevice() const { return device_ != 0; }

 private:
  struct Voice {
    int id;
    std::shared_ptr<const std::vector<float>> samples;
    size_t position;
    float volume;
    bool loop;
  };
  AudioOutput() = default;
  static void Callback(void* self, unsigned char* stream, int bytes);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  unsigned device_ = 0;
  bool audioInit_ = false;
};

}  // namespace sluice
