#pragma once

#include <cstdint>
#include <memory>

#include "core/Clock.h"
#include "core/TimeBase.h"

namespace kv::test {

// A clock the tests move by hand.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double wallNow = 45000.5, int64_t monotonicMs = 1000000)
        : m_wall(wallNow), m_mono(monotonicMs)
    {
    }

    int64_t MonotonicMs() const override { return m_mono; }
    double WallNow() const override { return m_wall; }

    // Moves both clocks forward.
    void Advance(int64_t ms)
    {
        m_mono += ms;
        m_wall += static_cast<double>(ms) / 86400000.0;
    }
    // Moves only the wall clock, as a user or NTP would.
    void SetWall(double wallNow) { m_wall = wallNow; }

private:
    double m_wall;
    int64_t m_mono;
};

// A time base on a manual clock, anchored when it is made; the test moves
// the clock through `clock`.
struct ManualTimeBase {
    explicit ManualTimeBase(double wallNow = 45000.5, int64_t monotonicMs = 1000000)
        : ManualTimeBase(std::make_unique<ManualClock>(wallNow, monotonicMs))
    {
    }

    ManualClock& clock;
    TTimeBase base;

private:
    explicit ManualTimeBase(std::unique_ptr<ManualClock> c) : clock(*c), base(std::move(c)) {}
};

} // namespace kv::test
