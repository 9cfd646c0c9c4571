/*
 * Checks how TWindowSetups keeps up to eight window arrangements, one per screen size. It checks
 * the default placement of a new arrangement, reuse of a known size, and replacement once the list
 * is full. It also checks which parts of the main window's state are stored and that the lane
 * column count follows the current arrangement. The remaining tests fix the byte layout of a saved
 * list, show that loading refuses a bad count without changing anything, and show that indexes
 * outside 1..Count throw.
 */
#include "shell/WindowSetups.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "support/ByteBuilder.h"
#include "support/StreamBytes.h"

namespace WindowSetupsTest {

using namespace kv;
using kv::test::ByteBuilder;

// Toolbar i is placed at {10i+1, 100+i}. A new arrangement copies these positions, as checked at
// the end of the first test.
TScreenState Screen(int32_t w, int32_t h, std::optional<int32_t> paletteWidth = std::nullopt)
{
    TScreenState s;
    s.Width = w;
    s.Height = h;
    s.PaletteWidth = paletteWidth;
    for (int i = 0; i < kWindowToolbarCount; ++i)
        s.Toolbars[static_cast<size_t>(i)] = {10 * i + 1, 100 + i};
    return s;
}

// Returns the bytes SaveToBuffer writes for the list.
std::vector<uint8_t> Saved(const TWindowSetups& list)
{
    return test::Written([&](TBBuffer& b) { list.SaveToBuffer(b); });
}

TEST(WindowSetups, NewArrangementHasTheDefaultsCentredOnTheScreen)
{
    struct Case {
        int32_t w, h;
        std::optional<int32_t> palette;
        int32_t left, top, partListLeft;
    };
    // The main window is 573 by 432, centred by halving the spare space. For 1024 by 768 that is
    // (1024-573)/2 = 225 and (768-432)/2 = 168. For 1920 the result is 1347/2 = 673. The part list
    // starts at the palette width when one is given, else at 177.
    const Case cases[] = {
        {1024, 768, std::nullopt, 225, 168, 177},
        {1920, 1080, 200, 673, 324, 200},
        {1023, 767, std::nullopt, 225, 167, 177},
        // Narrower than the window: the halving rounds toward zero.
        {400, 300, std::nullopt, -86, -66, 177},
        {572, 431, std::nullopt, 0, 0, 177},
    };
    for (const auto& c : cases) {
        TWindowSetups list;
        EXPECT_EQ(list.SelectForScreen(Screen(c.w, c.h, c.palette)), 1);
        const auto& s = list.CurrentSetup();
        EXPECT_EQ(s.MainLeft, c.left) << c.w;
        EXPECT_EQ(s.MainTop, c.top) << c.h;
        EXPECT_EQ(s.MainWidth, 573);
        EXPECT_EQ(s.MainHeight, 432);
        EXPECT_EQ(s.PartListLeft, c.partListLeft);
        EXPECT_EQ(s.PartListWidth, 502);
        EXPECT_EQ(s.PartListHeight, 432);
        EXPECT_FALSE(s.PaletteVisible);
        EXPECT_FALSE(s.PartListVisible);
        EXPECT_TRUE(s.PartListTitles);
        EXPECT_TRUE(s.PartListCurbs);
        EXPECT_EQ(s.Reserved, (std::array<int32_t, 4>{0, 0, 200, 200}));
        EXPECT_EQ(s.Toolbars, Screen(1, 1).Toolbars);
        EXPECT_EQ(s.LaneSetupNumCols, 4);
    }
}

// Index 1 is the 800x600 arrangement. Selecting that size again returns 1 and keeps its edited
// values.
TEST(WindowSetups, KnownScreenIsChosenWithoutAdding)
{
    TWindowSetups list;
    list.SelectForScreen(Screen(800, 600));
    list.SelectForScreen(Screen(1024, 768));
    list.Item(1).MainLeft = 33;
    EXPECT_EQ(list.SelectForScreen(Screen(800, 600)), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CurrentSetup().MainLeft, 33);
}

// Once eight slots are filled, each further new size overwrites slot 8. Slots 1..7 keep their
// sizes 1000..1006.
TEST(WindowSetups, NinthScreenSizeReplacesSlotEight)
{
    TWindowSetups list;
    for (int i = 0; i < 9; ++i)
        list.SelectForScreen(Screen(1000 + i, 700));
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Current(), 8);
    EXPECT_EQ(list.Item(8).ScreenWidth, 1008);
    EXPECT_EQ(list.Item(7).ScreenWidth, 1006);
    list.SelectForScreen(Screen(2000, 700));
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Item(8).ScreenWidth, 2000);
}

// With no palette or part list state given, only the main window and toolbars are stored. s is a
// reference, so it shows the later store as well.
TEST(WindowSetups, StoringWithTheEditorClosedKeepsPaletteAndPartList)
{
    TWindowSetups list;
    list.SelectForScreen(Screen(1024, 768));
    list.Item(1).PaletteLeft = 7;
    list.Item(1).PartListWidth = 9;
    TMainWindowState st;
    st.Left = 1;
    st.Top = 2;
    st.Width = 3;
    st.Height = 4;
    st.Toolbars[7] = {70, 71};
    list.StoreMainFormLayout(st);
    const auto& s = list.CurrentSetup();
    EXPECT_EQ(s.MainLeft, 1);
    EXPECT_EQ(s.MainHeight, 4);
    EXPECT_EQ(s.Toolbars[7], (TToolbarPos{70, 71}));
    EXPECT_EQ(s.PaletteLeft, 7);
    EXPECT_EQ(s.PartListWidth, 9);

    // Once given, the palette and part list states are copied, including the false curb flag.
    st.Palette = TPaletteState{true, 11, 12};
    st.PartList = TPartListState{true, 21, 22, 23, 24, false, false};
    list.StoreMainFormLayout(st);
    EXPECT_TRUE(s.PaletteVisible);
    EXPECT_EQ(s.PaletteTop, 12);
    EXPECT_EQ(s.PartListLeft, 21);
    EXPECT_EQ(s.PartListHeight, 24);
    EXPECT_FALSE(s.PartListCurbs);
}

// Before any screen is selected, the getter returns 4 and the setter does nothing.
TEST(WindowSetups, LaneSetupColumnsFollowTheCurrentArrangement)
{
    TWindowSetups list;
    EXPECT_EQ(list.GetLaneSetupNumCols(), 4);
    list.SetLaneSetupNumCols(3);  // nothing chosen yet: ignored
    list.SelectForScreen(Screen(1024, 768));
    list.SetLaneSetupNumCols(2);
    EXPECT_EQ(list.GetLaneSetupNumCols(), 2);
    EXPECT_EQ(list.CurrentSetup().LaneSetupNumCols, 2);
}

// Each record is 133 bytes: 2 ints for the screen and 2 visibility bools, 10 ints for positions, 2
// bools, 4 reserved ints, 8 toolbars of 2 ints, and 1 byte for lane columns. The record count
// comes first, as 4 bytes.
TEST(WindowSetups, RecordBytesFollowTheFileLayout)
{
    TWindowSetups list;
    list.SelectForScreen(Screen(1280, 1024));
    TWindowSetup& s = list.Item(1);
    s.PaletteVisible = true;
    s.PartListVisible = false;
    s.MainLeft = -3;
    s.MainTop = 0x01020304;
    s.PaletteLeft = 5;
    s.PaletteTop = 6;
    s.PartListTop = 8;
    s.PartListTitles = false;
    s.PartListCurbs = true;
    s.Reserved = {-1, 2, 3, 4};
    s.LaneSetupNumCols = 3;

    ByteBuilder g;
    g.I(1);  // count
    g.I(1280).I(1024).Bool(true).Bool(false);
    g.I(-3).I(0x01020304).I(573).I(432).I(5).I(6).I(177).I(8).I(502).I(432);
    g.Bool(false).Bool(true);
    g.I(-1).I(2).I(3).I(4);
    for (int i = 0; i < 8; ++i)
        g.I(10 * i + 1).I(100 + i);
    g.B(3);
    const auto bytes = Saved(list);
    EXPECT_EQ(bytes.size(), 4u + 133u);
    EXPECT_EQ(bytes, g.V());
}

TEST(WindowSetups, LoadReadsBackAndKeepsTheCurrentIndex)
{
    TWindowSetups source;
    source.SelectForScreen(Screen(800, 600));
    source.SelectForScreen(Screen(1024, 768));
    source.Item(2).Reserved[0] = 99;
    const auto bytes = Saved(source);

    TWindowSetups target;
    TBBuffer b;
    b.OpenReadMemory(bytes);
    target.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(target.Count(), 2);
    // Loading does not take over the source's current index 2, so the target's index stays 0.
    EXPECT_EQ(target.Current(), 0);
    EXPECT_EQ(target.Item(2), source.Item(2));
    EXPECT_EQ(Saved(target), bytes);
}

// A count of 9, -1 or 1000000 throws EReadError and leaves the existing arrangement in place.
TEST(WindowSetups, CountOutsideZeroToEightIsRefusedUntouched)
{
    for (int32_t n : {9, -1, 1000000}) {
        TWindowSetups list;
        list.SelectForScreen(Screen(800, 600));
        TBBuffer b;
        ByteBuilder bad;
        bad.I(n);
        // Enough zero bytes for nine records, so the count is rejected for its value rather than
        // because the buffer ran short.
        bad.Add(std::vector<uint8_t>(9 * 133, 0));
        b.OpenReadMemory(bad.V());
        EXPECT_THROW(list.LoadFromBuffer(b), EReadError) << n;
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Item(1).ScreenWidth, 800);
    }
}

// With nothing selected, CurrentSetup throws. Item accepts only 1..Count.
TEST(WindowSetups, ItemOutsideTheListIsARangeError)
{
    TWindowSetups list;
    EXPECT_THROW(list.CurrentSetup(), ERangeError);
    list.SelectForScreen(Screen(800, 600));
    EXPECT_THROW(list.Item(2), ERangeError);
    EXPECT_THROW(list.Item(0), ERangeError);
}

} // namespace WindowSetupsTest
