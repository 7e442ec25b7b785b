/*
 * Builds the per-item keys from patterns and passes values to the preference store as integers.
 * Some setters call Save themselves; those for music, sound, stars and the update mark only set
 * the value, so their caller decides when to save, and can group several changes into one.
 */
#include "core/player_pref_manager.h"

#include "engine/prefs/player_prefs.h"

using sluice::PlayerPrefs;

std::string PlayerPrefManager::Key(const std::string& pattern, const std::string& argument) {
  std::string key = pattern;
  // Only the first placeholder is replaced, and 3 is its length: "keyLevelPlayed_{0}" with "7"
  // gives "keyLevelPlayed_7". A pattern without one comes back unchanged.
  if (auto at = key.find("{0}"); at != std::string::npos) key.replace(at, 3, argument);
  return key;
}

int PlayerPrefManager::GetDataUserSimple(USER_DATA_SIMPLE u, int d) {
  return PlayerPrefs::GetInt(Key(keyDataUserSimple, ToString(u)), d);
}
void PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE u, int amount) {
  PlayerPrefs::SetInt(Key(keyDataUserSimple, ToString(u)), amount);
  PlayerPrefs::Save();
}
// With nothing stored this reads as 0, which DataPlayer compares with TypeSettingMusic::ON, so
// renumbering that enum would change both the default and the meaning of stored settings.
int PlayerPrefManager::GetSettingOnMusic() { return PlayerPrefs::GetInt(keySettingMusic, 0); }
int PlayerPrefManager::GetSettingOnSound() { return PlayerPrefs::GetInt(keySettingSound, 0); }
void PlayerPrefManager::SetSettingMusic(TypeSettingMusic t) { PlayerPrefs::SetInt(keySettingMusic, static_cast<int>(t)); }
void PlayerPrefManager::SetSettingSound(TypeSettingMusic t) { PlayerPrefs::SetInt(keySettingSound, static_cast<int>(t)); }
int PlayerPrefManager::GetQuantitySkin(int id, int d) {
  return PlayerPrefs::GetInt(Key(keySkinQuantity, std::to_string(id)), d);
}
void PlayerPrefManager::SetQuantitySkin(int id, int amount) {
  PlayerPrefs::SetInt(Key(keySkinQuantity, std::to_string(id)), amount);
  PlayerPrefs::Save();
}
bool PlayerPrefManager::GetStateLevelPlayed(int i, int d) {
  // The default is compared too: passing 1 makes a level with no stored flag count as played.
  return PlayerPrefs::GetInt(Key(keyLevelPlayed, std::to_string(i)), d) == 1;
}
void PlayerPrefManager::SetStateLevelPlayed(int i) {
  PlayerPrefs::SetInt(Key(keyLevelPlayed, std::to_string(i)), 1);
  PlayerPrefs::Save();
}
bool PlayerPrefManager::GetStateLevelWon(int i, int d) {
  return PlayerPrefs::GetInt(Key(keyLevelWon, std::to_string(i)), d) == 1;
}
void PlayerPrefManager::SetStateLevelWon(int i) {
  PlayerPrefs::SetInt(Key(keyLevelWon, std::to_string(i)), 1);
  PlayerPrefs::Save();
}
int PlayerPrefManager::GetLevelStars(int i) { return PlayerPrefs::GetInt(Key(keyLevelStars, std::to_string(i)), 0); }
// Replaces whatever is stored, even a higher count, so keeping the best result is up to the
// caller.
void PlayerPrefManager::SetLevelStars(int i, int stars) { PlayerPrefs::SetInt(Key(keyLevelStars, std::to_string(i)), stars); }
bool PlayerPrefManager::IsFirstTimeUpdate(const std::string& version) {
  const std::string key = Key(keyFirstTimeUpdateGame, version);
  // A version with no stored key counts as a first time; marking it stores 0, which makes this
  // false from then on.
  return !PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, 0) == 1;
}
void PlayerPrefManager::MarkAsNotFirstTimeUpdate(const std::string& version) {
  PlayerPrefs::SetInt(Key(keyFirstTimeUpdateGame, version), 0);
}
