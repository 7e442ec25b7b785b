/*
 * Turns a component's play, pause and volume calls into mixer calls on one bus and one main voice.
 * The bus is created on first need and carries volume and mute for the clip and its one-shots
 * alike. voice_ tracks just the clip, so Stop and Pause leave one-shots running.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

BusId AudioSource::Bus() {
  if (bus_ < 0) {
    Mixer& mixer = engine().mixer();
    bus_ = mixer.CreateBus();
    // Values set before the bus existed, for example by Deserialize, reach the mixer here.
    mixer.SetBusVolume(bus_, volume_);
    mixer.SetBusMute(bus_, mute_);
  }
  return bus_;
}

void AudioSource::SetClip(ClipId clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  Stop();
  if (clip_ == kNoClip) return;
  // The voice plays at 1 because the bus already carries volume_.
  voice_ = engine().mixer().Play(clip_, Bus(), 1.0f, loop_);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice) engine().mixer().Stop(voice_);
  voice_ = kNoVoice;
  paused_ = false;
}

void AudioSource::Pause() {
  if (voice_ == kNoVoice || paused_) return;
  paused_ = true;
  engine().mixer().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  engine().mixer().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(ClipId clip, float volumeScale) { engine().mixer().Play(clip, Bus(), volumeScale, false); }

void AudioSource::StopAll() {
  Stop();
  // Tests bus_ directly, since Bus() would create a bus merely to stop it.
  if (bus_ >= 0) engine().mixer().StopBus(bus_);
}

// voice_ stays set after a one-time play runs out, so the mixer is asked as well.
bool AudioSource::isPlaying() { return voice_ != kNoVoice && !paused_ && engine().mixer().IsPlaying(voice_); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  engine().mixer().SetBusVolume(Bus(), volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  engine().mixer().SetBusMute(Bus(), mute_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != kNoVoice) engine().mixer().SetLoop(voice_, loop_);
}

void AudioSource::Deserialize(FieldReader& r) {
  r.Field("loop", loop_);
  r.Field("volume", volume_);
  r.Field("mute", mute_);
  volume_ = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::OnDestroy() {
  if (bus_ >= 0) engine().mixer().ReleaseBus(bus_);
  bus_ = -1;
  voice_ = kNoVoice;
}

}  // namespace sluice
