// The audio controller: one music channel that cross-fades between tracks chosen by name, one effects
// channel that plays short sounds chosen by name (a random variant each time), and two stored mute
// switches. It sits on the game director's object, whose first two audio sources are its channels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "sound/audio_assistant_data.h"
#include "sound/audio_names.h"

class AudioAssistant : public sluice::Component {
 public:
  static inline const std::string KEY_MUSIC_VOLUME = "Music Volume";
  static inline const std::string KEY_SFX_VOLUME = "SFX Volume";
  static inline AudioAssistant* instance = nullptr;
  // Sounds already played in the current mix window.
  static inline std::vector<NameSound> mixBuffer;
  static inline float mixBufferClearDelay = 0.05f;
  static inline float timeUnScaleDentaTime = 0.02f;

  sluice::AudioSource* music = nullptr;
  sluice::AudioSource* sfx = nullptr;
  AudioAssistantData audioData;
  bool mute = false;      // music muted
  bool sfx_mode = false;  // sound effects muted
  NameMusic currentTrack = NameMusic::None;

  void InitConstant();
  static void Shot(NameSound clip);
  // The same at `volumeScale`; with `variantAt` in [0, 1] the variant is chosen by it (the first at 0, the
  // last at 1: a phrase of rising variants follows a rising value) instead of at random.
  static void Shot(NameSound clip, float volumeScale, float variantAt = -1);
  // `delay` is the fade length (counted by 0.02 a frame), `delayStartFadeOut` a pause in game seconds
  // between the fade-out and the fade-in.
  void PlayMusic(NameMusic trackName, float delay = 0.3f, float delayStartFadeOut = 0);
  void MuteMusic();
  void MuteSFX();
  // Read from the store on every access; setting stores.
  float musicVolume() const;
  void musicVolume(float v);
  float sfxVolume() const;
  void sfxVolume(float v);
  void ChangeMusicVolume(float v);
  void ChangeSFXVolume(float v);
  void MuteSoundCurrent();
  void Pause();
  void PlayAgain();

  // The track on the music channel while it plays (muted or not); None when it is stopped or paused.
  NameMusic playingMusic() const;
  // The share of the music volume a fade stands at `elapsed` into a ramp of `length`: 0 to 1, linear.
  static float FadeGain(float elapsed, float length);
  // How often each sound effect has played (for the QA snapshot).
  const std::map<NameSound, int>& played() const { return played_; }

  void Deserialize(sluice::FieldReader& reader) override;
  void OnDestroy() override;

 private:
  sluice::Routine MixWindow();
  sluice::Routine CrossFade(sluice::ClipId clip, NameMusic track, float delay, float delayStartFadeOut);
  size_t Pick(size_t count);

  std::string audioDataPath_ = "Audio/AudioAssistantData";
  NameMusic channelTrack_ = NameMusic::None;
  std::map<NameSound, int> played_;
};
