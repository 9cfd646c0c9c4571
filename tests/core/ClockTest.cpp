/*
 * Checks date arithmetic: date values count days from 30 December 1899, day numbers start at 1 on
 * 1 January of year 1, and DayOfWeek gives Saturday as 7. It also checks that ManualTimeBase's
 * base reads the manual clock it owns.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

#include "support/ManualClock.h"

namespace ClockTest {

using namespace kv;

TEST(Clock, DateValuesAndDayNumbers)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    int y, m, d;
    // DecodeDate ignores the .75 time-of-day fraction.
    DecodeDate(36526.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
    // 1 January of the year 1 is day number 1.
    EXPECT_EQ(DateValueToDayNumber(EncodeDate(1, 1, 1)), 1);
    EXPECT_EQ(DateValueToDayNumber(EncodeDate(2000, 1, 1)), 730120);
    EXPECT_EQ(DayNumberToDateValue(730120), 36526.0);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);   // a Saturday
}

TEST(Clock, TheTimeBaseReadsTheManualClockItOwns)
{
    test::ManualTimeBase time(100.25, 5000);
    time.clock.Advance(1500);
    EXPECT_EQ(time.base.Clock().MonotonicMs(), 6500);
    // The 1500 ms advance adds 1500/86400000 of a day to the wall time.
    EXPECT_NEAR(time.base.WallNow(), 100.25 + 1500.0 / 86400000.0, 1e-12);
    EXPECT_EQ(&time.base.Clock(), static_cast<const IClock*>(&time.clock));
}

} // namespace ClockTest
