// The fixed clock keeps to the years it supports: nothing reaches its integer nanoseconds out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace {

// std::tm counts years from 1900 and months from 0. Noon in the middle of June is far from either
// end of the year, so no time zone can move the date into another one.
std::tm Local(int year, int month = 6, int day = 15) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  return t;
}

int LocalYear(sluice::Clock::TimePoint at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_year + 1900;
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { sluice::SetLogQuiet(true); }
  // The clock is static and outlives the test, so a date left fixed here would carry over into the
  // tests that run after it.
  void TearDown() override {
    sluice::Clock::UseSystemClock();
    sluice::SetLogQuiet(false);
  }
};

TEST_F(ClockTest, SetsOnlyDatesWithinTheSupportedYears) {
  // Signed 64-bit nanoseconds counted from 1970 last about 292 years and run out in April 2262, so
  // June 2262 would already overflow.
  const struct {
    int year;
    bool set;
  } cases[] = {{1969, false}, {1970, true}, {2024, true}, {2200, true}, {2201, false}, {2262, false}, {3000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    // Without this the date fixed by the case before would still stand, and IsFixed() would be
    // true even after a refusal.
    sluice::Clock::UseSystemClock();
    EXPECT_EQ(sluice::Clock::SetLocal(Local(c.year)), c.set);
    EXPECT_EQ(sluice::Clock::IsFixed(), c.set);
    if (c.set) {
      EXPECT_EQ(LocalYear(sluice::Clock::Now()), c.year);
    }
  }
}

TEST_F(ClockTest, AdvancesStopAtTheEndsOfTheSupportedYears) {
  const struct {
    double seconds;
    // From mid-2100, 365 days lead to mid-2101. Huge and infinite steps stop at the first or last
    // year, and NaN leaves the clock where it was.
    int year;  // where the clock stands after the advance from mid-2100
  } cases[] = {{86400.0 * 365, 2101},
               {1e300, sluice::Clock::kLastYear},
               {std::numeric_limits<double>::infinity(), sluice::Clock::kLastYear},
               {-1e300, sluice::Clock::kFirstYear},
               {std::nan(""), 2100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    ASSERT_TRUE(sluice::Clock::SetLocal(Local(2100)));
    sluice::Clock::AdvanceBy(c.seconds);
    EXPECT_EQ(LocalYear(sluice::Clock::Now()), c.year);
    sluice::Clock::AdvanceFrame(1.0 / 60);  // and frames go on from there without trouble
  }
}

}  // namespace
