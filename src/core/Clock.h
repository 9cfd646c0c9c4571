#pragma once

#include <cstdint>

namespace kv {

// All time in the domain comes from here: a monotonic clock for elapsed
// times and due times, the wall clock only for what is shown or stored.
class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds from an arbitrary origin; never jumps.
    virtual int64_t MonotonicMs() const = 0;
    // Local date and time as a date value: days since 30 December 1899,
    // the fraction being the time of day.
    virtual double WallNow() const = 0;
};

class SystemClock final : public IClock {
public:
    int64_t MonotonicMs() const override;
    double WallNow() const override;
};

// A clock the tests move by hand.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double wallNow = 45000.5, int64_t monotonicMs = 1000000)
        : wall_(wallNow), mono_(monotonicMs) {}

    int64_t MonotonicMs() const override { return mono_; }
    double WallNow() const override { return wall_; }

    // Moves both clocks forward.
    void Advance(int64_t ms);
    // Moves only the wall clock, as a user or NTP would.
    void SetWall(double wallNow) { wall_ = wallNow; }

private:
    double wall_;
    int64_t mono_;
};

// The clock in force; a SystemClock unless a test or start-up installed
// another. The installer keeps ownership.
IClock& Clock();
void SetClock(IClock* clock);

// Day numbers. A date value counts days from 30 December 1899; results
// store days since 1 January of the year 1, plus one.
constexpr int32_t kDateDelta = 693594;   // day number (year-1 convention) of 30 Dec 1899
double EncodeDate(int year, int month, int day);
void DecodeDate(double dateValue, int& year, int& month, int& day);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(double dateValue);
int32_t DateValueToDayNumber(double dateValue);   // whole days, year-1 convention plus one
double DayNumberToDateValue(int32_t dayNumber);

// RAII installer for tests.
class ScopedClock {
public:
    explicit ScopedClock(IClock& c);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    IClock* previous_;
};

} // namespace kv
