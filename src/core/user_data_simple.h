// The simple integer values of the player profile; member names are part of the stored keys.
#pragma once

#include <cstdint>
#include <string>

enum class USER_DATA_SIMPLE : int32_t {
  DIAMOND = 1,
  DAY_PLAY = 2,
  TIME_PLAY_SAVED = 3,
  IS_WATCHED_TUTORIAL = 4,
  LAST_LEVEL_REACHED = 5,
  CURRENT_LEVEL = 6,
  CURRENT_SKIN_INDEX = 7,
  INDEX_DAILY_GIFT = 8,
};

// The member's name; a value outside the enumeration reads as its number.
std::string ToString(USER_DATA_SIMPLE value);

// A setting's stored value.
enum class TypeSettingMusic : int32_t { ON = 0, OFF = 1 };
