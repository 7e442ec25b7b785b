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
  static TimePoint Now();
  // Fixes the clock at a local date-time (as mktime reads it); it then moves only with AdvanceBy and
  // with game frames (AdvanceFrames).
  static void SetLocal(const std::tm& local);
  static void AdvanceBy(double seconds);
  static void AdvanceFrame(double realSeconds);
  static void UseSystemClock();
  static bool IsFixed() { return fixed_.has_value(); }

 private:
  static inline std::optional<TimePoint> fixed_;
};

}  // namespace sluice
