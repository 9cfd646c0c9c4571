#include "core/Win1252.h"

#include <gtest/gtest.h>

namespace Win1252Test {

using namespace kv;

TEST(Win1252, ConvertsBothWays)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},
        {"\xC2\xB4", "\xB4"},
        {"\xC2\xA7", "\xA7"},
        {"\xE2\x82\xAC", "\x80"},
        {"\xE2\x80\x9E", "\x84"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToWin1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(FromWin1252(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Win1252, UnrepresentableBecomesQuestionMark)
{
    EXPECT_EQ(ToWin1252("a\xE4\xB8\xAD" "b"), "a?b");   // CJK
    EXPECT_EQ(ToWin1252("\xFF"), "?");                  // malformed UTF-8
    EXPECT_EQ(LimitToWin1252("x\xE4\xB8\xAD\xC3\xA4"), "x?\xC3\xA4");
}

TEST(Win1252, OverlongFormsSurrogatesAndOutOfRangeAreInvalid)
{
    // Each byte of an invalid sequence becomes "?", so nothing turns into
    // a character other than the one shown.
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"over\xC0\xAF", "over??"},            // overlong "/"
        {"\xC1\xBF", "??"},                    // overlong DEL
        {"\xE0\x80\xAF", "???"},               // overlong "/" in three bytes
        {"\xE0\x9F\xBF", "???"},               // overlong U+07FF
        {"\xF0\x80\x80\xAF", "????"},          // overlong "/" in four bytes
        {"\xED\xA0\x80", "???"},               // surrogate U+D800
        {"\xED\xBF\xBF", "???"},               // surrogate U+DFFF
        {"\xF4\x90\x80\x80", "????"},          // beyond U+10FFFF
        {"a\xC2\xB4" "b", "a\xB4" "b"},         // the shortest forms stay valid
        {"\xED\x9F\xBF", "?"},                 // U+D7FF: valid, not in the code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToWin1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Win1252Length(c.utf8), std::string(c.cp1252).size()) << c.utf8;
    }
    EXPECT_EQ(LimitToWin1252("over\xC0\xAF"), "over??");
}

TEST(Win1252, ControlCharactersAreFoundAndRemoved)
{
    struct Case {
        std::string text;
        bool has;
        std::string without;
    };
    const Case cases[] = {
        {"Bahn 1", false, "Bahn 1"},
        {"Bahn\t1", true, "Bahn1"},
        {"Bahn\r\n", true, "Bahn"},
        {std::string("a\0b", 3), true, "ab"},
        {"\x01x\x7F", true, "x"},
        {FromWin1252("\x81\x9D") + "y", true, "y"},         // C1 controls from stored bytes
        {"\xC3\xA4\xE2\x82\xAC", false, "\xC3\xA4\xE2\x82\xAC"},  // "ä€" are no controls
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasControlCharacters(c.text), c.has) << c.text;
        EXPECT_EQ(RemoveControlCharacters(c.text), c.without) << c.text;
    }
}

TEST(Win1252, EveryByteRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(ToWin1252(FromWin1252(all)), all);
}

TEST(Win1252, CutAndLengthCountCharacters)
{
    EXPECT_EQ(Win1252Length("\xC3\xA4\xC3\xA4x"), 3u);
    EXPECT_EQ(CutToCapacity("\xC3\xA4\xC3\xA4x", 2), "\xC3\xA4\xC3\xA4");
    EXPECT_EQ(CutToCapacity("ab", 5), "ab");
}

TEST(Win1252, OrdersByCodePageBytes)
{
    EXPECT_LT(CompareWin1252("Z", "a"), 0);
    EXPECT_LT(CompareWin1252("z", "\xC3\xA4"), 0);            // 'z' 0x7A < 'ä' 0xE4
    EXPECT_LT(CompareWin1252("\xE2\x82\xAC", "\xC3\xA4"), 0);  // '€' 0x80 < 'ä' 0xE4, unlike UTF-8 order
    EXPECT_LT(CompareWin1252("ab", "abc"), 0);
    EXPECT_EQ(CompareWin1252("same", "same"), 0);
}

TEST(Win1252, FitsOnlyWhatTheCodePageHolds)
{
    struct Case {
        std::string text;
        bool fits;
    };
    const Case cases[] = {
        {"Bahn/2:*?<>|\"\\", true},
        {"\xC3\xA4\xE2\x82\xAC\xC2\xB4", true},              // "ä€´"
        {FromWin1252("\x81\x8D\x8F\x90\x9D"), true},          // the unassigned bytes as read
        {"Bahn\t1", true},                                     // controls are another check's
        {"Bahn \xCE\xA9", false},                              // Greek Omega
        {"\xE4\xB8\xAD", false},                               // CJK
        {"a?\xF0\x9F\x98\x80", false},                         // emoji beside a real "?"
        {"\xFF", false},                                       // malformed UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsWin1252(c.text), c.fits) << c.text;
}

} // namespace Win1252Test
