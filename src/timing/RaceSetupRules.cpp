/*
 * Checks set-up texts by parsing them as whole numbers and comparing them with fixed ranges,
 * replacing any text that fails with its default text instead of reporting it; only the knock-out
 * point order is reported back. KORaceSetupValuesOf then reads the corrected texts and takes
 * anything still unparseable as 0.
 */
#include "timing/RaceSetupRules.h"

#include <optional>

#include "core/Numbers.h"

namespace kv {

namespace {

constexpr int64_t kMaxDuration = 15000;

std::optional<int64_t> InRange(const std::string& text, int64_t low, int64_t high)
{
    const std::optional<int64_t> v = ParseInt(text);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return v;
}

void Correct(std::string& text, int64_t low, int64_t high, const char* fallback)
{
    if (!InRange(text, low, high))
        text = fallback;
}

int32_t Value(const std::string& text)
{
    return static_cast<int32_t>(ParseInt(text).value_or(0));
}

const char* const kDefaultPoints[kKOPointPlaces] = {"0", "1", "2", "3", "4", "5", "6", "7"};

} // namespace

std::optional<int32_t> PracticeDuration(std::string_view text)
{
    const std::optional<int64_t> value = ParseInt(text);
    if (!value || *value < 1 || *value > kMaxPracticeDuration)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::string CorrectedDuration(const std::string& text)
{
    // "250" stays, while "abc" or "20000" becomes "10".
    return InRange(text, 1, kMaxDuration) ? text : std::string("10");
}

bool CorrectKORaceSetup(TKORaceSetupTexts& t)
{
    if (t.Limited)
        Correct(t.Races, 1, kMaxDuration, "10");
    Correct(t.LapsBehind, 1, 100, "1");
    Correct(t.EndLaps, 2, 100, "5");
    Correct(t.EndPoints, -5, 0, "-1");
    // The order is checked on the points as typed.
    std::array<std::optional<int64_t>, kKOPointPlaces> typed;
    for (size_t k = 0; k < typed.size(); ++k)
        typed[k] = ParseInt(t.Points[k]);
    for (size_t k = 0; k < t.Points.size(); ++k)
        Correct(t.Points[k], -10, 10, kDefaultPoints[k]);
    bool rising = true;
    // Only neighbours that both parse are compared, out-of-range values included: "0","50","3"
    // fails because 3 < 50, while "5","x","3" passes and x becomes its default "1".
    for (size_t k = 1; k < typed.size(); ++k)
        if (typed[k - 1] && typed[k] && *typed[k] < *typed[k - 1])
            rising = false;
    if (rising)
        return false;
    for (size_t k = 0; k < t.Points.size(); ++k)
        t.Points[k] = kDefaultPoints[k];
    return true;
}

TKORaceSetupValues KORaceSetupValuesOf(const TKORaceSetupTexts& t)
{
    TKORaceSetupValues v;
    v.Limited = t.Limited;
    // RaceCount keeps its default of 10 when the number of races is not limited.
    if (t.Limited)
        v.RaceCount = Value(t.Races);
    v.LapsBehind = Value(t.LapsBehind);
    v.EndLaps = Value(t.EndLaps);
    v.EndPoints = Value(t.EndPoints);
    for (size_t k = 0; k < v.Points.size(); ++k)
        v.Points[k] = Value(t.Points[k]);
    return v;
}

} // namespace kv
