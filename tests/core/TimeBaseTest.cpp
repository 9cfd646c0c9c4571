/*
 * Tests the day-and-millisecond arithmetic and a TTimeBase driven by a manual clock. The base
 * takes its anchor from the clock's wall time when it is built and then counts on monotonic time.
 * Setting the wall clock therefore moves neither the current time nor due times until Reanchor is
 * called. Each fixture owns its own clock and base, and a base on another clock keeps its own
 * anchor.
 */
#include "core/TimeBase.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/MyMath.h"
#include "support/ManualClock.h"

namespace TimeBaseTest {

using namespace kv;

// Converts milliseconds into the fraction of a day that SetWall takes: 3600000 ms becomes 1/24
// day.
constexpr double kMsInDays = 1.0 / 86400000.0;

// A time base on a manual clock, anchored when the test starts.
class TimeOfDayTest : public ::testing::Test {
protected:
    // 45000.5 is day 45000 at noon, so the base starts at 43200000 ms into that day.
    test::ManualTimeBase time{45000.5};
    test::ManualClock& m_clock = time.clock;
    TTimeBase& m_base = time.base;
};

TEST(TimeArithmetic, MsBetween)
{
    struct Case { int32_t d1, m1, d2, m2, result; };
    // The last case is 24 days (2073600000 ms) plus 73883647 ms, exactly the int32 maximum; 25
    // days are 2160000000 ms, which overflows and throws.
    const Case cases[] = {
        {10, 1000, 10, 3000, 2000},
        {10, 86399000, 11, 1000, 2000},    // across midnight
        {11, 0, 10, 0, -86400000},
        {10, 0, 34, 73883647, 2147483647},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MsBetween(k.d1, k.m1, k.d2, k.m2), k.result);
    EXPECT_THROW(MsBetween(0, 0, 25, 0), EOverflowError);   // beyond about 24.8 days
}

TEST(TimeArithmetic, AddMsWrapped)
{
    struct Case { int32_t day, ms, delta, newDay, newMs; };
    // A sum reaching 86400000 ms rolls into the next day: 86399000 + 2000 gives day 6 at 1000 ms.
    const Case cases[] = {
        {5, 86399000, 1000, 6, 0},
        {5, 86399000, 2000, 6, 1000},
        {5, 1000, 500, 5, 1500},
        {5, 0, 3 * 86400000 / 2, 6, 43200000},
        {5, 1000, -5000, 5, -4000},    // a negative sum is not wrapped
    };
    for (const Case& k : cases) {
        int32_t day = k.day, ms = k.ms;
        AddMsWrapped(day, ms, k.delta);
        EXPECT_EQ(day, k.newDay);
        EXPECT_EQ(ms, k.newMs);
    }
}

TEST_F(TimeOfDayTest, ReadsDayAndTimeFromTheInstalledClock)
{
    EXPECT_EQ(m_base.TodayDayNumber(), 45000);
    EXPECT_EQ(m_base.TimeOfDayMs(), 43200000);
    m_clock.Advance(1234);
    EXPECT_EQ(m_base.TimeOfDayMs(), 43201234);
    // Noon plus 1234 ms plus another 43200000 ms is 86401234 ms, which wraps to day 45001 at 1234
    // ms.
    m_clock.Advance(43200000);   // past midnight
    int32_t day, ms;
    m_base.CurrentDayAndMs(day, ms);
    EXPECT_EQ(day, 45001);
    EXPECT_EQ(ms, 1234);
}

TEST_F(TimeOfDayTest, TimeReached)
{
    struct Case { int32_t day, ms; bool reached; };
    const Case cases[] = {
        {44999, 86399999, true},   // yesterday, whatever the ms
        {45001, 0, false},         // tomorrow
        {45000, 43200000, true},
        {45000, 43200001, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(m_base.TimeReached(k.day, k.ms), k.reached) << k.day << " " << k.ms;
    m_clock.Advance(1);
    EXPECT_TRUE(m_base.TimeReached(45000, 43200001));
}

TEST_F(TimeOfDayTest, DueTimesDoNotJumpWhenTheSystemClockIsSet)
{
    int32_t startDay, startMs;
    m_base.CurrentDayAndMs(startDay, startMs);
    int32_t dueDay = startDay, dueMs = startMs;
    AddMsWrapped(dueDay, dueMs, 5000);

    // The user (or NTP, or daylight saving) sets the clock an hour forward, then a day back.
    m_clock.SetWall(45000.5 + 3600000 * kMsInDays);
    // An hour of wall time added without monotonic time passing leaves the due time, 5000 ms after
    // the start, unreached.
    EXPECT_FALSE(m_base.TimeReached(dueDay, dueMs));
    m_clock.Advance(3000);
    m_clock.SetWall(44999.5);
    EXPECT_FALSE(m_base.TimeReached(dueDay, dueMs));
    int32_t day, ms;
    m_base.CurrentDayAndMs(day, ms);
    EXPECT_EQ(MsBetween(startDay, startMs, day, ms), 3000);
    m_clock.Advance(2000);
    EXPECT_TRUE(m_base.TimeReached(dueDay, dueMs));

    // A new anchor takes the wall clock as it now is.
    m_base.Reanchor();
    EXPECT_EQ(m_base.TodayDayNumber(), 44999);
}

TEST_F(TimeOfDayTest, AnotherClockHasItsOwnAnchor)
{
    EXPECT_EQ(m_base.TodayDayNumber(), 45000);
    {
        // 0.75 of day 200 is 64800000 ms; this base has its own clock, so the fixture's base stays
        // at day 45000.
        test::ManualTimeBase other(200.75, 5);
        EXPECT_EQ(other.base.TodayDayNumber(), 200);
        EXPECT_EQ(other.base.TimeOfDayMs(), 64800000);
    }
    EXPECT_EQ(m_base.TodayDayNumber(), 45000);
}

TEST_F(TimeOfDayTest, WaitMsWaitsOnTheMonotonicClock)
{
    int polls = 0;
    const auto poll = [&] {
        ++polls;
        m_clock.Advance(3);
        m_clock.SetWall(30000.0);   // wall-clock changes during the wait don't count
    };
    EXPECT_EQ(m_base.WaitMs(0, poll), 0);
    EXPECT_EQ(polls, 0);
    // Each poll adds 3 ms, so the 7 ms wait ends after three polls at 9 ms; a zero wait returns
    // without polling.
    EXPECT_EQ(m_base.WaitMs(7, poll), 9);
    EXPECT_EQ(polls, 3);
}

TEST(TimeOfDay, WaitMsOnTheSystemClock)
{
    TTimeBase base;
    EXPECT_GE(base.WaitMs(3, {}), 3);
}

} // namespace TimeBaseTest
