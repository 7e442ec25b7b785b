// The typed facade over the preference store: every stored key of the profile is built here.
#pragma once

#include <string>

#include "core/user_data_simple.h"

class PlayerPrefManager {
 public:
  static inline const std::string keyDataUserSimple = "keyDataUser{0}";
  static inline const std::string keySettingMusic = "keySettingMusic";
  static inline const std::string keySettingSound = "keySettingSound";
  static inline const std::string keySkinQuantity = "keySkinQuantity{0}";
  static inline const std::string keyFirstTimePlay = "KeyFirstTimePlayGame";
  static inline const std::string keyFirstTimeUpdateGame = "KeyFirstTimeUpdate{0}";
  static inline const std::string keyLevelPlayed = "keyLevelPlayed_{0}";
  static inline const std::string keyLevelWon = "keyLevelWinned_{0}";
  // The most stars (1 to 3) a stage was ever won with.
  static inline const std::string keyLevelStars = "keyLevelStars_{0}";
  // The moment of the last daily-gift claim, as a packed date (core/packed_date.h).
  static inline const std::string keyDailyDayCounter = "KEY_DAILY_DAY_COUNTER";

  static int GetDataUserSimple(USER_DATA_SIMPLE userData, int defaultData);
  static void SetDataUserSimple(USER_DATA_SIMPLE userData, int amount);
  static int GetSettingOnMusic();
  static int GetSettingOnSound();
  static void SetSettingMusic(TypeSettingMusic type);
  static void SetSettingSound(TypeSettingMusic type);
  static int GetQuantitySkin(int id, int defaultData);
  static void SetQuantitySkin(int id, int amount);
  static bool GetStateLevelPlayed(int indexLevel, int defaultData);
  static void SetStateLevelPlayed(int indexLevel);
  static bool GetStateLevelWon(int indexLevel, int defaultData);
  static void SetStateLevelWon(int indexLevel);
  static int GetLevelStars(int indexLevel);
  static void SetLevelStars(int indexLevel, int stars);
  static bool IsFirstTimeUpdate(const std::string& version);
  static void MarkAsNotFirstTimeUpdate(const std::string& version);

  // Replaces "{0}" in a key pattern.
  static std::string Key(const std::string& pattern, const std::string& argument);
};
