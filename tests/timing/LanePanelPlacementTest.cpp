/*
 * Checks how PlaceLanePanels lays out one panel per shown lane in a grid. It takes a window
 * layout, a panel area, a lane set, text metrics and material use, and gives each panel a title, a
 * light and a stack of element rectangles. Every test builds its inputs from the same helpers:
 * Layout() with all elements at font size 10, LaneSet() from 1-based lanes, and Metrics() with
 * fixed sizes. Expected values are then worked out by hand in pixels. PlaceLaneItem, which aligns
 * one item inside a panel, is checked on its own at the end.
 */
#include "timing/LanePanelPlacement.h"

#include <gtest/gtest.h>

#include "masterdata/BasicDataUsage.h"
#include "timing/TimingWindowLayouts.h"

namespace kv::test {
namespace LanePanelPlacementTest {

// Labels as tall as their font size plus 4; titles 60 x 20.
TPanelMetrics Metrics()
{
    // The title measure ignores its argument and always returns 60 x 20. The label measure gives
    // font size plus 4, so a size-10 element is 14 px high and a size-6 heading is 10 px high; the
    // expected heights below are built from these two numbers.
    return {[](int) { return TSize{60, 20}; }, [](const TFontSpec& f) { return f.size + 4; }};
}

// Lane numbers are 1-based, so lane 1 sets index 0 and lane 8 sets index 7.
TLaneFlagSet LaneSet(std::initializer_list<int> lanes)
{
    TLaneFlagSet set{};
    for (int l : lanes)
        set[static_cast<size_t>(l - 1)] = true;
    return set;
}

// A layout of 27 unshown elements, size 10.
TTimingWindowLayout Layout(uint8_t maxColumns)
{
    // Only the font size is set on each element, so Order keeps its default value; the tests that
    // look at elements set Order on the ones they want stacked.
    TTimingWindowLayout l;
    l.MaxColumns = maxColumns;
    for (int i = 0; i < kWindowLayoutElementCount; ++i) {
        TLayoutElementValues v;
        v.FontSize = 10;
        l.AddElement(v);
    }
    return l;
}

// The expected sizes subtract 8 from the width, and the button bar, 60 and 4 from the height,
// leaving 565 x 339 for the grid.
const TPanelArea kArea{573, 432, kSessionButtonBarHeight, 60};

TEST(LanePanelPlacement, FiveLanesInTwoColumnsLeaveTheFifthAloneAtTheLeft)
{
    const TPanelPlacement p = PlaceLanePanels(Layout(2), kArea, LaneSet({1, 2, 3, 4, 5}), Metrics(), TBasicDataUsage{});
    // With five lanes and at most two columns, 5 / 2 rounded up gives three rows, and the fifth
    // lane sits alone in row 2.
    EXPECT_EQ(p.Columns, 2);
    EXPECT_EQ(p.Rows, 3);
    ASSERT_EQ(p.Lanes.size(), 5u);
    // Available: 573 - 8 wide, 432 - 29 - 60 - 4 high.
    EXPECT_EQ(p.CellWidth, 565 / 2);
    EXPECT_EQ(p.CellHeight, 339 / 3);
    const TPlacedLane& fifth = p.Lanes[4];
    EXPECT_EQ(fifth.Lane, 5);
    EXPECT_EQ(fifth.Column, 0);
    EXPECT_EQ(fifth.Row, 2);
    EXPECT_EQ(fifth.Panel.left, p.Lanes[0].Panel.left);
    EXPECT_EQ(p.Lanes[1].Row, 0);
    EXPECT_EQ(p.Lanes[1].Column, 1);
    // Panel formula: c x cell + (c - 1) x 2 + 4, width cell - 2.
    EXPECT_EQ(p.Lanes[1].Panel, (TRect{282 + 0 + 4, 0 * 113 - 2 + 64, 286 + 280, 62 + 111}));
    EXPECT_EQ(fifth.Panel.top, 2 * 113 + 2 + 64);
}

TEST(LanePanelPlacement, ColumnsAreCappedByTheShownLanesAndFollowLaneOrder)
{
    // MaxColumns 8 with only three lanes shown gives three columns in one row. The lanes fill the
    // columns in ascending order: 2, 6, 7.
    const TPanelPlacement p = PlaceLanePanels(Layout(8), kArea, LaneSet({2, 6, 7}), Metrics(), TBasicDataUsage{});
    EXPECT_EQ(p.Columns, 3);
    EXPECT_EQ(p.Rows, 1);
    ASSERT_EQ(p.Lanes.size(), 3u);
    EXPECT_EQ(p.Lanes[0].Lane, 2);
    EXPECT_EQ(p.Lanes[2].Lane, 7);
    EXPECT_EQ(p.Lanes[2].Column, 2);
}

TEST(LanePanelPlacement, NoLaneOrNoColumnsPlacesNothingOrOneColumn)
{
    EXPECT_TRUE(PlaceLanePanels(Layout(2), kArea, LaneSet({}), Metrics(), TBasicDataUsage{}).Lanes.empty());
    // MaxColumns 0 still gives one column, so two lanes stack in two rows.
    const TPanelPlacement p = PlaceLanePanels(Layout(0), kArea, LaneSet({1, 2}), Metrics(), TBasicDataUsage{});
    EXPECT_EQ(p.Columns, 1);
    EXPECT_EQ(p.Rows, 2);
}

TEST(LanePanelPlacement, TitleAndLightAreCentredTogether)
{
    const TPanelPlacement p = PlaceLanePanels(Layout(1), kArea, LaneSet({1}), Metrics(), TBasicDataUsage{});
    const TPlacedLane& lane = p.Lanes[0];
    // The 60-px title, an 8-px gap and the light are centred as one block, so the title starts
    // half that block left of the panel centre.
    const int32_t together = 60 + kLaneLightSize + 8;
    EXPECT_EQ(lane.TitlePos.x, lane.Panel.left + lane.Panel.Width() / 2 - together / 2);
    EXPECT_EQ(lane.TitlePos.y, lane.Panel.top + 3);
    EXPECT_EQ(lane.Light.left, lane.TitlePos.x + 60 + 8);
    EXPECT_EQ(lane.Light.top, lane.TitlePos.y + 2);
    EXPECT_EQ(lane.Light.Width(), kLaneLightSize);
}

TEST(LanePanelPlacement, ElementsStackInOrderWithHeadingsOffsetsAndTheGauge)
{
    TTimingWindowLayout l = Layout(1);
    l.PrefixFontSize = 6;
    l.Element(kElementLaps).Order = 1;
    l.Element(kElementLaps).UsePrefix = true;     // heading above, font of the layout
    l.Element(kElementLaps).YOffset = 5;
    l.Element(kElementFuel).Order = 2;
    l.Element(kElementFuel).FontSize = 16;
    l.Element(kElementLastLap).Order = 3;
    l.Element(kElementLastLap).YOffset = 7;
    const TPlacedLane lane = PlaceLanePanels(l, kArea, LaneSet({1}), Metrics(), TBasicDataUsage{}).Lanes[0];
    ASSERT_EQ(lane.Elements.size(), 3u);
    // The first element starts 4 px below the light.
    const int32_t y0 = lane.Light.bottom + 4;
    const TPlacedElement& laps = lane.Elements[0];
    EXPECT_EQ(laps.Kind, kElementLaps);
    EXPECT_TRUE(laps.HasHeading);
    // The heading sits at the laps element's YOffset of 5 and is 10 px high (prefix font 6 + 4),
    // so the value starts at y0 + 15.
    EXPECT_EQ(laps.HeadingTop, y0 + 5);
    EXPECT_EQ(laps.HeadingHeight, 10);
    EXPECT_EQ(laps.ValueTop, y0 + 5 + 10);
    const TPlacedElement& fuel = lane.Elements[1];
    EXPECT_TRUE(fuel.IsGauge);
    // The laps value ends at y0 + 15 + 14 = y0 + 29. The fuel gauge spans the panel less 2 px on
    // each side and is 16 px high, so the last-lap value starts at y0 + 45 + 7 (its YOffset).
    EXPECT_EQ(fuel.Gauge, (TRect{lane.Panel.left + 2, y0 + 29, lane.Panel.right - 2, y0 + 29 + 16}));
    const TPlacedElement& last = lane.Elements[2];
    EXPECT_FALSE(last.HasHeading);
    EXPECT_EQ(last.ValueTop, y0 + 29 + 16 + 7);
    EXPECT_TRUE(last.Visible);
    // With the element's font for its heading.
    l.UseElementFont = true;
    // With UseElementFont the heading takes the element's size 10 instead of 6, so it is 10 + 4 =
    // 14 px high.
    EXPECT_EQ(PlaceLanePanels(l, kArea, LaneSet({1}), Metrics(), TBasicDataUsage{}).Lanes[0].Elements[0].HeadingHeight, 14);
}

TEST(LanePanelPlacement, AnElementBelowThePanelIsHiddenWithItsHeading)
{
    TTimingWindowLayout l = Layout(1);
    l.Element(kElementDriver).Order = 1;
    l.Element(kElementLaps).Order = 2;
    l.Element(kElementLaps).UsePrefix = true;
    // Panels of (500 - 29 - 60 - 4) / 2 - 2 = 201 px; the driver ends 48 px
    // below the panel's top, the heading 135 + 12 further (inside), the value
    // 14 more (outside).
    l.Element(kElementLaps).YOffset = 135;
    // Two lanes in one column of height 500 give two rows, each panel 201 px high.
    const TPanelPlacement p = PlaceLanePanels(l, {573, 500, kSessionButtonBarHeight, 60}, LaneSet({1, 2}), Metrics(),
                                              TBasicDataUsage{});
    const TPlacedLane& lane = p.Lanes[0];
    ASSERT_EQ(lane.Panel.Height(), 201);
    ASSERT_EQ(lane.Elements.size(), 2u);
    EXPECT_TRUE(lane.Elements[0].Visible);
    const TPlacedElement& laps = lane.Elements[1];
    EXPECT_LE(laps.HeadingTop + laps.HeadingHeight, lane.Panel.bottom);
    // The heading ends inside the panel but the value ends below it. The whole element is then
    // marked not visible, even though HasHeading stays true.
    EXPECT_GT(laps.ValueTop + laps.ValueHeight, lane.Panel.bottom);
    EXPECT_TRUE(laps.HasHeading);
    EXPECT_FALSE(laps.Visible);
}

TEST(LanePanelPlacement, MaterialElementsFollowTheirUse)
{
    TTimingWindowLayout l = Layout(1);
    l.Element(kElementCar).Order = 1;
    l.Element(kElementMagnet).Order = 2;
    TBasicDataUsage usage;
    usage.SetCarsUsed(true);
    usage.SetMagnetsUsed(false);
    // Magnets are marked unused, so the magnet element is left out and only the car element is
    // placed.
    const TPlacedLane lane = PlaceLanePanels(l, kArea, LaneSet({3}), Metrics(), usage).Lanes[0];
    ASSERT_EQ(lane.Elements.size(), 1u);
    EXPECT_EQ(lane.Elements[0].Kind, kElementCar);
}

TEST(LanePanelPlacement, PlaceLaneItemAlignsLeftCentreRight)
{
    const TRect panel{10, 0, 110, 50};
    // The panel runs from 10 to 110 and the item is 20 wide. Left gives 10 + 3 = 13, centre gives
    // 10 + (100 - 20) / 2 = 50, and right gives 110 - 3 - 20 = 87.
    EXPECT_EQ(PlaceLaneItem(panel, kAlignLeft, 20), 13);
    EXPECT_EQ(PlaceLaneItem(panel, kAlignCentre, 20), 50);
    EXPECT_EQ(PlaceLaneItem(panel, kAlignRight, 20), 87);
}

} // namespace LanePanelPlacementTest
} // namespace kv::test
