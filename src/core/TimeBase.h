#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Clock.h"

namespace kv {

// The program's time of day and waits. A time is a pair (day number,
// milliseconds of the day). The pair is taken from the wall clock once, at
// the anchor, and advanced by the monotonic clock from then on, so a change
// of the system time (by hand, NTP, daylight saving) never makes an elapsed
// or due time jump. The time base owns its clock; whatever needs time (the
// session engine, the output queue) is handed the program's time base and
// never reads a clock of its own. Dates and times that are only shown or
// stored read WallNow().
class TTimeBase {
public:
    // On the system clock.
    TTimeBase();
    // On the given clock (tests hand in a manual one).
    explicit TTimeBase(std::unique_ptr<IClock> clock);
    TTimeBase(const TTimeBase&) = delete;
    TTimeBase& operator=(const TTimeBase&) = delete;

    const IClock& Clock() const { return *m_clock; }
    double WallNow() const { return m_clock->WallNow(); }

    // Reads the wall clock again; call it where a jump is harmless (before
    // a session).
    void Reanchor();
    // The current (day, ms) pair from a single reading.
    void CurrentDayAndMs(int32_t& day, int32_t& ms) const;
    // Today's day number (whole days since 30 December 1899).
    int32_t TodayDayNumber() const;
    // Milliseconds of the current day, 0..86399999.
    int32_t TimeOfDayMs() const;
    // True once the current time is at or past (day, ms).
    bool TimeReached(int32_t day, int32_t ms) const;
    // Waits, calling `poll` on every pass (it lets the events in, or moves a
    // test's clock), until ms milliseconds have passed on the monotonic
    // clock; returns the time that passed. Without a poll it busy-waits.
    int32_t WaitMs(int32_t ms, const std::function<void()>& poll) const;

private:
    int64_t NowMs() const;

    std::unique_ptr<IClock> m_clock;
    int64_t m_anchorMono = 0;
    int64_t m_anchorMs = 0;  // day * kMsPerDay + ms of day at the anchor
};

} // namespace kv
