/*
 * Checks how TMainFunctionDefs writes and reads its binary section: the exact default bytes, a
 * load-then-save round trip, the font-name cut, the corner entries added to short lists, refusal
 * of a bad count, function names and IsUsed. Section builds a stream from a count, function/color
 * pairs and the default trailing fields, so each test varies only what it is about.
 */
#include "app/MainFunctionDefs.h"

#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "support/StreamBytes.h"

using namespace kv;
using kv::test::ByteBuilder;

namespace {

std::vector<uint8_t> Saved(const TMainFunctionDefs& d)
{
    return test::Written([&](TBBuffer& b) { d.SaveToBuffer(b); });
}

void Load(TMainFunctionDefs& d, const std::vector<uint8_t>& bytes)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    d.LoadFromBuffer(b);
    // The loader must consume the section exactly; stopping early or reading past the data fails
    // here as well.
    EXPECT_TRUE(b.AtEnd());
}

// A section with the given entries and the default look.
ByteBuilder Section(const std::vector<std::pair<uint8_t, int32_t>>& entries, int32_t count)
{
    ByteBuilder g;
    g.Int(count);
    for (const auto& [f, c] : entries)
        g.Byte(f).Int(c);
    g.Byte(25).Byte(12).Str("MS Sans Serif").Bool(true).Bool(false).Bool(false).Int(32768).Byte(24);
    return g;
}

} // namespace

TEST(MainFunctionDefs, DefaultSectionBytes)
{
    // The defaults are ten entries, all colored 0x808080; function 3 appears twice, and the last
    // two, 1 and 2, are the fixed corner entries.
    std::vector<std::pair<uint8_t, int32_t>> entries;
    for (uint8_t f : {5, 6, 3, 8, 3, 21, 23, 25, 1, 2})
        entries.emplace_back(f, 0x808080);
    EXPECT_EQ(Saved(TMainFunctionDefs()), Section(entries, 10).bytes);
}

TEST(MainFunctionDefs, RoundTripKeepsEveryField)
{
    TMainFunctionDefs d;
    ByteBuilder g;
    g.Int(3).Byte(27).Int(0x123456).Byte(99).Int(-1).Byte(2).Int(7);
    // The font name bytes are not kept unchanged in FontName, yet saving must still reproduce the
    // input exactly.
    g.Byte(0).Byte(255).Str("Ab\xE4").Bool(false).Bool(true).Bool(true).Int(-2).Byte(0);
    Load(d, g.bytes);
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.FunctionOf(2), 99);
    EXPECT_EQ(d.ColorOf(2), -1);
    EXPECT_EQ(d.FontName, "Ab\xC3\xA4");
    EXPECT_EQ(d.HighlightColor, -2);
    EXPECT_EQ(Saved(d), g.bytes);
}

TEST(MainFunctionDefs, FontNameIsCutTo25Characters)
{
    TMainFunctionDefs d;
    ByteBuilder longName;
    longName.Int(2).Byte(1).Int(0).Byte(2).Int(0).Byte(25).Byte(12).Str(std::string(30, 'x'));
    longName.Bool(true).Bool(false).Bool(false).Int(32768).Byte(24);
    Load(d, longName.bytes);
    EXPECT_EQ(d.FontName, std::string(25, 'x'));
}

TEST(MainFunctionDefs, FewerThanTwoEntriesGetTheFixedCornerEntries)
{
    struct Case {
        std::vector<std::pair<uint8_t, int32_t>> stored;
        std::vector<uint8_t> functions;
    };
    // No stored entry gives {1, 2}; one entry (function 8, color 5) gives {8, 1, 2}, so Count
    // rises by two and the added entries get 0x808080.
    const Case cases[] = {
        {{}, {1, 2}},
        {{{8, 5}}, {8, 1, 2}},
    };
    for (const auto& c : cases) {
        TMainFunctionDefs d;
        Load(d, Section(c.stored, static_cast<int32_t>(c.stored.size())).bytes);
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
        g.Int(n);
        // With 400 bytes of padding there is enough data, so the refusal must come from the count
        // check and not from reading past the end.
        g.bytes.resize(400, 0);
        TBBuffer b;
        b.OpenReadMemory(g.bytes);
        EXPECT_THROW(d.LoadFromBuffer(b), EReadError) << n;
        // A refused load leaves the object as it was: ButtonSize stays 77 and the ten defaults
        // remain.
        EXPECT_EQ(d.ButtonSize, 77);
        EXPECT_EQ(d.Count(), 10);
    }
}

TEST(MainFunctionDefs, UnknownFunctionNumbersHaveNoName)
{
    TMainFunctionDefs d;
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
    EXPECT_FALSE(d.IsUsed(1));  // a fixed corner entry
    EXPECT_FALSE(d.IsUsed(2));
    EXPECT_FALSE(d.IsUsed(4));
    // Entries are numbered from 1 to Count, so with ten defaults index 11 is out of range.
    EXPECT_THROW(d.FunctionOf(11), ERangeError);
}
