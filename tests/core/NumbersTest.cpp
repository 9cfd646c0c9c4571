/*
 * Tests for the Numbers helpers: half-even rounding into int32, checked int32 arithmetic that
 * throws EOverflowError instead of wrapping, and text conversion that keeps '.' as the decimal
 * point under any process locale.
 */
#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace NumbersTest {

using namespace kv;

TEST(Numbers, RoundsHalfToEven)
{
    const std::pair<double, int32_t> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e9, 1000000000},
    };
    for (auto [v, r] : cases)
        EXPECT_EQ(RoundHalfEven(v), r) << v;
    // Values that do not fit in int32, and NaN, both throw instead of producing an arbitrary
    // integer.
    EXPECT_THROW(RoundHalfEven(3e9), EOverflowError);
    EXPECT_THROW(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), EOverflowError);
}

TEST(Numbers, CheckedArithmetic)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(CheckedAdd(2, 3), 5);
    EXPECT_THROW(CheckedAdd(max, 1), EOverflowError);
    EXPECT_THROW(CheckedSub(min, 1), EOverflowError);
    EXPECT_THROW(CheckedMul(1 << 16, 1 << 16), EOverflowError);
    // Division truncates toward zero, so -7 / 2 is -3. min / -1 would be 2^31 and throws.
    EXPECT_EQ(CheckedDiv(-7, 2), -3);
    EXPECT_THROW(CheckedDiv(1, 0), EOverflowError);
    EXPECT_THROW(CheckedDiv(min, -1), EOverflowError);
    EXPECT_EQ(TruncToInt(-2.9), -2);
}

TEST(Numbers, TextIgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");   // may be absent; the test holds either way
    EXPECT_EQ(FloatToFixedText(12.345, 2), "12.35");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    // Under de_DE a comma would be the locale's decimal point, so rejecting "1,5" shows that the
    // parser ignores the locale.
    EXPECT_FALSE(ParseDouble("1,5").has_value());
    EXPECT_FALSE(ParseDouble("").has_value());
    EXPECT_FALSE(ParseInt("12a").has_value());
    EXPECT_EQ(ParseInt("+42"), 42);
    EXPECT_EQ(IntToText(-17), "-17");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace NumbersTest
