#include "sound/audio_assistant.h"

#include <algorithm>

#include "core/data_config.h"
#include "engine/audio/clip_bank.h"
#include "engine/base/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

using sluice::PlayerPrefs;

void AudioAssistant::InitConstant() {
  if (instance && instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  std::vector<sluice::AudioSource*> sources;
  for (const auto& c : gameObject().components())
    if (auto* source = dynamic_cast<sluice::AudioSource*>(c.get())) sources.push_back(source);
  music = sources.size() > 0 ? sources[0] : nullptr;
  sfx = sources.size() > 1 ? sources[1] : nullptr;
  if (!music || !sfx) sluice::LogWarning("audio: the controller's object needs two audio sources (music, sfx)");
  audioData = AudioAssistantData::Load(engine().content(), audioDataPath_);
  // Every sound's count and a place in the mix window before play: a sound's first shot allocates nothing.
  for (const Sound& sound : audioData.sounds) played_.try_emplace(sound.name, 0);
  mixBuffer.reserve(audioData.sounds.size());
  // A run that mixes its own frames (headless: its mix waits for a clip that is played) or that has no render
  // worker (a page) renders every clip now, during start-up, so that no later frame waits for one.
  if (!engine().mixer().deviceDriven() || !sluice::ClipBank::RendersInBackground()) sluice::ClipBank::Shared().AwaitAll();
  ChangeMusicVolume(musicVolume());
  ChangeSFXVolume(sfxVolume());
  StartCoroutine(MixWindow());
  sfx_mode = PlayerPrefs::GetInt("quite_mod", 0) == 1;
  if (sfx) sfx->SetMute(sfx_mode);
  mute = PlayerPrefs::GetInt("music_mute", 0) == 1;
  if (music) music->SetMute(mute);
}

void AudioAssistant::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  mixBuffer.clear();
}

void AudioAssistant::Deserialize(sluice::FieldReader& r) { r.Field("audioData", audioDataPath_); }

float AudioAssistant::musicVolume() const { return PlayerPrefs::GetFloat(KEY_MUSIC_VOLUME, DataConfig::MUSIC_BG_VOLUME_MAX); }
void AudioAssistant::musicVolume(float v) { PlayerPrefs::SetFloat(KEY_MUSIC_VOLUME, v); }
float AudioAssistant::sfxVolume() const { return PlayerPrefs::GetFloat(KEY_SFX_VOLUME, DataConfig::MUSIC_VOLUME_MAX); }
void AudioAssistant::sfxVolume(float v) { PlayerPrefs::SetFloat(KEY_SFX_VOLUME, v); }

void AudioAssistant::ChangeMusicVolume(float v) {
  musicVolume(v != 0 ? DataConfig::MUSIC_BG_VOLUME_MAX : 0.0f);
  if (music) music->SetVolume(musicVolume());
}

void AudioAssistant::ChangeSFXVolume(float v) {
  sfxVolume(v != 0 ? DataConfig::MUSIC_VOLUME_MAX : 0.0f);
  if (sfx) sfx->SetVolume(sfxVolume());
}

size_t AudioAssistant::Pick(size_t count) {
  // The sound stream of its own: playing a sound never shifts the game's draws.
  return static_cast<size_t>(sluice::Random::Audio().Range(0, static_cast<int>(count)));
}

void AudioAssistant::Shot(NameSound clip) { Shot(clip, 1.0f); }

void AudioAssistant::Shot(NameSound clip, float volumeScale, float variantAt) {
  if (!instance) return;
  const Sound* sound = instance->audioData.GetSoundByName(clip);
  if (!sound) return;
  if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return;
  if (sound->clips.empty()) return;
  mixBuffer.push_back(clip);
  const size_t count = sound->clips.size();
  const size_t index = variantAt >= 0 ? std::min(count - 1, static_cast<size_t>(std::min(variantAt, 1.0f) * (count - 1) + 0.5f))
                                      : instance->Pick(count);
  if (instance->sfx) instance->sfx->PlayOneShot(sound->clips[index], volumeScale);
  ++instance->played_[clip];
}

sluice::Routine AudioAssistant::MixWindow() {
  float counter = 0;
  bool first = true;
  for (;;) {
    if (!first && counter >= mixBufferClearDelay) {
      mixBuffer.clear();
      counter = 0;
    }
    first = false;
    counter += timeUnScaleDentaTime;
    co_await sluice::NextFrame{};
  }
}

void AudioAssistant::PlayMusic(NameMusic trackName, float delay, float delayStartFadeOut) {
  sluice::ClipId clip = sluice::kNoClip;
  if (trackName != NameMusic::None) {
    currentTrack = trackName;
    std::vector<sluice::ClipId> named;
    for (const MusicTrack& t : audioData.tracks)
      if (t.name == trackName) named.push_back(t.track);
    if (named.empty()) return;  // nothing to play: the current music goes on
    clip = named[Pick(named.size())];
  }
  StartCoroutine(CrossFade(clip, trackName, delay, delayStartFadeOut));
}

// Both ramps run between silence and the music volume over `delay` (counted by 0.02 a frame), so the
// music never steps: the fade-out starts at the full volume and the fade-in ends there.
sluice::Routine AudioAssistant::CrossFade(sluice::ClipId clip, NameMusic track, float delay, float delayStartFadeOut) {
  if (!music) co_return;
  float c = delay;
  if (music->clip() != sluice::kNoClip) {
    while (c > 0) {
      music->SetVolume(FadeGain(c, delay) * musicVolume());
      c -= timeUnScaleDentaTime;
      co_await sluice::NextFrame{};
    }
  }
  // With a device the song may start a little late, once its render is done; a run mixed frame by frame
  // waits for it at Play instead, so what it records never depends on how fast the render was.
  while (engine().mixer().deviceDriven() && sluice::ClipBank::Shared().Rendering(clip))
    co_await sluice::NextFrame{};
  music->SetClip(clip);
  channelTrack_ = track;
  if (clip == sluice::kNoClip) {
    music->Stop();
    co_return;
  }
  co_await sluice::WaitForSeconds{delayStartFadeOut};
  c = 0;
  // Silent before it sounds: a channel left at the full volume would glide down from it on the first frame.
  music->SetVolume(0);
  if (!music->isPlaying()) music->Play();
  while (c < delay) {
    music->SetVolume(FadeGain(c, delay) * musicVolume());
    c += timeUnScaleDentaTime;
    co_await sluice::NextFrame{};
  }
  music->SetVolume(musicVolume());
}

float AudioAssistant::FadeGain(float elapsed, float length) {
  if (!(length > 0)) return 1;
  return std::clamp(elapsed / length, 0.0f, 1.0f);
}

NameMusic AudioAssistant::playingMusic() const {
  return music && music->isPlaying() ? channelTrack_ : NameMusic::None;
}

void AudioAssistant::MuteMusic() {
  mute = !mute;
  PlayerPrefs::SetInt("music_mute", mute ? 1 : 0);
  PlayerPrefs::Save();
  if (music) music->SetMute(mute);
}

void AudioAssistant::MuteSFX() {
  sfx_mode = !sfx_mode;
  PlayerPrefs::SetInt("quite_mod", sfx_mode ? 1 : 0);
  PlayerPrefs::Save();
  if (sfx) sfx->SetMute(sfx_mode);
}

void AudioAssistant::MuteSoundCurrent() {
  if (sfx) sfx->StopAll();
}

void AudioAssistant::Pause() {
  if (music) music->Pause();
}

void AudioAssistant::PlayAgain() {
  if (music) music->UnPause();
}
