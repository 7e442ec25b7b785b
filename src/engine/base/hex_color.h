// Colours written as text in content: "#RRGGBB" or "#RRGGBBAA", hex digits of either case.
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/math.h"

namespace sluice {

// The colour, or nothing when the text is not of that form; alpha is 1 unless given.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace sluice
