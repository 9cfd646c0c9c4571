#pragma once

#include <cstdint>

namespace kv {

// All time in the domain comes from a clock: a monotonic one for elapsed
// times and due times, the wall clock only for what is shown or stored.
// The program's time base (core/TimeBase.h) owns the clock in use; tests
// hand it a manual clock (tests/support/ManualClock.h).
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

// Day numbers. A date value counts days from 30 December 1899; results
// store days since 1 January of the year 1, plus one.
constexpr int32_t kDateDelta = 693594;   // day number (year-1 convention) of 30 Dec 1899
double EncodeDate(int year, int month, int day);
void DecodeDate(double dateValue, int& year, int& month, int& day);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(double dateValue);
int32_t DateValueToDayNumber(double dateValue);   // whole days, year-1 convention plus one
double DayNumberToDateValue(int32_t dayNumber);

} // namespace kv
