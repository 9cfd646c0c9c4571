#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/Errors.h"

namespace kv {

// Overflow-checked 32-bit arithmetic: the result or EOverflowError.
inline int32_t CheckedAdd(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EOverflowError();
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EOverflowError();
    return r;
}

inline int32_t CheckedMul(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EOverflowError();
    return r;
}

// Truncating division; dividing by zero or INT_MIN / -1 is an overflow.
inline int32_t CheckedDiv(int32_t a, int32_t b)
{
    if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1))
        throw EOverflowError("division");
    return a / b;
}

// Narrows a 64-bit value to int32 or throws EOverflowError.
inline int32_t CheckedInt32(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EOverflowError();
    return static_cast<int32_t>(v);
}

// Round to nearest, exact halves to the even neighbour. Throws EOverflowError
// when the result does not fit int32 (or the value is not finite).
int32_t RoundHalfEven(double v);
int64_t RoundHalfEven64(double v);

// Truncation toward zero with the same overflow check.
int32_t TruncToInt(double v);

// Numbers as text in the C locale, independent of the process locale.
std::string IntToText(int64_t v);
// Fixed notation with the given decimals ("12.35").
std::string FloatToFixedText(double v, int decimals);
// Shortest text that reads back as the same double.
std::string DoubleToText(double v);

// A typed text without the white space around it.
std::string_view WithoutBlanks(std::string_view text);

// Parses a whole string in the C locale; nullopt on anything else.
std::optional<int64_t> ParseInt(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Puts a typed number into `setting` when it lies within min..max and
// returns true; a number outside leaves `setting` as it was and returns
// false. Nothing typed stores nothing and passes.
template <typename T>
bool StoreTypedInRange(const std::optional<int64_t>& typed, int64_t min, int64_t max, T& setting)
{
    if (!typed)
        return true;
    if (*typed < min || *typed > max)
        return false;
    setting = static_cast<T>(*typed);
    return true;
}

} // namespace kv
