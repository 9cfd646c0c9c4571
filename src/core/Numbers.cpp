/*
 * Implements the header's rounding, truncation and C-locale number texts. RoundHalfEven narrows
 * RoundHalfEven64 through CheckedInt32. The text routines use std::to_chars and std::from_chars,
 * which ignore the process locale. ParseInt and ParseDouble share ParseWhole, which accepts only a
 * text it reads to the end.
 */
#include "core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kv {

int64_t RoundHalfEven64(double v)
{
    // The bound 9.2e18 lies below the int64 limit, so the cast at the end cannot overflow.
    if (!std::isfinite(v) || v >= 9.2e18 || v <= -9.2e18)
        throw EOverflowError("round");
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; do it by hand to be independent of that.
    double fl = std::floor(v);
    double diff = v - fl;
    double r;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
    // gives -2.
    if (diff > 0.5)
        r = fl + 1.0;
    else if (diff < 0.5)
        r = fl;
    else
        r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
    return static_cast<int64_t>(r);
}

int32_t RoundHalfEven(double v)
{
    return CheckedInt32(RoundHalfEven64(v));
}

int32_t TruncToInt(double v)
{
    // Any value that truncates into int32 passes: -2147483648.9 gives INT_MIN, but 2147483648.0
    // throws.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        throw EOverflowError("trunc");
    return static_cast<int32_t>(v);
}

std::string IntToText(int64_t v)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FloatToFixedText(double v, int decimals)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // If the fixed text does not fit in 64 bytes, an empty string is returned.
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

std::string DoubleToText(double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string_view WithoutBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole text as a number (a leading '+' allowed), or nothing.
template <typename T>
std::optional<T> ParseWhole(std::string_view text)
{
    // from_chars rejects a leading '+', so it is dropped here; a lone "+" becomes empty and fails
    // below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // A partial read such as "12x" leaves ptr short of the end and fails; an out-of-range number
    // fails through ec.
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::optional<int64_t> ParseInt(std::string_view text) { return ParseWhole<int64_t>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

} // namespace kv
