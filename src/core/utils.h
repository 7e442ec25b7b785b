// Small shared helpers of the game.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/log.h"

struct Utils {
  // Compact number for currency displays: 123456 → "123.5k", 2500000 → "2.5m", 1e9 → "1.0b".
  static std::string RoundBigNumber(long long value);
};

// The debug log of development builds; nothing here is ever shown to the player.
struct FunctionHelper {
  static void ShowDebug(std::string_view message) { sluice::LogInfo(message); }
  static void ShowDebugColor(std::string_view message) { sluice::LogInfo(message); }
  static void ShowDebugColorRed(std::string_view message) { sluice::LogWarning(message); }
};
