// The local date and time the game reads. Normally the system clock; the QA driver can set it and move it
// so day changes can be tested.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>

namespace sluice {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  // The years a fixed clock can show: its nanoseconds since 1970 overflow in 2262, so it stops well short.
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2200;

  static TimePoint Now();
  // Fixes the clock at a local date-time (as mktime reads it); it then moves only with AdvanceBy and
  // with game frames (AdvanceFrames). A date outside kFirstYear..kLastYear is refused with a log line.
  static bool SetLocal(const std::tm& local);
  // Moves a fixed clock (fixing it at the system time first); it stops at the ends of the supported years.
  static void AdvanceBy(double seconds);
  static void AdvanceFrame(double realSeconds);
  static void UseSystemClock();
  static bool IsFixed() { return fixed_.has_value(); }

 private:
  static inline std::optional<TimePoint> fixed_;
  static inline bool reportedEnd_ = false;
};

}  // namespace sluice
