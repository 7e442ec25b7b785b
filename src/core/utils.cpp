#include "core/utils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/text/localization.h"

namespace {
std::string OneDecimal(double value, const char* suffix, char decimalPoint) {
  char buffer[64];
#ifdef __cpp_lib_to_chars
  // to_chars ignores the C locale, so the separator is exactly the one asked for.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1).ptr;
  std::string text(buffer, end);
#else
  // The web build's libc++ formats no floating point with to_chars; its C library has only the "C" locale.
  std::string text(buffer, static_cast<size_t>(std::max(0, std::snprintf(buffer, sizeof buffer, "%.1f", value))));
#endif
  if (auto at = text.find('.'); at != std::string::npos) text[at] = decimalPoint;
  return text + suffix;
}
}  // namespace

std::string Utils::RoundBigNumber(long long value) {
  return RoundBigNumber(value, sluice::DecimalSeparator(sluice::Localization::Language()));
}

std::string Utils::RoundBigNumber(long long value, char decimalPoint) {
  if (value >= 1000000000LL) return OneDecimal(value / 1e9, "b", decimalPoint);
  if (value >= 1000000LL) return OneDecimal(value / 1e6, "m", decimalPoint);
  if (value >= 100000LL) return OneDecimal(value / 1e3, "k", decimalPoint);
  return std::to_string(value);
}
