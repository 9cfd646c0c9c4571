/*
 * Converts between civil dates and date values (days since 30 December 1899, the fraction being
 * the time of day) by way of days since 1 January 1970, and implements the system clock on
 * std::chrono. WallNow reads the system time, splits it into local fields with localtime_r and
 * re-encodes them through EncodeDate, so the wall clock and DecodeDate share one calendar. The
 * day-number helpers only add or subtract kDateDelta.
 */
#include "core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kv {

namespace {

// Days from 1 Jan 1970 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counts years from March, so 29 February falls at the end of a year and January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    // Rounds toward minus infinity, so days before 1 March of year 0 land in era -1 and doe stays
    // in 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kUnixEpochDateValue = 25569; // 1 Jan 1970 as a date value

} // namespace

int64_t SystemClock::MonotonicMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::WallNow() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Whole seconds for localtime_r; the milliseconds cut off here come back below as ms % 1000.
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    const double day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double msOfDay = ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 +
                           static_cast<double>(ms % 1000);
    // E.g. 12:00:00.000 gives 43200000 / 86400000 = 0.5 added to the day.
    return day + msOfDay / 86400000.0;
}

double EncodeDate(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kUnixEpochDateValue);
}

void DecodeDate(double dateValue, int& year, int& month, int& day)
{
    CivilFromDays(static_cast<int64_t>(std::floor(dateValue)) - kUnixEpochDateValue, year, month, day);
}

int DayOfWeek(double dateValue)
{
    // 30 Dec 1899 was a Saturday.
    const int64_t days = static_cast<int64_t>(std::floor(dateValue));
    // E.g. 1 Jan 1970 (25569): (25569 + 6) % 7 = 4, so the result is 5, Thursday; the outer + 7
    // and % 7 keep negative date values in 0..6.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

int32_t DateValueToDayNumber(double dateValue)
{
    // Truncates toward zero, unlike DecodeDate's floor, so the two agree on every non-negative
    // date value; e.g. 25569.75 gives 25569 + 693594 = 719163.
    return static_cast<int32_t>(std::trunc(dateValue)) + kDateDelta;
}

double DayNumberToDateValue(int32_t dayNumber)
{
    return static_cast<double>(dayNumber - kDateDelta);
}

} // namespace kv
