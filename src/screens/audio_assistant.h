// The audio controller: volumes and mute switches from the preference store, and the one call that plays a
// sound effect. Two shots of the same sound within one mix window sound once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

enum class NameSound : int32_t {
  NONE = 0,
  UI_Touch = 1,
  WATER_DROP = 2,
  MONEY_COLLECT = 3,
  LETS_GO = 4,
  BOX_EXPLOSION = 5,
  LOSE = 6,
  WIN = 7,
  GROW_UP = 8,
  BALL_CRUSH = 9,
  BALL_HIT = 10,
  BALL_TOUCH_GROUND = 11,
};

std::string ToString(NameSound sound);

class AudioAssistant : public sluice::Component {
 public:
  static inline const std::string KEY_MUSIC_VOLUME = "Music Volume";
  static inline const std::string KEY_SFX_VOLUME = "SFX Volume";
  static inline AudioAssistant* instance = nullptr;
  static inline float mixBufferClearDelay = 0.05f;
  static inline float timeUnScaleDentaTime = 0.02f;

  bool mute = false;
  bool sfx_mode = false;

  void InitConstant();
  static void Shot(NameSound clip);
  float musicVolume() const;
  float sfxVolume() const;
  void ChangeMusicVolume(float v);
  void ChangeSFXVolume(float v);

  // How often each sound effect has played (for the QA snapshot).
  const std::map<NameSound, int>& played() const { return played_; }
  void OnDestroy() override;

 private:
  sluice::Routine MixWindow();
  std::vector<NameSound> mixBuffer_;
  std::map<NameSound, int> played_;
};
