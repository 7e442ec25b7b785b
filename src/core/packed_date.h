// The stored form of a moment of the daily gift: the decimal text of a signed 64-bit value holding the
// moment as universal 100-nanosecond ticks since 0001-01-01 in its low 62 bits and the top bits 10, which
// mark a local time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// The local zone's offset from universal time at a moment, in seconds (east positive).
using ZoneOffset = std::function<int(int64_t unixSeconds)>;
int SystemZoneOffset(int64_t unixSeconds);

class PackedDate {
 public:
  static constexpr int64_t kTicksPerSecond = 10000000;
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01

  // Packs a moment given as local clock time in a zone `offsetSeconds` east of universal time.
  static std::string Pack(const LocalDateTime& local, int offsetSeconds);
  // The local date-time of a stored value, in the zone that `offsetAt` gives for that instant;
  // nothing for text that is not such a value.
  static std::optional<LocalDateTime> Unpack(const std::string& text, const ZoneOffset& offsetAt = SystemZoneOffset);
};
