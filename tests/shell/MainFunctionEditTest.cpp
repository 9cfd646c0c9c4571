/*
 * Checks the editing calls of TMainFunctionDefs without the dialog. InsertBeforeFixed adds entries
 * before the two fixed corner entries until kMaxMainFunctionEntries is reached. Remove, exchange
 * and colour accept only editable positions and throw ERangeError otherwise. MainFunctionSizeOf
 * turns text into a size from 0 to 255. SetLook keeps the current size when the size text is not
 * valid.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Errors.h"
#include "shell/MainFunctionDefs.h"

namespace kv::test {
namespace MainFunctionEditTest {

std::vector<uint8_t> Functions(const TMainFunctionDefs& d)
{
    std::vector<uint8_t> f;
    for (int32_t i = 1; i <= d.Count(); ++i)
        f.push_back(d.FunctionOf(i));
    return f;
}

TEST(MainFunctionEdit, InsertGoesBeforeTheTwoFixedEntriesUntilFull)
{
    TMainFunctionDefs d;
    // On success the new entry becomes position 9 with the colour that was passed in.
    ASSERT_TRUE(d.InsertBeforeFixed(12, 0x0000FF));
    EXPECT_EQ(Functions(d), (std::vector<uint8_t>{5, 6, 3, 8, 3, 21, 23, 25, 12, 1, 2}));
    EXPECT_EQ(d.ColorOf(9), 0x0000FF);
    EXPECT_EQ(d.ColorOf(10), kMainFunctionDefaultColor);
    while (d.Count() < kMaxMainFunctionEntries)
        ASSERT_TRUE(d.InsertBeforeFixed(kMainFunctionSeparator, 0));
    // Once the table is full, the insert returns false and leaves the count and the trailing
    // corner entries as they were.
    EXPECT_FALSE(d.InsertBeforeFixed(4, 0));
    EXPECT_EQ(d.Count(), kMaxMainFunctionEntries);
    EXPECT_EQ(d.FunctionOf(27), 1);
    EXPECT_EQ(d.FunctionOf(28), 2);
}

TEST(MainFunctionEdit, RemoveExchangeAndColourTouchOnlyEditableEntries)
{
    TMainFunctionDefs d;
    d.ExchangeEntries(1, 2);
    d.RemoveEntry(3);
    d.SetColorOf(1, 0x00FF00);
    // Worked: the exchange gives 6,5,3,8,...; removing position 3 drops the first separator.
    EXPECT_EQ(Functions(d), (std::vector<uint8_t>{6, 5, 8, 3, 21, 23, 25, 1, 2}));
    EXPECT_EQ(d.ColorOf(1), 0x00FF00);
    // The fixed entries and positions outside the table are refused unchanged.
    EXPECT_THROW(d.RemoveEntry(8), ERangeError);
    EXPECT_THROW(d.RemoveEntry(0), ERangeError);
    // Position 7 is editable, but 8 is not, so the whole exchange is refused.
    EXPECT_THROW(d.ExchangeEntries(7, 8), ERangeError);
    EXPECT_THROW(d.SetColorOf(9, 0), ERangeError);
    EXPECT_EQ(Functions(d), (std::vector<uint8_t>{6, 5, 8, 3, 21, 23, 25, 1, 2}));
}

struct TSizeTextCase {
    const char* text;
    std::optional<uint8_t> size;
};

TEST(MainFunctionEdit, ASizeIsAWholeNumberFrom0To255)
{
    // Leading and trailing whitespace and "-0" are accepted; a plus sign, inner spaces, units,
    // decimals, values above 255 and overflowing numbers are refused.
    const TSizeTextCase cases[] = {
        {"0", 0},           {"40", 40},          {" 255 ", 255},      {"\t7\n", 7},        {"-0", 0},
        {"256", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
        {"4 0", std::nullopt}, {"+5", std::nullopt}, {"12px", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const TSizeTextCase& c : cases)
        EXPECT_EQ(MainFunctionSizeOf(c.text), c.size) << '"' << c.text << '"';
}

TEST(MainFunctionEdit, SetLookKeepsASizeThatIsNoNumber)
{
    TMainFunctionDefs d;
    TMainFunctionLook look;
    look.FontName = "Arial";
    look.ButtonSizeText = "40";
    // 300 is outside 0 to 255, so SetLook keeps the default font size while it still takes the
    // button size of 40.
    look.FontSizeText = "300";
    look.Italic = true;
    look.HighlightColor = 0x123456;
    d.SetLook(look);
    EXPECT_EQ(d.FontName, "Arial");
    EXPECT_EQ(d.ButtonSize, 40);
    EXPECT_EQ(d.FontSize, kMainFunctionDefaultFontSize);
    EXPECT_FALSE(d.HighlightBold);
    EXPECT_TRUE(d.HighlightItalic);
    EXPECT_FALSE(d.HighlightUnderline);
    EXPECT_EQ(d.HighlightColor, 0x123456);
    EXPECT_EQ(d.RowSpacing, kMainFunctionDefaultRowSpacing);
}

} // namespace MainFunctionEditTest
} // namespace kv::test
