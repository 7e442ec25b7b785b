/*
 * Converts between a local clock time and the stored decimal text. Pack goes from the calendar
 * date to Unix seconds, removes the zone offset, and shifts to ticks since year 1 before adding
 * the marker bits; Unpack takes the same steps backwards.
 */
#include "core/packed_date.h"

#include <charconv>
#include <chrono>
#include <ctime>


namespace {

constexpr uint64_t kLow62 = (uint64_t{1} << 62) - 1;
constexpr int64_t kTwoTo62 = int64_t{1} << 62;
constexpr int64_t kTicksPerDay = 86400 * PackedDate::kTicksPerSecond;

int64_t DaysFromCivil(int y, int m, int d) {
  using namespace std::chrono;
  return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}.time_since_epoch().count();
}

}  // namespace

int SystemZoneOffset(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

std::string PackedDate::Pack(const LocalDateTime& l, int offsetSeconds) {
  const int64_t localUnix = DaysFromCivil(l.year, l.month, l.day) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
  // With an offset of 25200, 1970-01-01 07:00:00 becomes Unix second 0 and so exactly
  // kUnixEpochTicks.
  int64_t ticks = (localUnix - offsetSeconds) * kTicksPerSecond + kUnixEpochTicks;
  // Midnight of 0001-01-01 in a zone east of universal time lies before tick 0; wrapping keeps it
  // within 62 bits.
  if (ticks < 0) ticks += kTwoTo62;
  // Bit 63 is set and bit 62 clear, so the text is a negative number.
  const uint64_t packed = (static_cast<uint64_t>(ticks) & kLow62) | (uint64_t{1} << 63);
  return std::to_string(static_cast<int64_t>(packed));
}

std::optional<LocalDateTime> PackedDate::Unpack(const std::string& text, const ZoneOffset& offsetAt) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: empty text and "12x" both give nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kLow62);
  if (ticks > kTwoTo62 - kTicksPerDay) ticks -= kTwoTo62;  // a moment just before year 1 wrapped around
  const int64_t unixSeconds = (ticks - kUnixEpochTicks) / kTicksPerSecond;
  const int64_t local = unixSeconds + offsetAt(unixSeconds);
  using namespace std::chrono;
  // Rounds down, as plain division would round towards zero. For local -1 this gives day -1 and
  // second 86399, which is 1969-12-31 23:59:59.
  const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  const int64_t secondsOfDay = local - days * 86400;
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  return LocalDateTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(secondsOfDay / 3600),
                       static_cast<int>(secondsOfDay / 60 % 60), static_cast<int>(secondsOfDay % 60)};
}
