// The lap-table charts' geometry, pinned by coordinate tables worked out by
// hand from the chart rules, and what is drawn from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "core/PixelImage.h"
#include "model/SectionStyle.h"
#include "results/LapTableCharts.h"
#include "results/LapTableFixture.h"
#include "support/ProgramLists.h"

namespace kv::test {
namespace LapTableChartsTest {

using Points = std::vector<TPoint>;

// A 250 x 130 chart: plot area x 50..240, y 10..110.
const TChartFrame kFrame = ChartFrame(250, 130);

// Fixture that builds shown lap tables and looks up chart series. Each test works on its own
// tables list, and the chart functions take that list as ShownTables returns it.
class LapTableCharts : public ::testing::Test {
protected:
    // Declared before tables, so it is constructed before them and destroyed after them.
    ProgramListsReset lists;
    // Table i gets driver "Driver i+1", lane i+1 and starts[i] as its start time, or 0 where
    // starts is shorter. Laps are in milliseconds.
    TLapTableList Add(const std::vector<std::vector<int32_t>>& laps, const std::vector<int32_t>& starts = {})
    {
        for (size_t i = 0; i < laps.size(); ++i)
            AddShownTable(tables, "Driver " + std::to_string(i + 1), static_cast<uint8_t>(i + 1), laps[i],
                          i < starts.size() ? starts[i] : 0);
        return ShownTables(tables);
    }
    // Finds a series by its table position rather than its index, because tables without laps get
    // no series. A position with no series gives an empty list.
    static Points PointsOf(const TChartPlot& plot, int position)
    {
        for (const TChartSeries& s : plot.Series)
            if (s.Position == position)
                return s.Points;
        return {};
    }
    TLapTables tables;
};

// The margins are 50 on the left, 10 on the right and at the top, and 20 at the bottom. The
// page-sized frame below bears this out: 8000 x 6000 gives x 50..7990 and y 10..5980.
TEST_F(LapTableCharts, FrameLeavesRoomForTheValuesLeftAndTheLapsBelow)
{
    EXPECT_EQ(kFrame.X0, 50);
    EXPECT_EQ(kFrame.X1, 240);
    EXPECT_EQ(kFrame.Y0, 10);
    EXPECT_EQ(kFrame.Y1, 110);
}

TEST_F(LapTableCharts, DiagramPlotsEveryLapBetweenTheFastestAndSlowestLap)
{
    // Points take x = 50 + (lap - 1) * 190 / 3 and y = 110 - (value - 4000) * 100 / 3000, each
    // quotient rounded down. Lap 2 gives 50 + 63 = 113, 5000 ms gives 110 - 33 = 77 and 6000 ms
    // gives 110 - 66 = 44.
    const TChartPlot plot = DiagramPlot(Add({{5000, 6000, 4000, 5500}, {4500, 7000}}), kFrame);
    ASSERT_FALSE(plot.Empty);
    EXPECT_EQ(plot.LapCount, 4);
    EXPECT_EQ(plot.VMin, 4000);
    EXPECT_EQ(plot.VMax, 7000);
    EXPECT_EQ(PointsOf(plot, 1), (Points{{50, 77}, {113, 44}, {176, 110}, {240, 60}}));
    EXPECT_EQ(PointsOf(plot, 2), (Points{{50, 94}, {113, 10}}));
    // Five value lines split the range into quarters, 750 ms apart here, and only the two ends are
    // marked true.
    EXPECT_EQ(ChartValueLines(kFrame, plot.VMin, plot.VMax),
              (std::vector<TValueLine>{{110, 4000, true}, {85, 4750, false}, {60, 5500, false}, {35, 6250, false},
                                       {10, 7000, true}}));
    // With four laps every lap has a line, and the first and last are marked.
    EXPECT_EQ(ChartLapLines(kFrame, plot.LapCount),
              (std::vector<TLapLine>{{50, 1, true}, {113, 2, false}, {176, 3, false}, {240, 4, true}}));
}

TEST_F(LapTableCharts, LapLinesAreFiveAtMostAndOnePerLapBelowThat)
{
    struct Case {
        int32_t laps;
        std::vector<TLapLine> lines;
    };
    const Case cases[] = {
        {10, {{50, 1, true}, {97, 3, false}, {145, 5, false}, {192, 7, false}, {240, 10, true}}},
        {3, {{50, 1, true}, {145, 2, false}, {240, 3, true}}},
        {2, {{50, 1, true}, {240, 2, true}}},
        // One lap: an empty range, so the one line stands in the middle.
        {1, {{145, 1, true}}},
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChartLapLines(kFrame, c.laps), c.lines) << c.laps << " laps";
}

TEST_F(LapTableCharts, EmptyRangesPutThePointsInTheMiddleInsteadOfDividingByZero)
{
    // One table of one lap: no lap range and no value range.
    const TChartPlot one = DiagramPlot(Add({{5000}}), kFrame);
    // The middle is x 50 + 95 = 145 and y 10 + 50 = 60.
    EXPECT_EQ(PointsOf(one, 1), (Points{{145, 60}}));
    // Even with no value range, the lowest line carries the value at the bottom edge.
    EXPECT_EQ(ChartValueLines(kFrame, 5000, 5000).front(), (TValueLine{110, 5000, true}));
}

// Values all alike get a range of a second a line, so that the value lines
// read apart: equal laps on the middle line, a gap of 0 on the lowest.
TEST_F(LapTableCharts, EqualValuesGetAnAxisWhoseLinesDiffer)
{
    // Equal values are widened by 2000 ms on each side to 4000..8000, which puts 6000 at y 60. The
    // first table's three laps set the x positions 50, 145 and 240.
    const TChartPlot equal = DiagramPlot(Add({{6000, 6000, 6000}, {6000}}), kFrame);
    EXPECT_EQ(PointsOf(equal, 1), (Points{{50, 60}, {145, 60}, {240, 60}}));
    EXPECT_EQ(ChartValueLines(kFrame, equal.VMin, equal.VMax),
              (std::vector<TValueLine>{{110, 4000, true}, {85, 5000, false}, {60, 6000, false}, {35, 7000, false},
                                       {10, 8000, true}}));
    // Laps shorter than the widening: the axis starts at 0, never below.
    TLapTables quick;
    AddShownTable(quick, "Q", 1, {1500});
    // 1500 - 2000 would fall below 0, so the axis starts at 0 and still spans 4000 ms: y = 110 -
    // 1500 * 100 / 4000 = 110 - 37 = 73.
    const TChartPlot fast = DiagramPlot(ShownTables(quick), kFrame);
    EXPECT_EQ(fast.VMin, 0);
    EXPECT_EQ(fast.VMax, 4000);
    EXPECT_EQ(PointsOf(fast, 1), (Points{{145, 73}}));
    // Two tables neck and neck: the largest gap is 0.
    TLapTables level;
    AddShownTable(level, "A", 1, {5000, 5000});
    AddShownTable(level, "B", 2, {5000, 5000});
    // Gaps of 0 get the same 0..4000 axis, and a gap of 0 sits on the bottom line at y 110.
    const TChartPlot h2h = HeadToHeadPlot(ShownTables(level), kFrame);
    EXPECT_EQ(h2h.VMin, 0);
    EXPECT_EQ(h2h.VMax, 4000);
    EXPECT_EQ(PointsOf(h2h, 1), (Points{{50, 110}, {240, 110}}));
}

TEST_F(LapTableCharts, TablesWithoutLapsAreLeftOutOfTheDiagram)
{
    // The first table has no laps, so only position 2 yields a series. Its 6000 ms is the top at y
    // 10 and its 5000 ms the bottom at y 110.
    const TChartPlot plot = DiagramPlot(Add({{}, {6000, 5000}}), kFrame);
    ASSERT_EQ(plot.Series.size(), 1u);
    EXPECT_EQ(plot.Series[0].Position, 2);
    EXPECT_EQ(plot.Series[0].Points, (Points{{50, 10}, {240, 110}}));
    TLapTables none;
    AddShownTable(none, "A", 1, {});
    // A shown list whose only table has no laps is as empty as a list with no tables.
    EXPECT_TRUE(DiagramPlot(ShownTables(none), kFrame).Empty);
    EXPECT_TRUE(DiagramPlot({}, kFrame).Empty);
}

TEST_F(LapTableCharts, HeadToHeadDropsATableAtItsFirstMissingLapAndEndsWithOneLeft)
{
    // Running times from the start times 0, 200 and 0:
    // lap 1: 5000, 5000, 5100; lap 2: 10000, 10300, 10000; lap 3: 15000, -, 15200;
    // lap 4: only the third table is left, so the chart ends at lap 3.
    const TLapTableList shown = Add({{5000, 5000, 5000}, {4800, 5300}, {5100, 4900, 5200, 5000}}, {0, 200, 0});
    // The scale is the last lap that at least two tables share, and the largest gap to the leading
    // running time up to that lap: 300, at lap 2.
    EXPECT_EQ(HeadToHeadScale(shown), (THeadToHeadScale{3, 300}));
    const TChartPlot plot = HeadToHeadPlot(shown, kFrame);
    EXPECT_EQ(plot.LapCount, 3);
    EXPECT_EQ(plot.VMin, 0);
    EXPECT_EQ(plot.VMax, 300);
    // Each value is the table's running time minus the least running time of that lap, so the
    // leader stays at 0 on the bottom line.
    EXPECT_EQ(PointsOf(plot, 1), (Points{{50, 110}, {145, 110}, {240, 110}}));
    EXPECT_EQ(PointsOf(plot, 2), (Points{{50, 110}, {145, 10}}));
    // Gaps of 100 and 200 on a 0..300 axis give 110 - 33 = 77 and 110 - 66 = 44.
    EXPECT_EQ(PointsOf(plot, 3), (Points{{50, 77}, {145, 110}, {240, 44}}));
}

TEST_F(LapTableCharts, HeadToHeadExtentCases)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> laps;
        THeadToHeadScale scale;
    };
    // Equal laps of 1000 and 1100 ms open a gap of 100 per lap, so it reaches 600 at lap 6, where
    // the shorter table ends.
    const Case cases[] = {
        {"10 and 6 laps end at lap 6", {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
                                        {1100, 1100, 1100, 1100, 1100, 1100}}, {6, 600}},
        {"one table", {{1000, 1000}}, {0, 0}},
        {"no common lap", {{1000, 1000}, {}}, {0, 0}},
        {"a table without laps beside two", {{1000, 1000}, {}, {1200, 1200}}, {2, 400}},
    };
    for (const Case& c : cases) {
        TLapTables t;
        for (size_t i = 0; i < c.laps.size(); ++i)
            AddShownTable(t, "D", static_cast<uint8_t>(i + 1), c.laps[i]);
        EXPECT_EQ(HeadToHeadScale(ShownTables(t)), c.scale) << c.what;
        // A plot is empty exactly when its scale has no lap.
        EXPECT_EQ(HeadToHeadPlot(ShownTables(t), kFrame).Empty, c.scale.LapCount == 0) << c.what;
    }
}

TEST_F(LapTableCharts, PageSizedHeadToHeadOfTensOfMinutesStaysExact)
{
    // 2 399 000 ms times 5970 pixels is far beyond 32 bits.
    const TChartFrame page = ChartFrame(8000, 6000);
    // Running times after lap 2 are 2 401 000, 2000 and 1 201 000, so the gaps to the leader are 2
    // 399 000, 0 and 1 199 000.
    const TChartPlot plot = HeadToHeadPlot(Add({{1000, 2400000}, {1000, 1000}, {1000, 1200000}}), page);
    EXPECT_EQ(plot.VMax, 2399000);
    EXPECT_EQ(PointsOf(plot, 1), (Points{{50, 5980}, {7990, 10}}));
    EXPECT_EQ(PointsOf(plot, 2), (Points{{50, 5980}, {7990, 5980}}));
    // 1 199 000 * 5970 / 2 399 000 = 2983.7, rounded down to 2983, gives 5980 - 2983 = 2997. That
    // product is above 7 * 10^9, so it only comes out right with 64-bit arithmetic.
    EXPECT_EQ(PointsOf(plot, 3), (Points{{50, 5980}, {7990, 2997}}));
    // A quarter of 2 399 000 is 599 750. A quarter of 5970 is 1492.5, rounded down to 1492, which
    // gives 5980 - 1492 = 4488.
    EXPECT_EQ(ChartValueLines(page, 0, plot.VMax),
              (std::vector<TValueLine>{{5980, 0, true}, {4488, 599750, false}, {2995, 1199500, false},
                                       {1503, 1799250, false}, {10, 2399000, true}}));
}

// Records what the chart drawing asks of a canvas.
class RecordingCanvas final : public TBlankCanvas {
public:
    // One pen stroke. LineTo records two points and Polyline records all of its points.
    struct Line {
        TColor colour;
        int32_t width;
        Points points;
    };
    // Matches the 250 x 130 of kFrame.
    int32_t Width() const override { return 250; }
    int32_t Height() const override { return 130; }
    // Only the colour and width are kept; the pen style is dropped.
    void SetPen(TColor c, int32_t w, TPenStyle) override { m_colour = c, m_width = w; }
    void SetBrush(TColor c, TBrushStyle) override { brush = c; }
    void SetFont(const TFontSpec& f) override { font = f; }
    void FillRect(const TRect& r) override { fills.push_back({brush, r}); }
    void MoveTo(int32_t x, int32_t y) override { m_pos = {x, y}; }
    void LineTo(int32_t x, int32_t y) override
    {
        // A LineTo is stored as a segment from the previous pen position, and then the pen moves
        // on. MoveTo followed by several LineTo calls therefore gives one entry per segment.
        lines.push_back({m_colour, m_width, {m_pos, {x, y}}});
        m_pos = {x, y};
    }
    void Polyline(const Points& p) override { lines.push_back({m_colour, m_width, p}); }
    void TextOut(int32_t x, int32_t y, const std::string& t) override { texts.push_back({{x, y}, t, font}); }
    // Fixed metrics of 6 pixels per character and 12 pixels of height make the text positions in
    // the drawing test predictable.
    int32_t TextWidth(const std::string& t) override { return 6 * static_cast<int32_t>(t.size()); }
    int32_t TextHeight(const std::string&) override { return 12; }

    struct Fill {
        TColor colour;
        TRect rect;
    };
    struct Text {
        TPoint at;
        std::string text;
        TFontSpec font;
    };
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;
    // The brush that is current at a FillRect is stored with that fill.
    TColor brush = 0;
    TFontSpec font;

private:
    TColor m_colour = 0;
    int32_t m_width = 0;
    TPoint m_pos;
};

TEST_F(LapTableCharts, DrawingShowsTheValuesAndLapsAndDrawsTheChosenTableThicker)
{
    const TLapTableList shown = Add({{5000, 6000, 4000, 5500}, {4500, 7000}});
    const TChartPlot plot = DiagramPlot(shown, kFrame);
    const TKVGlobals& g = KVGlobals();
    RecordingCanvas screen;
    // Series colours go in series order, 0x11 for the first table and 0x22 for the second, and
    // position 2 is the chosen table.
    DrawChart(screen, plot, {0x11, 0x22}, 2, ScreenChartStyle());
    // A single fill of the whole canvas in the background colour is the only fill.
    ASSERT_EQ(screen.fills.size(), 1u);
    EXPECT_EQ(screen.fills[0].colour, g.LapTableColors[0]);
    EXPECT_EQ(screen.fills[0].rect, (TRect{0, 0, 250, 130}));
    // Value lines across the picture, with their values half a line up.
    EXPECT_EQ(screen.lines[0].points, (Points{{2, 110}, {248, 110}}));
    // The bottom line, marked as an end, takes LapTableColors[1], and the inner line at y 85 takes
    // LapTableColors[2].
    EXPECT_EQ(screen.lines[0].colour, g.LapTableColors[1]);
    EXPECT_EQ(screen.lines[1].colour, g.LapTableColors[2]);
    // Half of the 12-pixel text height above the line: 110 - 6 = 104.
    EXPECT_EQ(screen.texts[0].at, (TPoint{2, 104}));
    EXPECT_EQ(screen.texts[0].text, "0:04:000");
    EXPECT_EQ(screen.texts[4].text, "0:07:000");
    EXPECT_EQ(screen.texts[0].font.size, 8);
    // Lap lines top to bottom, the number centred under each.
    EXPECT_EQ(screen.lines[5].points, (Points{{50, 2}, {50, 128}}));
    // "1" is 6 pixels wide, so centring it on x 50 puts it at 47.
    EXPECT_EQ(screen.texts[5].at, (TPoint{47, 116}));
    EXPECT_EQ(screen.texts[5].text, "1");
    // Then the tables lap by lap: three segments of the first, one of the second.
    ASSERT_EQ(screen.lines.size(), 9u + 4u);
    for (size_t k = 9; k < 12; ++k) {
        EXPECT_EQ(screen.lines[k].colour, 0x11u);
        EXPECT_EQ(screen.lines[k].width, 1);
    }
    EXPECT_EQ(screen.lines[9].points, (Points{{50, 77}, {113, 44}}));
    EXPECT_EQ(screen.lines[11].points, (Points{{176, 110}, {240, 60}}));
    EXPECT_EQ(screen.lines[12].colour, 0x22u);
    // On screen only the chosen table is drawn with the thicker pen.
    EXPECT_EQ(screen.lines[12].width, kChosenTablePenWidth);
    EXPECT_EQ(screen.lines[12].points, (Points{{50, 94}, {113, 10}}));

    // In print every table has the report's pen, the chosen one too.
    RecordingCanvas print;
    // In print the background is white, every table pen is 3 wide and the text size doubles to 16.
    DrawChart(print, plot, {0x11, 0x22}, 2, ReportChartStyle());
    EXPECT_EQ(print.fills[0].colour, 0xFFFFFFu);
    EXPECT_EQ(print.lines[9].width, 3);
    EXPECT_EQ(print.lines[12].width, 3);
    EXPECT_EQ(print.texts[0].font.size, 16);
}

TEST_F(LapTableCharts, AnEmptyChartIsOnlyItsBackground)
{
    RecordingCanvas canvas;
    // A single table gives a head-to-head scale with no laps, so the plot is empty.
    DrawChart(canvas, HeadToHeadPlot(Add({{5000, 5000}}), kFrame), {0x11}, 1, ScreenChartStyle());
    EXPECT_EQ(canvas.fills.size(), 1u);
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

TEST_F(LapTableCharts, LegendWritesEachCaptionAboveALineInItsColour)
{
    TPixelImage image(200, 100);
    DrawLapTableLegend(image, {"1 Anna", "2 Ben"}, {0x0000FF, 0x00FF00}, ScreenLegendStyle());
    const int32_t h = TPixelImage::kTextHeight;
    ASSERT_EQ(image.Texts().size(), 2u);
    // Captions start 5 pixels in from the left and top.
    EXPECT_EQ(image.Texts()[0].x, 5);
    EXPECT_EQ(image.Texts()[0].y, 5);
    // Each entry is a caption, a 5-pixel gap and the line under it, with 5 more pixels before the
    // next caption: a pitch of 2h + 5.
    EXPECT_EQ(image.Texts()[1].y, 5 + 2 * h + 5);
    EXPECT_EQ(image.Texts()[0].font.color, KVGlobals().LapTableColors[1]);
    // The line under the first caption lies h + 5 below the caption's top, and is coloured at
    // least at x 5 and x 54.
    EXPECT_EQ(image.Pixel(5, 5 + h + 5), 0x0000FFu);
    EXPECT_EQ(image.Pixel(54, 5 + h + 5), 0x0000FFu);
    EXPECT_EQ(image.Pixel(30, 5 + 2 * h + 5 + h + 5), 0x00FF00u);
    // Untouched pixels keep the background colour, compared without its top byte.
    EXPECT_EQ(image.Pixel(100, 90), KVGlobals().LapTableColors[0] & 0xFFFFFFu);
    const TPoint extent = LapTableLegendExtent(image, {"1 Anna", "2 Ben"}, ScreenLegendStyle());
    // The height is the top margin of 5, plus two entries of 2h + 5, plus one more pixel.
    EXPECT_EQ(extent, (TPoint{60, 5 + 2 * (2 * h + 5) + 1}));
}

TEST_F(LapTableCharts, UnsavedTablesTakeTheirLaneColourAndSavedOnesTheirPositionColour)
{
    TTEStyles& styles = TEStyles();
    styles.Clear();
    ASSERT_TRUE(styles.Add("Screen"));
    // Slot colours of 0x02000010 + lane set each lane's colour apart from the position colours.
    for (size_t lane = 0; lane < 8; ++lane)
        styles.Get(1).SlotColors[lane] = static_cast<int32_t>(0x02000010 + lane);
    // The tables are on lanes 1, 2 and 3, and StoreShown(2) saves the second one.
    const TLapTableList shown = Add({{1000}, {1000}, {1000}});
    tables.StoreShown(2);
    // Lanes 1 and 3 take slot colours 0 and 2. The saved second table takes the position colour at
    // index 1.
    EXPECT_EQ(LapTableColors(shown),
              (std::vector<TColor>{0x02000010, KVGlobals().LapTableLaneColors[1], 0x02000012}));
    // Without the current configuration the position's colour stands in.
    KVGlobals().CurrentDisplayConfig = 2;
    // Only one style was added, so display configuration 2 has none. The first table then gets the
    // position colour at index 0 instead of its slot colour.
    EXPECT_EQ(LapTableColor(*shown[0], 1), KVGlobals().LapTableLaneColors[0]);
}

} // namespace LapTableChartsTest
} // namespace kv::test
