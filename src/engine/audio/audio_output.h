// The sound device (SDL): pulls 48 kHz 16-bit stereo from a mixer on SDL's audio thread. Without it the
// game mixes at its own pace (Mixer::MixFrame), so a run without sound still plays the same.
#pragma once

#include <memory>
#include <string>

namespace sluice {

class Mixer;

class AudioOutput {
 public:
  // Opens the default device on `mixer` (SDL converts for a device that wants another format). Nothing,
  // and a message in `error`, when there is none.
  static std::unique_ptr<AudioOutput> Open(Mixer& mixer, std::string* error);
  // Closes the device; the mixer goes back to game-paced mixing.
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

 private:
  explicit AudioOutput(Mixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, unsigned char* stream, int bytes);

  Mixer& mixer_;
  unsigned device_ = 0;
  bool audioInit_ = false;
};

}  // namespace sluice
