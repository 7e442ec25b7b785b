#include "core/utils.h"

#include <clocale>
#include <cstdio>

namespace {
std::string OneDecimal(double value, const char* suffix) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f%s", value, suffix);  // %f follows the locale's decimal point
  return buffer;
}
}  // namespace

std::string Utils::RoundBigNumber(long long value) {
  if (value >= 1000000000LL) return OneDecimal(value / 1e9, "b");
  if (value >= 1000000LL) return OneDecimal(value / 1e6, "m");
  if (value >= 100000LL) return OneDecimal(value / 1e3, "k");
  return std::to_string(value);
}
