/*
 * Covers four things: the lane setup selections (one text per master data kind for each of eight
 * lanes), their data-file section, the check on how many lanes must be ticked for OK, and the grid
 * that arranges lane blocks in the setup window. Section tests go through a TDatSections registry.
 * The fixture resets the timing lists and registers the timing sections. Load then picks the
 * loader for a form, runs it to get a commit, checks that every byte was read, and only then runs
 * the commit. Grid tests build a TLaneSetupGridInput with GridInput and check what
 * ArrangeLaneSetupGrid returns.
 */
#include "timing/LaneSetupGrid.h"
#include "timing/LaneSetupSelections.h"
#include "timing/SessionSetup.h"
#include "timing/TimingLists.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/Errors.h"
#include "support/ByteBuilder.h"

namespace kv::test {
namespace LaneSetupTest {

// The order of kinds within one lane. Label's kind index is the position in this array, so Fill
// and SectionBytes agree on which text belongs to which kind.
constexpr TMasterDataKind kKinds[] = {TMasterDataKind::Driver,     TMasterDataKind::Car,     TMasterDataKind::Magnet,
                                      TMasterDataKind::Weight,     TMasterDataKind::Voltage, TMasterDataKind::Tyre,
                                      TMasterDataKind::Controller, TMasterDataKind::Gear};

// "L<lane>K<kind>" for every lane and kind, with a prefix.
std::string Label(const std::string& prefix, int lane, int kind)
{
    // For example, prefix "old", lane 5 and kind 2 give "oldL5K2". Every lane and kind gets a
    // different text, so any misplaced string breaks an equality check.
    return prefix + "L" + std::to_string(lane) + "K" + std::to_string(kind);
}

ByteBuilder SectionBytes(const std::string& prefix, int lanes)
{
    // Writes lanes x 8 strings, lane by lane and kind by kind: 8 lanes give the 64 strings of the
    // current form, and 4 lanes give the 32 strings of the four-lane form.
    ByteBuilder b;
    for (int lane = 1; lane <= lanes; ++lane)
        for (int kind = 0; kind < 8; ++kind)
            b.S(Label(prefix, lane, kind));
    return b;
}

void Fill(TLaneSetupSelections& s, const std::string& prefix)
{
    for (int lane = 1; lane <= 8; ++lane)
        for (int kind = 0; kind < 8; ++kind)
            s.SetText(kKinds[kind], lane, Label(prefix, lane, kind));
}

class LaneSetupSection : public ::testing::Test {
protected:
    LaneSetupSection()
    {
        // Clears the global selections and lists so each test starts from the same state.
        ResetTimingLists();
        RegisterTimingSections(sections);
    }

    // Runs the section's loader of `form` on the bytes; commits when it read them whole.
    void Load(TDatForm form, const std::vector<uint8_t>& bytes, TDatVersion version)
    {
        // An ASSERT failure here leaves only Load, not the calling test.
        const TDatLoad* load = sections.Section(TDatSlot::LaneSetupSelections).LoaderFor(form);
        ASSERT_NE(load, nullptr);
        TBBuffer b;
        b.OpenReadMemory(bytes);
        TDatLoadContext ctx(version);
        // The loader only reads and returns a commit. The selections change when commit() runs,
        // which is what keeps a failed read from touching them.
        TDatCommit commit = (*load)(b, ctx);
        EXPECT_TRUE(b.AtEnd());
        commit();
    }

    TDatSections sections;
};

TEST_F(LaneSetupSection, IsRegisteredWithBothForms)
{
    const TDatSection& s = sections.Section(TDatSlot::LaneSetupSelections);
    EXPECT_FALSE(s.Placeholder);
    EXPECT_NE(s.LoaderFor(TDatForm::Current), nullptr);
    EXPECT_NE(s.LoaderFor(TDatForm::Lanes4), nullptr);
    // The two versions next to each other are where the section changes from the four-lane form to
    // the current form.
    EXPECT_EQ(DatSectionForm(TDatSlot::LaneSetupSelections, TDatVersion::V010021), TDatForm::Lanes4);
    EXPECT_EQ(DatSectionForm(TDatSlot::LaneSetupSelections, TDatVersion::V010022), TDatForm::Current);
}

TEST_F(LaneSetupSection, SavesSixtyFourStringsLaneByLaneInKindOrder)
{
    Fill(LaneSetupSelections(), "");
    TBBuffer b;
    b.OpenWriteMemory();
    sections.Section(TDatSlot::LaneSetupSelections).Save(b);
    b.CloseWrite();
    EXPECT_EQ(b.TakeBytes(), SectionBytes("", 8).V());
}

TEST_F(LaneSetupSection, ReadsTheCurrentFormWhole)
{
    Fill(LaneSetupSelections(), "old");
    // All 64 "old" texts must be replaced by the plain labels.
    Load(TDatForm::Current, SectionBytes("", 8).V(), TDatVersion::V010023);
    TLaneSetupSelections expected;
    Fill(expected, "");
    EXPECT_EQ(LaneSetupSelections(), expected);
}

TEST_F(LaneSetupSection, TheFourLaneFormLeavesLanesFiveToEightAsTheyWere)
{
    Fill(LaneSetupSelections(), "old");
    // The four-lane bytes carry lanes 1 to 4 only. Lanes 5 to 8 must keep their "old" prefix.
    Load(TDatForm::Lanes4, SectionBytes("", 4).V(), TDatVersion::V010015);
    for (int lane = 1; lane <= 8; ++lane)
        for (int kind = 0; kind < 8; ++kind)
            EXPECT_EQ(LaneSetupSelections().Text(kKinds[kind], lane), Label(lane <= 4 ? "" : "old", lane, kind));
}

TEST_F(LaneSetupSection, WindowsTextIsReadAsUtf8AndWrittenBack)
{
    ByteBuilder bytes = SectionBytes("", 8);
    std::vector<uint8_t> v = bytes.V();
    // The first string becomes "J\xfcrg" (Jürg in Windows-1252).
    ByteBuilder first;
    first.S("J\xfcrg");
    // Removes the first encoded string: one length byte plus the label's characters. The
    // Windows-1252 string is then put in its place.
    v.erase(v.begin(), v.begin() + 1 + static_cast<long>(Label("", 1, 0).size()));
    v.insert(v.begin(), first.V().begin(), first.V().end());
    Load(TDatForm::Current, v, TDatVersion::V010023);
    // The loader turns the Windows-1252 byte into the two-byte UTF-8 form of the same letter.
    EXPECT_EQ(LaneSetupSelections().Text(TMasterDataKind::Driver, 1), "J\xc3\xbcrg");
    TBBuffer b;
    b.OpenWriteMemory();
    LaneSetupSelections().SaveToBuffer(b);
    b.CloseWrite();
    // Saving turns the text back into Windows-1252, so the bytes written equal the bytes read.
    EXPECT_EQ(b.TakeBytes(), v);
}

TEST_F(LaneSetupSection, ADamagedSectionLeavesTheSelectionsAsTheyWere)
{
    Fill(LaneSetupSelections(), "old");
    const TLaneSetupSelections before = LaneSetupSelections();
    const TDatLoad* load = sections.Section(TDatSlot::LaneSetupSelections).LoaderFor(TDatForm::Current);
    TBBuffer b;
    // With 3 bytes cut off, the loader throws before it returns a commit, so nothing is applied.
    b.OpenReadMemory(SectionBytes("", 8).Truncated(3));
    TDatLoadContext ctx(TDatVersion::V010023);
    EXPECT_THROW((*load)(b, ctx), EKorvaneError);
    EXPECT_EQ(LaneSetupSelections(), before);
}

// --- Grid ------------------------------------------------------------------

TLaneSetupGridInput GridInput(int width, int height, int columns, int lanes)
{
    TLaneSetupGridInput in;
    in.ClientWidth = width;
    in.ClientHeight = height;
    in.ChosenColumns = columns;
    in.LaneCount = lanes;
    // Every kind is shown, so block heights include all eight kinds unless a test hides some.
    in.KindShown.fill(true);
    return in;
}

TEST(LaneSetupLanes, AKnockOutRaceNeedsTwoLanesTheEquipmentSetUpNoneTheOthersOne)
{
    struct Case {
        TLaneSetupMode mode;
        int fewest;  // the fewest lanes checked that allow OK
    };
    // A knock-out race needs at least two lanes ticked. Club race equipment accepts any count,
    // zero included, and the other modes need one.
    const Case cases[] = {
        {TLaneSetupMode::Practice, 1},      {TLaneSetupMode::SimpleRace, 1},
        {TLaneSetupMode::KnockOutRace, 2},  {TLaneSetupMode::ClubRaceHeat, 1},
        {TLaneSetupMode::ClubRaceSetup, 1}, {TLaneSetupMode::ClubRaceEquipment, 0},
    };
    for (const Case& c : cases)
        for (int checked = 0; checked <= kSessionLaneCount; ++checked)
            EXPECT_EQ(EnoughLanesChecked(c.mode, checked), checked >= c.fewest)
                << static_cast<int>(c.mode) << " with " << checked;
}

TEST(LaneSetupGrid, ColumnCounts)
{
    struct Case {
        int width, chosen, lanes;
        int columns, used;
    };
    // For 500 wide and 8 chosen: 500 / 8, 500 / 7 and 500 / 6 are all below 100, but 500 / 5 = 100
    // is not, so 5 columns. At 499, 499 / 5 is 99, so 4. At 150 the count stops at 2 although 75
    // is still below 100. The column width is (width - 8) / used, for example 1592 / 6 = 265.
    const Case cases[] = {
        {1600, 8, 6, 8, 6},   // capped by the lanes, the chosen count kept
        {1600, 8, 0, 8, 8},   // no lane count: eight lanes
        {500, 8, 8, 5, 5},    // lowered while width / count < 100
        {499, 8, 8, 4, 4},
        {150, 4, 8, 2, 2},    // never below two
        {500, 8, 3, 5, 3},    // lowered on the chosen count, then capped
    };
    for (const Case& c : cases) {
        const TLaneSetupGrid g = ArrangeLaneSetupGrid(GridInput(c.width, 2000, c.chosen, c.lanes));
        EXPECT_EQ(g.Columns, c.columns) << c.width << " " << c.chosen;
        EXPECT_EQ(g.UsedColumns, c.used) << c.width << " " << c.chosen;
        EXPECT_EQ(g.ColumnWidth, (c.width - 8) / c.used);
    }
}

TEST(LaneSetupGrid, FourLanesInTwoColumnsScrollByRowWhenOnlyOneFits)
{
    // Four lanes in two columns need two rows, but at a height of 400 only one fits. Only Down is
    // enabled, and lanes 5 to 8 are not placed.
    TLaneSetupGridInput in = GridInput(800, 400, 2, 4);
    TLaneSetupGrid g = ArrangeLaneSetupGrid(in);
    ASSERT_EQ(g.RowsNeeded, 2);
    ASSERT_EQ(g.VisibleRows, 1);
    EXPECT_FALSE(g.UpEnabled);
    EXPECT_TRUE(g.DownEnabled);
    EXPECT_TRUE(g.Lanes[0].Shown && g.Lanes[1].Shown);
    EXPECT_FALSE(g.Lanes[2].Shown || g.Lanes[3].Shown);
    EXPECT_FALSE(g.Lanes[4].Placed);

    // Row numbers are 1-based. Showing row 2 first puts lanes 3 and 4 at the top margin and leaves
    // only Up enabled.
    in.FirstVisibleRow = 2;
    g = ArrangeLaneSetupGrid(in);
    EXPECT_TRUE(g.UpEnabled);
    EXPECT_FALSE(g.DownEnabled);
    EXPECT_FALSE(g.Lanes[0].Shown);
    EXPECT_TRUE(g.Lanes[2].Shown && g.Lanes[3].Shown);
    EXPECT_EQ(g.Lanes[2].Block.Top, g.Margin);
}

TEST(LaneSetupGrid, BlocksFitTheWorkAreaWithoutOverlap)
{
    for (int height : {500, 700, 1000, 1400})
        for (int columns : {2, 3, 4, 8}) {
            const TLaneSetupGridInput in = GridInput(1200, height, columns, 8);
            const TLaneSetupGrid g = ArrangeLaneSetupGrid(in);
            // A block must end 4 px above the OK button. The check is skipped only when one row is
            // visible and a single block is taller than that space.
            const int bottom = height - in.OKButtonHeight - 4;
            for (size_t a = 0; a < 8; ++a) {
                const TLaneBlockPlace& p = g.Lanes[a];
                if (!p.Shown)
                    continue;
                if (g.VisibleRows > 1 || g.BlockHeight <= bottom) {
                    EXPECT_LE(p.Block.Bottom(), bottom) << height << " " << columns;
                }
                EXPECT_LE(p.Block.Left + p.Block.Width, 1200);
                EXPECT_EQ(p.EditButton.Right(), p.Block.Left + p.Block.Width - 8);
                for (size_t b = a + 1; b < 8; ++b) {
                    const TLaneBlockPlace& q = g.Lanes[b];
                    if (!q.Shown)
                        continue;
                    // Two frames count as apart when one lies wholly to the left of, right of,
                    // above or below the other.
                    const bool apart = p.Frame.Right() <= q.Frame.Left || q.Frame.Right() <= p.Frame.Left ||
                                       p.Frame.Bottom() <= q.Frame.Top || q.Frame.Bottom() <= p.Frame.Top;
                    EXPECT_TRUE(apart) << "lanes " << a + 1 << " and " << b + 1 << " at " << height << "/" << columns;
                }
            }
        }
}

TEST(LaneSetupGrid, WideColumnsCentreABlockOfThreeHundred)
{
    // (1608 - 8) / 2 = 800 per column. A 300-px block is centred at (800 - 300) / 2 = 250, and at
    // 800 + 250 = 1050 in the second column.
    const TLaneSetupGrid g = ArrangeLaneSetupGrid(GridInput(1608, 2000, 2, 2));
    EXPECT_EQ(g.ColumnWidth, 800);
    EXPECT_EQ(g.Lanes[0].Block.Left, 250);
    EXPECT_EQ(g.Lanes[0].Block.Width, 300);
    EXPECT_EQ(g.Lanes[1].Block.Left, 1050);
}

TEST(LaneSetupGrid, SkippedLanesTakeNoPlaceAndHiddenKindsNoHeight)
{
    TLaneSetupGridInput in = GridInput(1200, 2000, 4, 8);
    // Index 1 is lane 2. The lanes after it move up one place: lane 3 takes column 2, lane 5
    // column 4, and lane 6 starts row 2 in column 1.
    in.LaneSkipped[1] = true;  // lane 2
    TLaneSetupGrid g = ArrangeLaneSetupGrid(in);
    EXPECT_FALSE(g.Lanes[1].Placed);
    EXPECT_EQ(g.Lanes[2].Column, 2);
    EXPECT_EQ(g.Lanes[4].Column, 4);
    EXPECT_EQ(g.Lanes[5].Row, 2);
    EXPECT_EQ(g.Lanes[5].Column, 1);

    const int full = g.BlockHeight;
    in.KindShown[static_cast<size_t>(TMasterDataKind::Magnet)] = false;
    g = ArrangeLaneSetupGrid(in);
    // Hiding one kind takes one caption, one combo and 2 px of spacing off the block height.
    EXPECT_EQ(g.BlockHeight, full - in.CaptionHeight - in.ComboHeight - 2);
    EXPECT_EQ(g.RowsInBlock, 3 + 6);
}

TEST(LaneSetupGrid, TitleAndCheckAreCentredTogether)
{
    // (1208 - 8) / 4 = 300 per column. The block starts 8 in and has 292 px for content, where the
    // title, a 16-px gap and the check box are centred together.
    const TLaneSetupGridInput in = GridInput(1208, 2000, 4, 4);
    const TLaneSetupGrid g = ArrangeLaneSetupGrid(in);
    const TLaneBlockPlace& p = g.Lanes[0];
    // Column 300 wide: the block starts 8 in, 292 of content.
    EXPECT_EQ(p.Block.Left, 8);
    EXPECT_EQ(p.Title.Left, 8 + (292 - in.TitleWidth - 16 - in.CheckWidth) / 2);
    EXPECT_EQ(p.Check.Left, p.Title.Right() + 16);
    EXPECT_EQ(p.Check.Top, p.Title.Top + 4);
}

} // namespace LaneSetupTest
} // namespace kv::test
