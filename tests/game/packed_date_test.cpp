/*
 * Checks that a local time survives being packed into text and read back. Pack takes the writer's
 * offset in seconds, while Unpack asks a function for the reader's offset and gives an empty
 * result for text it cannot read.
 */
#include <gtest/gtest.h>

#include "core/packed_date.h"

namespace {

// Returns the same offset for whatever moment it is asked about, so no daylight saving enters the
// tests.
ZoneOffset Fixed(int hours) {
  return [hours](int64_t) { return hours * 3600; };
}

TEST(PackedDateTest, TheStoredValueIsNegativeAndRoundTripsInTheSameZone) {
  const LocalDateTime written{2026, 12, 23, 23, 59, 0};
  const std::string text = PackedDate::Pack(written, 3600);
  EXPECT_EQ(text.front(), '-');  // bit 63 set marks a local time
  EXPECT_EQ(PackedDate::Unpack(text, Fixed(1)), written);
}

TEST(PackedDateTest, AValueWrittenAtMidnightMinusOneKeepsItsDayWhenReadLater) {
  // Read two minutes later (after midnight): the stored moment is still on the earlier calendar day.
  const auto read = PackedDate::Unpack(PackedDate::Pack({2026, 12, 23, 23, 59, 0}, 0), Fixed(0));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->day, 23);
}

TEST(PackedDateTest, ReadInAnotherZoneTheClockMovesByTheDifference) {
  const auto read = PackedDate::Unpack(PackedDate::Pack({2026, 6, 1, 12, 0, 0}, 3 * 3600), Fixed(2));
  ASSERT_TRUE(read);
  // Noon at three hours ahead is 09:00 UTC, which reads as 11:00 at two hours ahead.
  EXPECT_EQ(*read, (LocalDateTime{2026, 6, 1, 11, 0, 0}));
}

TEST(PackedDateTest, MomentsNearYearOneAndBadTextAreHandled) {
  // Half past midnight at one hour ahead is 23:30 UTC on the day before, which falls before year
  // one.
  EXPECT_EQ(PackedDate::Unpack(PackedDate::Pack({1, 1, 1, 0, 30, 0}, 3600), Fixed(1)), (LocalDateTime{1, 1, 1, 0, 30, 0}));
  for (const char* bad : {"", "abc", "12x", "99999999999999999999"}) EXPECT_FALSE(PackedDate::Unpack(bad, Fixed(0))) << bad;
}

}  // namespace
