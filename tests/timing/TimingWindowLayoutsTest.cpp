/*
 * Tests the timing window layouts. It covers order normalisation and the queries on one layout,
 * the five default layouts named from the message catalogue, and the limits of 32 layouts and 27
 * elements with their text cuts. It also checks renames and the reading of the stored section in
 * its current form and three older forms, from bytes built here. LayoutsTest gives each test its
 * own catalogue in language 1. Read loads a byte vector in a given form and requires the buffer to
 * be fully consumed. The last tests go through the registered data-file section and the
 * element-list helpers.
 */
#include "timing/TimingWindowLayouts.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "masterdata/BasicDataUsage.h"
#include "support/ByteBuilder.h"
#include "support/StreamBytes.h"
#include "timing/TimingLists.h"

namespace kv::test {
namespace TimingWindowLayoutsTest {

class LayoutsTest : public ::testing::Test {
protected:
    LayoutsTest()
    {
        // Every fixture owns its own catalogue, so the default layout names come from these
        // built-in messages and not from the program-wide one.
        BuildBuiltInCatalogue(gma);
        gma.SetCurrentLanguage(1);
        gma.SetDefaultLanguage(1);
    }

    // A layout whose elements carry these orders.
    static TTimingWindowLayout WithOrders(const std::vector<uint8_t>& orders)
    {
        TTimingWindowLayout l;
        for (uint8_t o : orders) {
            TLayoutElementValues v;
            v.Order = o;
            // Elements are appended in turn, so element i carries orders[i - 1]. For example,
            // WithOrders({3, 0, 3, 7}) gives elements 1 to 4 with those orders.
            l.AddElement(v);
        }
        return l;
    }
    static std::vector<int> Orders(const TTimingWindowLayout& l)
    {
        std::vector<int> o;
        // Elements are numbered from 1, so the loop runs from 1 to ElementCount inclusive.
        for (int i = 1; i <= l.ElementCount(); ++i)
            o.push_back(l.Element(i).Order);
        return o;
    }

    TTimingWindowLayouts Read(const std::vector<uint8_t>& bytes, TWindowLayoutForm form)
    {
        TTimingWindowLayouts l;
        TBBuffer b;
        b.OpenReadMemory(bytes);
        l.Load(b, gma, form);
        // A form that reads too few or too many bytes for the given input fails here, even when
        // the fields it did read look right.
        EXPECT_TRUE(b.AtEnd());
        return l;
    }

    TGMA gma;
};

TEST_F(LayoutsTest, NormalizeOrderKeepsTheSequenceWithoutGaps)
{
    struct Case {
        std::vector<uint8_t> before;
        std::vector<int> after;
    };
    // Zero stays zero. The nonzero orders are ranked from 1 upward, so 9, 4, 200 become 2, 1, 3,
    // and 3, 3, 7 become 1, 2, 3.
    const Case cases[] = {
        {{3, 0, 3, 7}, {1, 0, 2, 3}},   // equal orders: the lower index first
        {{0, 0}, {0, 0}},
        {{9, 4, 200}, {2, 1, 3}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TTimingWindowLayout l = WithOrders(c.before);
        l.NormalizeOrder();
        EXPECT_EQ(Orders(l), c.after);
    }
}

TEST_F(LayoutsTest, QueriesFollowOrderHeadingAndMaterialUse)
{
    // All 27 elements start at order 0, so only laps (order 2) and car (order 1) are in the order.
    TTimingWindowLayout l = WithOrders(std::vector<uint8_t>(27, 0));
    l.Element(kElementLaps).Order = 2;
    l.Element(kElementLaps).UsePrefix = true;
    l.Element(kElementLaps).Prefix = "Laps:";
    l.Element(kElementCar).Order = 1;
    l.Element(kElementCar).UsePrefix = true;
    l.Element(kElementCar).PrefixOnSameLine = true;
    l.Element(kElementCar).Prefix = "Car:";
    TBasicDataUsage usage;
    usage.SetCarsUsed(false);

    EXPECT_EQ(l.FindElementByOrder(1), kElementCar);
    EXPECT_EQ(l.FindElementByOrder(3), 0);
    // NextOrder is one past the highest order in use: 2 + 1 = 3. An empty layout gives 1.
    EXPECT_EQ(l.NextOrder(), 3);
    EXPECT_TRUE(l.IsElementShown(kElementLaps, usage));
    // The laps prefix is used but not on the same line, so it counts as a heading above and gives
    // no same-line heading.
    EXPECT_TRUE(l.HasHeadingAbove(kElementLaps, usage));
    EXPECT_EQ(l.GetSameLineHeading(kElementLaps), "");
    // A car element with an order is not shown while cars are not in use,
    // and shown again when they are; its same-line heading ignores the use.
    EXPECT_FALSE(l.IsElementShown(kElementCar, usage));
    EXPECT_EQ(l.GetSameLineHeading(kElementCar), "Car:");
    usage.SetCarsUsed(true);
    EXPECT_TRUE(l.IsElementShown(kElementCar, usage));
    // The car prefix sits on the same line, so it is never a heading above.
    EXPECT_FALSE(l.HasHeadingAbove(kElementCar, usage));
    // Fuel has order 0, which keeps it hidden whatever the material use.
    EXPECT_FALSE(l.IsElementShown(kElementFuel, usage));
    EXPECT_EQ(WithOrders({}).NextOrder(), 1);
}

TEST_F(LayoutsTest, FiveDefaultLayoutsAreNamedFromTheMessagesWithTheirElements)
{
    TTimingWindowLayouts list;
    list.SetDefaultLayouts(gma);
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Default 4Lanes", "Default 2Lanes", "Horizontally 4Lanes",
                                               "Horizontally 2Lanes", "Refuel"}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(list.Items(i).ElementCount(), 27);
    const TTimingWindowLayout& standard = list.Items(1);
    EXPECT_EQ(standard.MaxColumns, 8);
    EXPECT_EQ(list.Items(3).MaxColumns, 1);
    EXPECT_EQ(list.Items(5).Width, 773);
    EXPECT_EQ(list.Items(5).PrefixFontSize, 10);
    EXPECT_EQ(standard.ResultLaneFontSize, 20);
    EXPECT_EQ(standard.ResultBackFontSize, 8);
    // Shown in the Default layouts: driver, laps, last lap, best lap, car,
    // magnet, voltage, tyres, controller, gear ratio, lane record.
    std::vector<int> kinds;
    // Walks orders 1, 2, … until no element holds the next one. The kinds come out in display
    // order, so lane record (12) holds the highest order.
    for (int k = 1; standard.FindElementByOrder(k) != 0; ++k)
        kinds.push_back(standard.FindElementByOrder(k));
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 5, 13, 14, 15, 16, 17, 18, 12}));
    EXPECT_EQ(standard.Element(kElementLaneRecord).Prefix, "Record:");
    EXPECT_TRUE(standard.Element(kElementLaneRecord).PrefixOnSameLine);
    EXPECT_EQ(standard.Element(kElementLastLap).YOffset, 8);
    EXPECT_EQ(standard.Element(kElementLastLap).Prefix, "Last lap:");
    // Horizontally 4Lanes shows driver and laps only; its other elements are centred.
    EXPECT_EQ(list.Items(3).FindElementByOrder(3), 0);
    EXPECT_EQ(list.Items(3).Element(kElementBestSplit3).Alignment, kAlignCentre);
    EXPECT_EQ(list.Items(3).Element(kElementLaps).Prefix, "Laps:");
    // The prefix text is kept even though the element does not use it.
    EXPECT_FALSE(list.Items(3).Element(kElementLaps).UsePrefix);
    EXPECT_EQ(list.Items(5).Element(kElementFuel).Order, 5);
    EXPECT_EQ(list.Items(5).Element(kElementFuel).YOffset, 12);
}

TEST_F(LayoutsTest, CopyKeepsEverySettingAndStopsAt32)
{
    TTimingWindowLayouts list;
    list.SetDefaultLayouts(gma);
    // source is a reference into the list, so these edits are part of what CopyLayout has to carry
    // over.
    TTimingWindowLayout& source = list.Items(2);
    source.UseLaneColors = true;
    source.ResultBackItalic = true;
    source.Element(7).FontName = "Serif";
    source.Element(7).Underline = true;
    const TTimingWindowLayout* copy = list.CopyLayout(list.Items(2), "Mine");
    ASSERT_NE(copy, nullptr);
    // The copy is appended, so Items(2) is still the source. The copy must equal it in every field
    // but the name.
    TTimingWindowLayout expected = list.Items(2);
    expected.Name = "Mine";
    EXPECT_EQ(*copy, expected);
    // Fills the list up to kMaxWindowLayouts with distinct names L<count>, so the refusals below
    // come from the count and not from a name clash.
    while (list.Count() < kMaxWindowLayouts)
        ASSERT_NE(list.AddLayout({.Name = "L" + std::to_string(list.Count())}), nullptr);
    const TTimingWindowLayouts full = list;
    EXPECT_EQ(list.CopyLayout(list.Items(1), "One more"), nullptr);
    EXPECT_EQ(list.AddLayout({.Name = "One more"}), nullptr);
    // A refused copy or add leaves the list exactly as the snapshot.
    EXPECT_EQ(list, full);
}

TEST_F(LayoutsTest, NamesDeleteAndIndexOfName)
{
    TTimingWindowLayouts list;
    list.SetDefaultLayouts(gma);
    EXPECT_TRUE(list.NameExists("Refuel", 0));
    // Refuel is layout 5, so passing 5 leaves it out of the check. Passing 0 checks every layout.
    // Names compare case by case, as "refuel" shows.
    EXPECT_FALSE(list.NameExists("Refuel", 5));
    EXPECT_FALSE(list.NameExists("refuel", 0));
    // Removing layout 2 moves the later layouts down one place, so Horizontally 4Lanes becomes 2
    // and Refuel becomes 4.
    list.Delete(2);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Items(2).Name, "Horizontally 4Lanes");
    EXPECT_EQ(list.IndexOfLayout("Refuel"), 4);
    const std::vector<std::string> names{"a", "b", "b"};
    EXPECT_EQ(TTimingWindowLayouts::IndexOfName("b", names), 1);
    EXPECT_EQ(TTimingWindowLayouts::IndexOfName("z", names), 0);
}

// A rename checks the name before it changes anything: a refused name
// leaves every layout as it was.
TEST(LayoutNames, ARenameIsRefusedWhenEmptyOrTakenByAnotherLayout)
{
    TTimingWindowLayouts list;
    for (const char* name : {"Wide", "Narrow"})
        ASSERT_NE(list.AddLayout({.Name = name}), nullptr);
    // Forty characters is longer than kLayoutNameCapacity, as the cut name in the fifth case
    // requires.
    const std::string longName(40, 'x');
    struct Case {
        std::string typed;
        int layout;
        TLayoutNameFault fault;
        std::string named;  // layout's name afterwards
    };
    const Case cases[] = {
        {"", 1, TLayoutNameFault::Empty, "Wide"},
        {"Narrow", 1, TLayoutNameFault::Taken, "Wide"},
        {"narrow", 1, TLayoutNameFault::None, "narrow"},
        {"Wide", 1, TLayoutNameFault::None, "Wide"},
        {longName, 2, TLayoutNameFault::None, std::string(kLayoutNameCapacity, 'x')},
        // Cut to its capacity, the name is the one layout 2 already has.
        {longName + "y", 1, TLayoutNameFault::Taken, "Wide"},
    };
    // Each case edits a copy. Only layout-2 results are kept, so the last case meets layout 2
    // already holding the cut long name.
    for (const Case& c : cases) {
        TTimingWindowLayouts edited = list;
        EXPECT_EQ(edited.Rename(c.layout, c.typed), c.fault) << c.typed;
        EXPECT_EQ(edited.Items(c.layout).Name, c.named) << c.typed;
        if (c.layout == 2)
            list = edited;
    }
    // A new layout (0) may take no name in use.
    EXPECT_EQ(list.NameFault("Wide", 0), TLayoutNameFault::Taken);
    EXPECT_EQ(list.NameFault("Tall", 0), TLayoutNameFault::None);
}

TEST_F(LayoutsTest, AddElementStopsAt27AndCutsTexts)
{
    TTimingWindowLayout l;
    TLayoutElementValues v;
    // Both texts are longer than their capacities, so every added element is cut.
    v.Prefix = std::string(40, 'p');
    v.FontName = std::string(30, 'f');
    for (int i = 0; i < 27; ++i)
        ASSERT_NE(l.AddElement(v), nullptr);
    // The 28th element is refused and the count stays at 27.
    EXPECT_EQ(l.AddElement(v), nullptr);
    EXPECT_EQ(l.ElementCount(), 27);
    EXPECT_EQ(l.Element(1).Prefix.size(), kLayoutPrefixCapacity);
    EXPECT_EQ(l.Element(1).FontName.size(), kLayoutFontNameCapacity);
}

// --- Section 18 -----------------------------------------------------------------

ByteBuilder CurrentElement(const std::string& prefix, uint8_t size, uint8_t order, uint8_t align, uint8_t yOffset)
{
    // Bytes for one element in the current form: prefix, two flags, font name, three flags, then
    // size, order, alignment and Y offset as single bytes.
    ByteBuilder g;
    g.S(prefix).Bool(true).Bool(false).S("Serif").Bool(true).Bool(false).Bool(true);
    g.B(size).B(order).B(align).B(yOffset);
    return g;
}

// The older element: size, order, two unused bytes, offset.
ByteBuilder OldElement(const std::string& prefix, uint8_t size, uint8_t order, uint8_t yOffset)
{
    // No alignment is stored here, so elements read from an old form come out left-aligned.
    ByteBuilder g;
    g.S(prefix).Bool(true).Bool(false).S("Serif").Bool(true).Bool(false).Bool(true);
    g.B(size).B(order).B(77).B(88).B(yOffset);
    return g;
}

ByteBuilder ResultFonts()
{
    // Lane font name and size, then back font name and size, then six flags. The test reads the
    // first flag as lane bold and the fifth as back italic.
    ByteBuilder g;
    g.S("Mono").B(30).S("Sans").B(9).Bool(true).Bool(false).Bool(false).Bool(false).Bool(true).Bool(false);
    return g;
}

TEST_F(LayoutsTest, CurrentFormReadsItsGoldenBytesAndWritesThemBack)
{
    ByteBuilder g;
    // Current form: a count of 1, then name, width 600, height 450, font name, prefix size 9, the
    // element-font flag, columns 3, the lane-colour flag and an element count of 2.
    g.B(1).S("Club").I(600).I(450).S("Arial").B(9).Bool(true).B(3).Bool(true).B(2).Add(ResultFonts());
    g.Add(CurrentElement("Who", 12, 2, 2, 5)).Add(CurrentElement("Laps:", 24, 1, 1, 0));
    const TTimingWindowLayouts list = Read(g.V(), TWindowLayoutForm::Current);
    ASSERT_EQ(list.Count(), 1);
    const TTimingWindowLayout& l = list.Items(1);
    EXPECT_EQ(l.Name, "Club");
    EXPECT_EQ(l.Width, 600);
    EXPECT_EQ(l.Height, 450);
    EXPECT_EQ(l.FontName, "Arial");
    EXPECT_EQ(l.PrefixFontSize, 9);
    EXPECT_TRUE(l.UseElementFont);
    EXPECT_EQ(l.MaxColumns, 3);
    EXPECT_TRUE(l.UseLaneColors);
    EXPECT_EQ(l.ResultLaneFontName, "Mono");
    EXPECT_EQ(l.ResultLaneFontSize, 30);
    EXPECT_EQ(l.ResultBackFontName, "Sans");
    EXPECT_TRUE(l.ResultLaneBold);
    EXPECT_TRUE(l.ResultBackItalic);
    EXPECT_FALSE(l.ResultBackUnderline);
    EXPECT_EQ(l.Element(1).Alignment, kAlignRight);
    EXPECT_EQ(l.Element(1).YOffset, 5);
    EXPECT_EQ(l.Element(2).Order, 1);
    EXPECT_TRUE(l.Element(2).Underline);
    // Saving must give back the very same bytes, so Save writes the fields in the order Load reads
    // them.
    EXPECT_EQ(Written([&](TBBuffer& b) { list.Save(b); }), g.V());
}

TEST_F(LayoutsTest, DefaultLayoutsRoundTrip)
{
    TTimingWindowLayouts list;
    list.SetDefaultLayouts(gma);
    list.Items(4).Element(20).Order = 9; // any order is normalised on reading
    // Loading normalises orders, so the list is normalised before saving. Otherwise the list read
    // back would differ in element 20.
    list.Items(4).NormalizeOrder();
    const auto bytes = Written([&](TBBuffer& b) { list.Save(b); });
    EXPECT_EQ(Read(bytes, TWindowLayoutForm::Current), list);
}

TEST_F(LayoutsTest, V18ReadsTheColumnFlagAndTheOlderElements)
{
    struct Case {
        uint8_t columnByte;
        uint8_t maxColumns;
    };
    // In V18 the column byte works as a flag: 0 gives one column, while 1 and 255 both give eight.
    for (const Case c : {Case{1, 8}, Case{0, 1}, Case{255, 8}}) {
        ByteBuilder g;
        g.B(1).S("Old").I(573).I(432).S("Arial").B(8).Bool(false).B(42).B(c.columnByte).Bool(true).B(1).Add(ResultFonts());
        g.Add(OldElement("Laps:", 24, 3, 6));
        const TTimingWindowLayouts list = Read(g.V(), TWindowLayoutForm::V18);
        const TTimingWindowLayout& l = list.Items(1);
        EXPECT_EQ(l.MaxColumns, c.maxColumns);
        EXPECT_TRUE(l.UseLaneColors);
        EXPECT_EQ(l.ResultLaneFontName, "Mono");
        EXPECT_EQ(l.ElementCount(), 1);
        EXPECT_EQ(l.Element(1).Order, 1);      // normalised from 3
        EXPECT_EQ(l.Element(1).YOffset, 6);
        EXPECT_EQ(l.Element(1).Alignment, kAlignLeft);
        EXPECT_EQ(l.Element(1).FontSize, 24);
    }
}

TEST_F(LayoutsTest, V14HasNoResultFontsAndTakesTheDefaults)
{
    ByteBuilder g;
    // V14 stops after the element count, with no result-font block, so the result fonts take their
    // defaults: "Default" at 20 and 8, no styles.
    g.B(1).S("Old").I(500).I(400).S("Arial").B(8).Bool(false).B(0).B(0).Bool(false).B(1);
    g.Add(OldElement("x", 10, 0, 0));
    const TTimingWindowLayouts list = Read(g.V(), TWindowLayoutForm::V14);
    const TTimingWindowLayout& l = list.Items(1);
    EXPECT_EQ(l.MaxColumns, 1);
    EXPECT_EQ(l.ResultLaneFontName, "Default");
    EXPECT_EQ(l.ResultLaneFontSize, 20);
    EXPECT_EQ(l.ResultBackFontName, "Default");
    EXPECT_EQ(l.ResultBackFontSize, 8);
    EXPECT_FALSE(l.ResultLaneBold || l.ResultLaneItalic || l.ResultLaneUnderline || l.ResultBackBold ||
                 l.ResultBackItalic || l.ResultBackUnderline);
    EXPECT_EQ(l.ElementCount(), 1);
}

TEST_F(LayoutsTest, V12Of18ElementsGainsKinds19To27Unshown)
{
    ByteBuilder g;
    g.B(2);
    for (int layout = 0; layout < 2; ++layout) {
        // Each V12 layout stores 18 elements, each with order e, and the reader brings the count
        // up to 27.
        g.S("Old").I(500).I(400).S("Arial").B(8).Bool(false).B(0).B(1).Bool(false).B(18);
        for (int e = 1; e <= 18; ++e)
            g.Add(OldElement("h", 12, static_cast<uint8_t>(e), 0));
    }
    const TTimingWindowLayouts list = Read(g.V(), TWindowLayoutForm::V12);
    ASSERT_EQ(list.Count(), 2);
    for (int n = 1; n <= 2; ++n) {
        const TTimingWindowLayout& l = list.Items(n);
        EXPECT_EQ(l.ElementCount(), 27);
        EXPECT_EQ(l.Element(18).Order, 18);
        for (int e = 19; e <= 27; ++e) {
            EXPECT_EQ(l.Element(e).Order, 0);
            EXPECT_FALSE(l.Element(e).UsePrefix);
            EXPECT_EQ(l.Element(e).FontSize, 8);
        }
        EXPECT_EQ(l.ResultBackFontSize, 8);
    }
}

TEST_F(LayoutsTest, ColumnsOutside1To8AreClampedOnLoad)
{
    // Current-form columns are clamped to 1..8: 0 becomes 1, 9 and 255 become 8, and 5 is kept.
    for (const auto& [stored, used] : {std::pair<uint8_t, uint8_t>{0, 1}, {9, 8}, {255, 8}, {5, 5}}) {
        ByteBuilder g;
        g.B(1).S("x").I(1).I(1).S("f").B(8).Bool(false).B(stored).Bool(false).B(0).Add(ResultFonts());
        EXPECT_EQ(Read(g.V(), TWindowLayoutForm::Current).Items(1).MaxColumns, used);
    }
}

TEST_F(LayoutsTest, NoLayoutsStoredGiveTheFiveDefaults)
{
    for (const TWindowLayoutForm form : {TWindowLayoutForm::Current, TWindowLayoutForm::V18, TWindowLayoutForm::V14,
                                         TWindowLayoutForm::V12}) {
        // A stored count of 0 gives the five default layouts in every form.
        const TTimingWindowLayouts list = Read({0}, form);
        EXPECT_EQ(list.Count(), 5);
        EXPECT_EQ(list.Items(5).Name, "Refuel");
    }
}

TEST_F(LayoutsTest, CountsAboveTheirCapacityAreRefusedAndTheListStays)
{
    // Three bad inputs: a layout count of 33, an element count of 28, and a count of 2 followed by
    // the bytes of only one layout.
    ByteBuilder tooManyLayouts;
    tooManyLayouts.B(33);
    ByteBuilder tooManyElements;
    tooManyElements.B(1).S("x").I(1).I(1).S("f").B(8).Bool(false).B(1).Bool(false).B(28).Add(ResultFonts());
    ByteBuilder cut;
    cut.B(2).S("x").I(1).I(1).S("f").B(8).Bool(false).B(1).Bool(false).B(0).Add(ResultFonts());
    for (const ByteBuilder* g : {&tooManyLayouts, &tooManyElements, &cut}) {
        TTimingWindowLayouts list;
        list.SetDefaultLayouts(gma);
        const TTimingWindowLayouts before = list;
        TBBuffer b;
        b.OpenReadMemory(g->V());
        EXPECT_THROW(list.Load(b, gma), EReadError);
        // Each failed load must leave the defaults it started with unchanged.
        EXPECT_EQ(list, before);
    }
}

TEST_F(LayoutsTest, LapDisplayIntervalBelowOneCountsAsOne)
{
    TKVGlobals g;
    // Any stored poll setting below 1 counts as 1. Values from 1 up are kept, so 4 stays 4.
    for (const auto& [stored, used] : {std::pair<int32_t, int32_t>{0, 1}, {-5, 1}, {1, 1}, {4, 4}}) {
        g.PollSetting = stored;
        EXPECT_EQ(LapDisplayInterval(g), used);
    }
}

// The registered section: the program's layouts, written and read back
// through the data-file table, and the old forms by version.
TEST_F(LayoutsTest, Section18IsRegisteredInEveryForm)
{
    // The shared catalogue is built only when empty, so a catalogue another test has filled is
    // kept.
    if (GMA().GroupCount() == 0)
        BuildBuiltInCatalogue(GMA());
    GMA().SetCurrentLanguage(1);
    ResetTimingLists();
    TDatSections sections;
    RegisterTimingSections(sections);
    const TDatSection& s = sections.Section(TDatSlot::TimingWindowLayouts);
    EXPECT_FALSE(s.Placeholder);
    for (TDatForm f : {TDatForm::V18, TDatForm::V14, TDatForm::V12})
        EXPECT_NE(s.LoaderFor(f), nullptr);

    // Renaming layout 1 makes the saved list differ from the defaults, so the reload can be told
    // apart from a reset.
    TimingWindowLayouts().Items(1).Name = "Changed";
    const auto bytes = Written([&](TBBuffer& b) { s.Save(b); });
    const TTimingWindowLayouts saved = TimingWindowLayouts();
    ResetTimingLists();
    TBBuffer b;
    b.OpenReadMemory(bytes);
    TDatLoadContext ctx(TDatVersion::V010023);
    // Load returns a commit. The program's list is changed only when that commit runs.
    const TDatCommit commit = s.Load(b, ctx);
    EXPECT_EQ(TimingWindowLayouts().Items(1).Name, "Default 4Lanes"); // nothing before the commit
    commit();
    EXPECT_EQ(TimingWindowLayouts(), saved);
}

TEST_F(LayoutsTest, ElementListMovesKeepEveryElementInOneList)
{
    TTimingWindowLayout l = LayoutsTest::WithOrders(std::vector<uint8_t>(27, 0));
    TBasicDataUsage usage;
    usage.SetCarsUsed(true);
    // The three kinds get orders 1, 2 and 3. That leaves 27 - 3 = 24 kinds unused while cars are
    // in use.
    AddElementKinds(l, {kElementDriver, kElementLaps, kElementCar});
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{1, 2, 13}));
    EXPECT_EQ(UnusedElementKinds(l, usage).size(), 24u);
    // Removing the first closes the gap.
    RemoveElementKind(l, kElementDriver);
    // Removing driver (order 1) moves laps to 1 and car to 2.
    EXPECT_EQ(l.Element(kElementLaps).Order, 1);
    EXPECT_EQ(l.Element(kElementCar).Order, 2);
    RemoveElementKind(l, kElementFuel); // not in the order: nothing moves
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{2, 13}));
    // A car kept in the order while cars are unused is listed unused; adding
    // it again and moving it up loses no element.
    usage.SetCarsUsed(false);
    AddElementKinds(l, {kElementFuel});
    // Car already holds order 2. Adding it again moves it behind fuel instead of listing it twice,
    // so the order reads laps, fuel, car.
    AddElementKinds(l, {kElementCar});
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{2, 11, 13}));
    // Swapping the orders of car and fuel turns laps, fuel, car into laps, car, fuel.
    SwapElementOrders(l, kElementCar, kElementFuel);
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{2, 13, 11}));
    RemoveAllElementKinds(l);
    EXPECT_TRUE(UsedElementKinds(l).empty());
}

} // namespace TimingWindowLayoutsTest
} // namespace kv::test
