// The UI layers by key; the value indexes a scene's layer template table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class UICanvasKey : int32_t {
  NONE = -1,
  CANVAS_LOBBY = 0,
  POPUP = 1,
  INGAME = 2,
  SETTING = 3,
  DAILY = 4,
  AQUARIUM = 5,
  SHOP = 6,
  TUTORIAL = 7,
  SKIN_CHOOSE = 8,
  PAUSE_MENU = 9,
  GAME_OVER = 10,
  TEST_LEVEL = 11,
};

// The member name ("SHOP"); a value outside the enumeration gives its number.
const char* ToString(UICanvasKey key);
// The key of a member name, or nothing for an unknown name.
std::optional<UICanvasKey> UICanvasKeyFromName(std::string_view name);
