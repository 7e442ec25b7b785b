#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace sluice {

std::unique_ptr<AudioOutput> AudioOutput::Open(bool headless) {
  std::unique_ptr<AudioOutput> audio(new AudioOutput());
  if (headless) return audio;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "sluice: no audio (" << SDL_GetError() << "); playing silently\n";
    return audio;
  }
  audio->audioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
  if (audio->device_ == 0) {
    std::cerr << "sluice: no audio device (" << SDL_GetError() << "); playing silently\n";
    return audio;
  }
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  static_cast<AudioOutput*>(self)->Mix({reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)});
}

int AudioOutput::Play(std::shared_ptr<const std::vector<float>> samples, float volume, bool loop) {
  if (!samples || samples->empty()) return 0;
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  voices_.push_back({id, std::move(samples), 0, std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f, loop});
  return id;
}

void AudioOutput::Stop(int voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioOutput::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id == voice) v.volume = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
  }
}

bool AudioOutput::IsPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioOutput::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    const std::vector<float>& clip = *voice.samples;
    for (float& sample : out) {
      if (voice.position >= clip.size()) {
        if (!voice.loop) break;
        voice.position = 0;
      }
      sample += clip[voice.position++] * voice.volume;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace sluice
