/*
 * Opens SDL's default audio device and feeds it from a mixer. Once Open unpauses the device, SDL's
 * audio thread calls Callback, which hands SDL's buffer to Mixer::Mix; the destructor ends this by
 * closing the device.
 */
#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <span>

#include "engine/audio/mixer.h"

namespace sluice {

std::unique_ptr<AudioOutput> AudioOutput::Open(Mixer& mixer, std::string* error) {
  std::unique_ptr<AudioOutput> output(new AudioOutput(mixer));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  output->audioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (output->device_ == 0) {
    // Returning destroys `output`, whose destructor shuts the audio subsystem down again because
    // audioInit_ is already set.
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  mixer.SetDeviceDriven(true);
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    mixer_.SetDeviceDriven(false);
  }
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// `bytes` counts bytes while Mix takes samples: 4096 bytes are 2048 samples, or 1024 stereo
// frames.
void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  static_cast<AudioOutput*>(self)->mixer_.Mix(
      std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)));
}

}  // namespace sluice
