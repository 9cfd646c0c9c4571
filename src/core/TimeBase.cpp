/*
 * Keeps the program's time as one count of milliseconds from day zero. Reanchor takes that count
 * from the wall clock once and records the monotonic clock beside it. NowMs adds the monotonic
 * time passed since then. Every public query splits the total into a (day, ms of day) pair through
 * SplitDayAndMs. WaitMs compares such pairs, so a change of the system time after the anchor never
 * changes a wait.
 */
#include "core/TimeBase.h"

#include <cmath>
#include <utility>

#include "core/MyMath.h"
#include "core/Numbers.h"

namespace kv {

namespace {

void SplitDayAndMs(int64_t total, int32_t& day, int32_t& ms)
{
    // Division truncates toward zero, so a negative total leaves a negative remainder; moving one
    // day back makes the ms non-negative, e.g. -1 becomes day -1 at its last millisecond.
    int64_t d = total / kMsPerDay;
    int64_t m = total % kMsPerDay;
    if (m < 0) {
        m += kMsPerDay;
        --d;
    }
    // The day must fit 32 bits; the remainder always does, being below kMsPerDay.
    day = CheckedInt32(d);
    ms = static_cast<int32_t>(m);
}

} // namespace

TTimeBase::TTimeBase() : TTimeBase(std::make_unique<SystemClock>()) {}

TTimeBase::TTimeBase(std::unique_ptr<IClock> clock) : m_clock(std::move(clock))
{
    Reanchor();
}

void TTimeBase::Reanchor()
{
    const double wall = m_clock->WallNow();
    const double day = std::floor(wall);
    // The wall reading counts days with a fraction; the fraction becomes whole milliseconds, and
    // the day is floored first so a time before day zero still gets a non-negative ms part.
    const int64_t msOfDay = RoundHalfEven64((wall - day) * static_cast<double>(kMsPerDay));
    m_anchorMs = static_cast<int64_t>(day) * kMsPerDay + msOfDay;
    // The monotonic clock is read right after the wall clock, so NowMs starts out at the anchor
    // itself.
    m_anchorMono = m_clock->MonotonicMs();
}

int64_t TTimeBase::NowMs() const
{
    // Only the monotonic difference is added, so a wall-clock jump after the anchor has no effect
    // until the next Reanchor.
    return m_anchorMs + (m_clock->MonotonicMs() - m_anchorMono);
}

void TTimeBase::CurrentDayAndMs(int32_t& day, int32_t& ms) const
{
    SplitDayAndMs(NowMs(), day, ms);
}

int32_t TTimeBase::TodayDayNumber() const
{
    int32_t day, ms;
    CurrentDayAndMs(day, ms);
    return day;
}

int32_t TTimeBase::TimeOfDayMs() const
{
    int32_t day, ms;
    CurrentDayAndMs(day, ms);
    return ms;
}

bool TTimeBase::TimeReached(int32_t day, int32_t ms) const
{
    int32_t today, now;
    CurrentDayAndMs(today, now);
    // An earlier day or the same day at a later or equal ms counts as reached.
    return today > day || (today == day && now >= ms);
}

int32_t TTimeBase::WaitMs(int32_t ms, const std::function<void()>& poll) const
{
    int32_t startDay, startMs;
    CurrentDayAndMs(startDay, startMs);
    for (;;) {
        int32_t day, now;
        CurrentDayAndMs(day, now);
        // The elapsed time comes from the day and ms pairs, so a wait that crosses midnight still
        // counts on.
        const int32_t elapsed = MsBetween(startDay, startMs, day, now);
        if (elapsed >= ms)
            return elapsed;
        if (poll)
            poll();
    }
}

} // namespace kv
