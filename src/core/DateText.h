#pragma once

#include <cstdint>
#include <string>

namespace kv {

// Short weekday names of the user's locale. One may be installed; without
// it the names follow the program's current language (German or English).
class IDayNames {
public:
    virtual ~IDayNames() = default;
    // dayOfWeek 1 = Sunday .. 7 = Saturday.
    virtual std::string ShortDayName(int dayOfWeek) const = 0;
};

// The installer keeps ownership; null restores the names by language.
void SetDayNames(const IDayNames* names);
const IDayNames& DayNames();

// A result's date (days since 1 January of the year 1, plus one) as
// "ddd, d.m.yyyy": short day name, day, month, four-digit year.
std::string DayNumberToDateText(int32_t dayNumber);

} // namespace kv
