/*
 * Tests the day-and-millisecond arithmetic and the process-wide time functions, which read the
 * clock a ScopedClock has installed. The fixture installs a manual clock at noon of day 45000 and
 * then reanchors, so the anchor is taken on that clock. Wall-clock changes then move neither the
 * current time nor due times until ReanchorTimeOfDay is called again.
 */
#include "core/MyMath.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Errors.h"

using namespace kv;

namespace {

constexpr double kMsInDays = 1.0 / 86400000.0;

// A manual clock installed for one test, with the time base anchored on it.
class TimeOfDayTest : public ::testing::Test {
protected:
    // clock_ is declared before use_, so it exists when use_ installs it; reanchoring only after
    // that takes the anchor from the manual clock.
    TimeOfDayTest() : clock_(45000.5), use_(clock_) { ReanchorTimeOfDay(); }

    ManualClock clock_;
    ScopedClock use_;
};

} // namespace

TEST(TimeArithmetic, MsBetween)
{
    struct Case { int32_t d1, m1, d2, m2, result; };
    const Case cases[] = {
        {10, 1000, 10, 3000, 2000},
        {10, 86399000, 11, 1000, 2000},    // across midnight
        {11, 0, 10, 0, -86400000},
        {10, 0, 34, 73883647, 2147483647},
    };
    // 24 days plus 73883647 ms is exactly 2147483647; 25 days overflow int32 and throw.
    for (const Case& k : cases)
        EXPECT_EQ(MsBetween(k.d1, k.m1, k.d2, k.m2), k.result);
    EXPECT_THROW(MsBetween(0, 0, 25, 0), EOverflowError);   // beyond about 24.8 days
}

TEST(TimeArithmetic, AddMsWrapped)
{
    struct Case { int32_t day, ms, delta, newDay, newMs; };
    // Sums at or past 86400000 ms roll into the next day: 1.5 days from midnight of day 5 gives
    // day 6 at 43200000.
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
    EXPECT_EQ(TodayDayNumber(), 45000);
    EXPECT_EQ(TimeOfDayMs(), 43200000);
    clock_.Advance(1234);
    EXPECT_EQ(TimeOfDayMs(), 43201234);
    clock_.Advance(43200000);   // past midnight
    int32_t day, ms;
    CurrentDayAndMs(day, ms);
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
        EXPECT_EQ(TimeReached(k.day, k.ms), k.reached) << k.day << " " << k.ms;
    clock_.Advance(1);
    EXPECT_TRUE(TimeReached(45000, 43200001));
}

TEST_F(TimeOfDayTest, DueTimesDoNotJumpWhenTheSystemClockIsSet)
{
    int32_t startDay, startMs;
    CurrentDayAndMs(startDay, startMs);
    int32_t dueDay = startDay, dueMs = startMs;
    AddMsWrapped(dueDay, dueMs, 5000);

    // The user (or NTP, or daylight saving) sets the clock an hour forward, then a day back.
    clock_.SetWall(45000.5 + 3600000 * kMsInDays);
    EXPECT_FALSE(TimeReached(dueDay, dueMs));
    clock_.Advance(3000);
    clock_.SetWall(44999.5);
    // The wall clock was set back a day, yet only the 3000 monotonic ms count toward the due time
    // 5000 ms after the start.
    EXPECT_FALSE(TimeReached(dueDay, dueMs));
    int32_t day, ms;
    CurrentDayAndMs(day, ms);
    EXPECT_EQ(MsBetween(startDay, startMs, day, ms), 3000);
    clock_.Advance(2000);
    EXPECT_TRUE(TimeReached(dueDay, dueMs));

    // A new anchor takes the wall clock as it now is.
    ReanchorTimeOfDay();
    EXPECT_EQ(TodayDayNumber(), 44999);
}

TEST_F(TimeOfDayTest, AnotherClockTakesANewAnchor)
{
    EXPECT_EQ(TodayDayNumber(), 45000);
    ManualClock other(200.75, 5);
    {
        // Installing another clock anchors the time functions on it (0.75 day is 64800000 ms);
        // leaving the scope brings back day 45000 of the fixture's clock.
        ScopedClock use(other);
        EXPECT_EQ(TodayDayNumber(), 200);
        EXPECT_EQ(TimeOfDayMs(), 64800000);
    }
    EXPECT_EQ(TodayDayNumber(), 45000);
}

TEST_F(TimeOfDayTest, WaitMsWaitsOnTheMonotonicClock)
{
    int polls = 0;
    // SetWaitPollHook returns the hook it replaced, which is put back at the end so later waits do
    // not advance this test's clock.
    const auto previous = SetWaitPollHook([&] {
        ++polls;
        clock_.Advance(3);
        clock_.SetWall(30000.0);   // wall-clock changes during the wait don't count
    });
    EXPECT_EQ(WaitMs(0), 0);
    EXPECT_EQ(polls, 0);
    // Three polls of 3 ms reach 9, the first count at or past 7.
    EXPECT_EQ(WaitMs(7), 9);
    EXPECT_EQ(polls, 3);
    SetWaitPollHook(previous);
}

TEST(TimeOfDay, WaitMsOnTheSystemClock)
{
    // Anchors on the clock installed now, not a manual one, before waiting in real time.
    ReanchorTimeOfDay();
    EXPECT_GE(WaitMs(3), 3);
}
