/*
 * Checks the binary section of TMainFunctionDefs. The section holds a count, then one function
 * byte and one int32 colour per entry, then the look: two size bytes, a font name, three flags, a
 * colour and a last byte. The tests cover the default bytes, a full round trip, the font name cut
 * to 25 characters, and the two fixed corner entries that are added when fewer than two entries
 * are stored. They also check that a count outside 0 to 28 is refused with the object left
 * unchanged, plus the name lookup and IsUsed.
 */
#include "shell/MainFunctionDefs.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "support/ByteBuilder.h"
#include "support/StreamBytes.h"

namespace MainFunctionDefsTest {

using namespace kv;
using kv::test::ByteBuilder;

std::vector<uint8_t> Saved(const TMainFunctionDefs& d)
{
    return test::Written([&](TBBuffer& b) { d.SaveToBuffer(b); });
}

void Load(TMainFunctionDefs& d, const std::vector<uint8_t>& bytes)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    d.LoadFromBuffer(b);
    // The AtEnd check makes every load prove that it consumed the whole section.
    EXPECT_TRUE(b.AtEnd());
}

// A section with the given entries and the default look.
ByteBuilder Section(const std::vector<std::pair<uint8_t, int32_t>>& entries, int32_t count)
{
    ByteBuilder g;
    g.I(count);
    for (const auto& [f, c] : entries)
        g.B(f).I(c);
    g.B(25).B(12).S("MS Sans Serif").Bool(true).Bool(false).Bool(false).I(32768).B(24);
    return g;
}

TEST(MainFunctionDefs, DefaultSectionBytes)
{
    std::vector<std::pair<uint8_t, int32_t>> entries;
    // The last two defaults, 1 and 2, are the fixed corner entries; every default entry has the
    // colour 0x808080.
    for (uint8_t f : {5, 6, 3, 8, 3, 21, 23, 25, 1, 2})
        entries.emplace_back(f, 0x808080);
    EXPECT_EQ(Saved(TMainFunctionDefs()), Section(entries, 10).V());
}

TEST(MainFunctionDefs, RoundTripKeepsEveryField)
{
    TMainFunctionDefs d;
    ByteBuilder g;
    g.I(3).B(27).I(0x123456).B(99).I(-1).B(2).I(7);
    // The stored single byte E4 comes back as a two-byte UTF-8 sequence, and saving turns it back
    // into one byte, because Saved must equal the input.
    g.B(0).B(255).S("Ab\xE4").Bool(false).Bool(true).Bool(true).I(-2).B(0);
    Load(d, g.V());
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.FunctionOf(2), 99);
    EXPECT_EQ(d.ColorOf(2), -1);
    EXPECT_EQ(d.FontName, "Ab\xC3\xA4");
    EXPECT_EQ(d.HighlightColor, -2);
    EXPECT_EQ(Saved(d), g.V());
}

TEST(MainFunctionDefs, FontNameIsCutTo25Characters)
{
    TMainFunctionDefs d;
    ByteBuilder longName;
    // The count of 2 covers both entries, and only the first 25 of the 30-character name are kept.
    longName.I(2).B(1).I(0).B(2).I(0).B(25).B(12).S(std::string(30, 'x'));
    longName.Bool(true).Bool(false).Bool(false).I(32768).B(24);
    Load(d, longName.V());
    EXPECT_EQ(d.FontName, std::string(25, 'x'));
}

TEST(MainFunctionDefs, FewerThanTwoEntriesGetTheFixedCornerEntries)
{
    struct Case {
        std::vector<std::pair<uint8_t, int32_t>> stored;
        std::vector<uint8_t> functions;
    };
    // Worked: no stored entries gives {1, 2}; one stored entry 8 gives {8, 1, 2}. The appended
    // corner entry takes the default colour.
    const Case cases[] = {
        {{}, {1, 2}},
        {{{8, 5}}, {8, 1, 2}},
    };
    for (const auto& c : cases) {
        TMainFunctionDefs d;
        Load(d, Section(c.stored, static_cast<int32_t>(c.stored.size())).V());
        ASSERT_EQ(d.Count(), static_cast<int32_t>(c.functions.size()));
        for (int32_t i = 1; i <= d.Count(); ++i)
            EXPECT_EQ(d.FunctionOf(i), c.functions[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(d.ColorOf(d.Count()), 0x808080);
    }
}

TEST(MainFunctionDefs, CountOutsideZeroTo28IsRefusedUntouched)
{
    for (int32_t n : {29, -1, 0x7FFFFFFF}) {
        TMainFunctionDefs d;
        d.ButtonSize = 77;
        ByteBuilder g;
        g.I(n);
        // The count plus 396 zero bytes make enough data, so the throw can only come from the
        // count check, not from a short read.
        g.Add(std::vector<uint8_t>(396, 0));  // 400 bytes in all
        TBBuffer b;
        b.OpenReadMemory(g.V());
        EXPECT_THROW(d.LoadFromBuffer(b), EReadError) << n;
        EXPECT_EQ(d.ButtonSize, 77);
        // The object still has its 10 default entries and the button size set above, so nothing
        // was assigned before the throw.
        EXPECT_EQ(d.Count(), 10);
    }
}

TEST(MainFunctionDefs, UnknownFunctionNumbersHaveNoName)
{
    TMainFunctionDefs d;
    // 0, 28 and 255 lie outside the known numbers, of which 27 is the highest.
    EXPECT_EQ(d.NameOfFunction(0), "");
    EXPECT_EQ(d.NameOfFunction(28), "");
    EXPECT_EQ(d.NameOfFunction(255), "");
    EXPECT_EQ(d.NameOfFunction(1), "Language / Sprache");
    EXPECT_EQ(d.NameOfFunction(3), "----------------");
    EXPECT_FALSE(TMainFunctionDefs::IsKnownFunction(28));
    EXPECT_TRUE(TMainFunctionDefs::IsKnownFunction(27));
}

TEST(MainFunctionDefs, UsedLooksOnlyAtTheEditableEntries)
{
    TMainFunctionDefs d;
    EXPECT_TRUE(d.IsUsed(5));
    EXPECT_TRUE(d.IsUsed(25));
    // IsUsed skips the fixed corner entries 1 and 2 even though they are in the table.
    EXPECT_FALSE(d.IsUsed(1));  // a fixed corner entry
    EXPECT_FALSE(d.IsUsed(2));
    EXPECT_FALSE(d.IsUsed(4));
    // The defaults have 10 entries, so position 11 is out of range.
    EXPECT_THROW(d.FunctionOf(11), ERangeError);
}

} // namespace MainFunctionDefsTest
