#include "core/DateText.h"

#include <array>
#include <cstdio>

#include "core/Clock.h"
#include "core/GMA.h"
#include "core/Preferences.h"

namespace kv {

namespace {

class TEnglishDayNames final : public IDayNames {
public:
    std::string ShortDayName(int dayOfWeek) const override
    {
        static constexpr std::array<const char*, 7> kNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        return dayOfWeek >= 1 && dayOfWeek <= 7 ? kNames[static_cast<size_t>(dayOfWeek - 1)] : "";
    }
};

// Short day names as the German locale writes them.
class TGermanDayNames final : public IDayNames {
public:
    std::string ShortDayName(int dayOfWeek) const override
    {
        static constexpr std::array<const char*, 7> kNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
        return dayOfWeek >= 1 && dayOfWeek <= 7 ? kNames[static_cast<size_t>(dayOfWeek - 1)] : "";
    }
};

const IDayNames* g_dayNames = nullptr;

} // namespace

void SetDayNames(const IDayNames* names)
{
    g_dayNames = names;
}

const IDayNames& DayNames()
{
    static const TEnglishDayNames english;
    static const TGermanDayNames german;
    if (g_dayNames)
        return *g_dayNames;
    // The program speaks the user's language: its dates do too.
    const TGMA& gma = GMA();
    const int language = gma.CurrentLanguage();
    if (language >= 0 && language < gma.LanguageCount() && gma.LanguageId(language) == kGermanLanguageId)
        return german;
    return english;
}

std::string DayNumberToDateText(int32_t dayNumber)
{
    const double date = DayNumberToDateValue(dayNumber);
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    char buf[32];
    std::snprintf(buf, sizeof buf, ", %d.%d.%04d", day, month, year);
    return DayNames().ShortDayName(DayOfWeek(date)) + buf;
}

} // namespace kv
