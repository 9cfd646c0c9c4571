/*
 * Formats a day number as a short weekday name followed by the date as day.month.year, with German
 * or English day names chosen by the program's current language.
 */
#include "core/DateText.h"

#include <array>
#include <cstdio>

#include "core/Clock.h"
#include "core/GMA.h"
#include "core/Preferences.h"

namespace kv {

namespace {

constexpr std::array<const char*, 7> kEnglishDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// As the German locale writes them.
constexpr std::array<const char*, 7> kGermanDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

} // namespace

std::string ShortDayName(int dayOfWeek)
{
    // An out-of-range day gives an empty name, which leaves only the date part in
    // DayNumberToDateText.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    // The program speaks the user's language: its dates do too.
    const TGMA& gma = GMA();
    const int language = gma.CurrentLanguage();
    // A current language outside the language table falls back to English.
    const bool german =
        language >= 0 && language < gma.LanguageCount() && gma.LanguageId(language) == kGermanLanguageId;
    return (german ? kGermanDayNames : kEnglishDayNames)[static_cast<size_t>(dayOfWeek - 1)];
}

std::string DayNumberToDateText(int32_t dayNumber)
{
    const double date = DayNumberToDateValue(dayNumber);
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    char buf[32];
    // Pads the year to four digits but not the day or month: e.g. day number 719163 (1 January
    // 1970) gives ", 1.1.1970", and with DayOfWeek 5 the English text is "Thu, 1.1.1970".
    std::snprintf(buf, sizeof buf, ", %d.%d.%04d", day, month, year);
    return ShortDayName(DayOfWeek(date)) + buf;
}

} // namespace kv
