/*
 * Turns UI layer keys into their names and back through one table, kNames, which must list the
 * names in enum order.
 */
#include "core/ui_canvas_key.h"

#include <array>
#include <string>

namespace {
constexpr std::array<const char*, 13> kNames = {"NONE",   "CANVAS_LOBBY", "POPUP",       "INGAME",     "SETTING",
                                                "DAILY",  "AQUARIUM",     "SHOP",        "TUTORIAL",   "SKIN_CHOOSE",
                                                "PAUSE_MENU", "GAME_OVER", "TEST_LEVEL"};
}  // namespace

const char* ToString(UICanvasKey key) {
  // NONE is -1, so adding 1 gives the table position: SHOP is 6 and reads kNames[7].
  const int index = static_cast<int>(key) + 1;
  if (index >= 0 && index < static_cast<int>(kNames.size())) return kNames[index];
  thread_local std::string number;
  number = std::to_string(static_cast<int>(key));
  return number.c_str();
}

std::optional<UICanvasKey> UICanvasKeyFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<UICanvasKey>(static_cast<int>(i) - 1);
  return std::nullopt;
}
