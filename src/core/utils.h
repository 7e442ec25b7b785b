// Small shared helpers of the game.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/base/log.h"

struct Utils {
  // Compact number for currency displays: 123456 → "123.5k", 2500000 → "2.5m", 1e9 → "1.0b", written with
  // the decimal separator of the player's language ("," in most, "." in English).
  static std::string RoundBigNumber(long long value);
  // The same with a given decimal point.
  static std::string RoundBigNumber(long long value, char decimalPoint);
  // a + b held at the int32 limits instead of wrapping: stored counters stay meaningful at the edges.
  static int32_t AddSaturated(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  }
};

// The debug log of development builds; nothing here is ever shown to the player.
struct FunctionHelper {
  static void ShowDebug(std::string_view message) { sluice::LogInfo(message); }
  static void ShowDebugColor(std::string_view message) { sluice::LogInfo(message); }
  static void ShowDebugColorRed(std::string_view message) { sluice::LogWarning(message); }
};
