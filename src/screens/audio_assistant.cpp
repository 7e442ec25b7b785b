#include "screens/audio_assistant.h"

#include <algorithm>

#include "core/data_config.h"
#include "engine/scene/engine.h"
#include "engine/prefs/player_prefs.h"

using sluice::PlayerPrefs;

std::string ToString(NameSound s) {
  static const char* const names[] = {"NONE", "UI_Touch", "WATER_DROP", "MONEY_COLLECT", "LETS_GO", "BOX_EXPLOSION",
                                      "LOSE", "WIN", "GROW_UP", "BALL_CRUSH", "BALL_HIT", "BALL_TOUCH_GROUND"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 12 ? names[i] : std::to_string(i);
}

void AudioAssistant::InitConstant() {
  if (instance && instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  ChangeMusicVolume(musicVolume());
  ChangeSFXVolume(sfxVolume());
  StartCoroutine(MixWindow());
  sfx_mode = PlayerPrefs::GetInt("quite_mod", 0) == 1;
  mute = PlayerPrefs::GetInt("music_mute", 0) == 1;
}

void AudioAssistant::OnDestroy() {
  if (instance == this) instance = nullptr;
}

float AudioAssistant::musicVolume() const { return PlayerPrefs::GetFloat(KEY_MUSIC_VOLUME, DataConfig::MUSIC_BG_VOLUME_MAX); }
float AudioAssistant::sfxVolume() const { return PlayerPrefs::GetFloat(KEY_SFX_VOLUME, DataConfig::MUSIC_VOLUME_MAX); }

void AudioAssistant::ChangeMusicVolume(float v) {
  PlayerPrefs::SetFloat(KEY_MUSIC_VOLUME, v != 0 ? DataConfig::MUSIC_BG_VOLUME_MAX : 0.0f);
}
void AudioAssistant::ChangeSFXVolume(float v) {
  PlayerPrefs::SetFloat(KEY_SFX_VOLUME, v != 0 ? DataConfig::MUSIC_VOLUME_MAX : 0.0f);
}

void AudioAssistant::Shot(NameSound clip) {
  if (!instance) return;
  auto& buffer = instance->mixBuffer_;
  if (std::find(buffer.begin(), buffer.end(), clip) != buffer.end()) return;
  buffer.push_back(clip);
  ++instance->played_[clip];
}

sluice::Routine AudioAssistant::MixWindow() {
  float counter = 0;
  bool first = true;
  for (;;) {
    if (!first && counter >= mixBufferClearDelay) {
      mixBuffer_.clear();
      counter = 0;
    }
    first = false;
    counter += timeUnScaleDentaTime;
    co_await sluice::NextFrame{};
  }
}
