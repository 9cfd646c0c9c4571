#include "core/Win1252.h"

#include <gtest/gtest.h>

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
