#pragma once

#include <cstdint>
#include <string>

namespace kv {

// The short weekday name (dayOfWeek 1 = Sunday .. 7 = Saturday) in the
// program's current language: German names for German, else English.
std::string ShortDayName(int dayOfWeek);

// A result's date (days since 1 January of the year 1, plus one) as
// "ddd, d.m.yyyy": short day name, day, month, four-digit year.
std::string DayNumberToDateText(int32_t dayNumber);

} // namespace kv
