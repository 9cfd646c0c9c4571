/*
 * Reads the numbers typed into editor fields as optionals, giving none for blank, unparsable or
 * non-finite text, and formats lengths back for display. Each reader first trims blanks and then
 * hands the text to a parsing helper. Length readers convert from the display unit to millimetres
 * through GMA and then round through Rounded, which refuses values beyond kLargestTyped.
 */
#include "library/TypedNumbers.h"

#include <cmath>
#include <limits>

#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"

namespace kv {

namespace {

// Beyond this a typed value is no length or count the catalogue can hold.
constexpr double kLargestTyped = 1.0e9;

// Only space characters are trimmed, not tabs, so "  12,5 " becomes "12,5". Text made only of
// spaces becomes empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // The length is last minus first plus one. For " 7 ", first and last are both 1, which gives
    // "7".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int32_t> Rounded(double v)
{
    // NaN, infinity and magnitudes above 1e9 are refused before rounding, so the result always
    // fits an int32_t, whose limit is about 2.1e9.
    if (!std::isfinite(v) || std::fabs(v) > kLargestTyped)
        return std::nullopt;
    return RoundHalfEven(v);
}

} // namespace

std::optional<float> TypedNumber(const std::string& text)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    float value = 0;
    int32_t code = 0;
    TextToSingle(t, value, code);
    // TextToSingle reports failure through a nonzero code. A text it accepts can still yield
    // infinity, which is refused here.
    if (code != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> TypedLengthMm(const std::string& text)
{
    const std::optional<float> v = TypedNumber(text);
    if (!v)
        return std::nullopt;
    return LengthMmOf(*v);
}

std::optional<int32_t> LengthMmOf(double value)
{
    // The value is narrowed to float before the unit conversion.
    return Rounded(GMA().SmallLengthFromDisplay(static_cast<float>(value)));
}

std::optional<double> TypedPointNumber(const std::string& text)
{
    const std::optional<double> v = ParseDouble(Trimmed(text));
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int32_t> TypedWholeNumber(const std::string& text)
{
    const std::optional<int64_t> v = ParseInt(Trimmed(text));
    // The range is checked on the 64-bit value before narrowing, so "3000000000" gives none
    // instead of wrapping.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<int32_t> TypedRoundedNumber(const std::string& text)
{
    const std::optional<float> v = TypedNumber(text);
    if (!v)
        return std::nullopt;
    return Rounded(*v);
}

std::string PaddedDecimalText(double value, size_t width, int decimals)
{
    std::string s = FloatToFixedText(value, decimals);
    // The text is only padded, never cut. With width 6, "12.5" becomes "  12.5", while a longer
    // text stays whole.
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

std::string LengthText(int32_t mm)
{
    return PaddedDecimalText(GMA().SmallLengthToDisplay(static_cast<float>(mm)), 4);
}

} // namespace kv
