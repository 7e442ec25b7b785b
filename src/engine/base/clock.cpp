#include "engine/base/clock.h"

namespace sluice {

Clock::TimePoint Clock::Now() { return fixed_ ? *fixed_ : std::chrono::system_clock::now(); }

void Clock::SetLocal(const std::tm& local) {
  std::tm copy = local;
  copy.tm_isdst = -1;
  fixed_ = std::chrono::system_clock::from_time_t(std::mktime(&copy));
}

void Clock::AdvanceBy(double seconds) {
  if (!fixed_) fixed_ = std::chrono::system_clock::now();
  *fixed_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

void Clock::AdvanceFrame(double realSeconds) {
  if (fixed_) AdvanceBy(realSeconds);
}

void Clock::UseSystemClock() { fixed_.reset(); }

}  // namespace sluice
