/*
 * Gives each simple profile value the text that completes its stored key, so these strings must
 * stay as they are for existing saves to be found.
 */
#include "core/user_data_simple.h"

std::string ToString(USER_DATA_SIMPLE value) {
  switch (value) {
    case USER_DATA_SIMPLE::DIAMOND: return "DIAMOND";
    case USER_DATA_SIMPLE::DAY_PLAY: return "DAY_PLAY";
    case USER_DATA_SIMPLE::TIME_PLAY_SAVED: return "TIME_PLAY_SAVED";
    case USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL: return "IS_WATCHED_TUTORIAL";
    case USER_DATA_SIMPLE::LAST_LEVEL_REACHED: return "LAST_LEVEL_REACHED";
    case USER_DATA_SIMPLE::CURRENT_LEVEL: return "CURRENT_LEVEL";
    case USER_DATA_SIMPLE::CURRENT_SKIN_INDEX: return "CURRENT_SKIN_INDEX";
    case USER_DATA_SIMPLE::INDEX_DAILY_GIFT: return "INDEX_DAILY_GIFT";
  }
  // Reached only by a number cast from outside the enumeration; 9 gives "9".
  return std::to_string(static_cast<int32_t>(value));
}
