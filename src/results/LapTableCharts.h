#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Canvas.h"

// The charts of the lap-table viewer: the lap-time diagram, the head-to-head
// chart (each table's gap to the leader, lap by lap) and the legend. The
// geometry is computed first as plain numbers (a frame of value and lap
// lines and one polyline per table) and then drawn on a canvas.
//
// The plot area runs from x 50 to width - 10 and from y 10 (top) to
// height - 20 (bottom). Positions use integer division that drops the
// fraction, worked in 64 bits: a page-sized picture times a gap of tens of
// minutes leaves the 32-bit range. An empty range (its two ends equal)
// puts the position in the middle of the plot area, as the range mapping
// does for an empty source range. Tables are given in display order;
// a table's position is its 1-based place in that order.

namespace kv {

class TLapTable;
class TLapTables;

using TLapTableList = std::vector<const TLapTable*>;

// How a chart is drawn: its background, whether it is for print (the chosen
// table is then not drawn thicker), the pen width of the table lines and
// the font height in points at 96 pixels per inch.
struct TChartStyle {
    TColor Background = 0;
    bool PrintMode = false;
    int32_t PenWidth = 1;
    int32_t FontHeight = 8;
};

struct TLegendStyle {
    TColor Background = 0;
    int32_t LineLength = 50;
    int32_t PenWidth = 1;
    int32_t FontHeight = 8;
};

// The pen of the table chosen in the viewer, on screen.
constexpr int32_t kChosenTablePenWidth = 3;
// The canvas resolution at which a chart's font height is meant.
constexpr int kChartFontDpi = 96;

// On screen: the diagram colours of the settings, pen 1, font 8.
TChartStyle ScreenChartStyle();
// In the report: white, print mode, pen 3, font 16.
TChartStyle ReportChartStyle();
// The legend window: the diagram background, line 50, pen 1, font 8.
TLegendStyle ScreenLegendStyle();
// In the report: white, line 500, pen 6, font 64.
TLegendStyle ReportLegendStyle();

struct TChartFrame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t X0 = 0;
    int32_t X1 = 0;
    int32_t Y0 = 0;
    int32_t Y1 = 0;
};

TChartFrame ChartFrame(int32_t width, int32_t height);

// x of lap k (1-based) on a chart of lapCount laps.
int32_t ChartLapX(const TChartFrame& frame, int32_t lap, int32_t lapCount);
// y of a value between vmin (bottom) and vmax (top).
int32_t ChartValueY(const TChartFrame& frame, int64_t value, int64_t vmin, int64_t vmax);

// The five horizontal lines from the bottom (vmin) to the top (vmax); the
// first and last in the axis colour.
struct TValueLine {
    int32_t Y = 0;
    int64_t Value = 0;
    bool Axis = false;
    bool operator==(const TValueLine&) const = default;
};
std::vector<TValueLine> ChartValueLines(const TChartFrame& frame, int64_t vmin, int64_t vmax);

// The vertical lines: five, or one per lap when there are fewer laps.
struct TLapLine {
    int32_t X = 0;
    int32_t Lap = 0;
    bool Axis = false;
    bool operator==(const TLapLine&) const = default;
};
std::vector<TLapLine> ChartLapLines(const TChartFrame& frame, int32_t lapCount);

// One table's line: its position and its points in lap order.
struct TChartSeries {
    int Position = 0;
    std::vector<TPoint> Points;
};

// What a chart shows. Empty: nothing but the background.
struct TChartPlot {
    bool Empty = true;
    int32_t LapCount = 0;
    int64_t VMin = 0;
    int64_t VMax = 0;
    std::vector<TChartSeries> Series;
};

// Lap times over laps, one line per table with laps; a table without laps
// has no line, and without any lap the chart is empty.
TChartPlot DiagramPlot(const TLapTableList& tables, const TChartFrame& frame);

// The head-to-head chart's extent: the laps it runs to and the largest gap.
// Running times start at each table's start time; a table without lap k
// drops out, and once fewer than two tables are left the chart ends at the
// lap before.
struct THeadToHeadScale {
    int32_t LapCount = 0;
    int64_t MaxGap = 0;
    bool operator==(const THeadToHeadScale&) const = default;
};
THeadToHeadScale HeadToHeadScale(const TLapTableList& tables);
// Each table's gap to the leader (the smallest running time) at every lap
// it has up to the chart's end. Empty with fewer than two tables or no lap
// two tables share.
TChartPlot HeadToHeadPlot(const TLapTableList& tables, const TChartFrame& frame);

// Fills the canvas with the background and draws the frame and the lines.
// colours[i] is the colour of position i + 1; chosen is the position drawn
// thicker on screen (0 for none).
void DrawChart(ICanvas& canvas, const TChartPlot& plot, const std::vector<TColor>& colours, int chosen,
               const TChartStyle& style);

// Each caption with a line in its table's colour below it.
void DrawLapTableLegend(ICanvas& canvas, const std::vector<std::string>& captions,
                        const std::vector<TColor>& colours, const TLegendStyle& style);
// The size the legend takes on the canvas (its fonts measured there).
TPoint LapTableLegendExtent(ICanvas& canvas, const std::vector<std::string>& captions, const TLegendStyle& style);

// A table's colour at its display position: an unsaved table in its lane's
// slot colour of the current display configuration, a saved one in the
// lap-table colour of its position.
TColor LapTableColor(const TLapTable& table, int position);
std::vector<TColor> LapTableColors(const TLapTableList& tables);

// The shown tables of a track's lap tables, in display order.
TLapTableList ShownTables(const TLapTables& tables);

} // namespace kv
