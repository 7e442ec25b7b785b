/*
 * Keeps one clock for the whole program, in one of two modes: while fixed_ is empty Now reads the
 * system clock, otherwise it returns the stored time. SetLocal and AdvanceBy switch to the stored
 * time, UseSystemClock switches back, and AdvanceFrame moves a stored time along without switching
 * modes.
 */
#include "engine/base/clock.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/log.h"

namespace sluice {
namespace {
using std::chrono::sys_days;
using std::chrono::year;

constexpr Clock::TimePoint kEarliest{sys_days{year{Clock::kFirstYear} / 1 / 1}};
constexpr Clock::TimePoint kLatest{sys_days{year{Clock::kLastYear + 1} / 1 / 1} - std::chrono::seconds{1}};

double SecondsBetween(Clock::TimePoint from, Clock::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

Clock::TimePoint Clock::Now() { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }

bool Clock::SetLocal(const std::tm& local) {
  std::tm copy = local;
  // -1 lets mktime work out for itself whether daylight saving applies on that date.
  copy.tm_isdst = -1;
  const std::time_t t = std::mktime(&copy);  // normalises `copy`, so its year is the one meant
  const int shownYear = copy.tm_year + 1900;
  // A month past December 2200 rolls over to 2201 and is refused here.
  if (t == static_cast<std::time_t>(-1) || shownYear < kFirstYear || shownYear > kLastYear) {
    LogWarning("clock: dates are supported from " + std::to_string(kFirstYear) + " to " +
               std::to_string(kLastYear) + "; the clock is left as it was");
    return false;
  }
  fixed_ = std::chrono::system_clock::from_time_t(t);
  reportedEnd_ = false;
  return true;
}

void Clock::AdvanceBy(double seconds) {
  if (!fixed_) fixed_ = std::chrono::system_clock::now();
  // NaN compares false with both limits below, so it would slip through to the conversion.
  if (std::isnan(seconds)) {
    LogWarning("clock: cannot advance by a value that is not a number; ignored");
    return;
  }
  // Checked in seconds before any conversion: a huge advance must never reach the integer nanoseconds.
  const double roomAfter = SecondsBetween(*fixed_, kLatest);
  const double roomBefore = SecondsBetween(*fixed_, kEarliest);
  if (seconds > roomAfter || seconds < roomBefore) {
    // Warns once until SetLocal sets a new date; otherwise a clock held at the end could log every
    // frame.
    if (!std::exchange(reportedEnd_, true))
      LogWarning("clock: the supported dates end at " + std::to_string(kFirstYear) + " and " +
                 std::to_string(kLastYear) + "; the clock stops there");
    *fixed_ = seconds > roomAfter ? kLatest : kEarliest;
    return;
  }
  *fixed_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

void Clock::AdvanceFrame(double realSeconds) {
  if (fixed_) AdvanceBy(realSeconds);
}

void Clock::UseSystemClock() { fixed_.reset(); }

}  // namespace sluice
