/*
 * Lays out and draws the lap-table charts. Pure functions turn lap tables and a canvas size into a
 * TChartFrame (the plot edges) and a TChartPlot (value range, lap count and one point list per
 * table). DrawChart then paints the background, five value lines, up to five lap lines and each
 * series on an ICanvas. DiagramPlot plots lap times. HeadToHeadPlot first runs HeadToHeadScale to
 * fix the laps and gap range, then plots each table's running-time gap to the leader. Colours and
 * the chosen table arrive separately, indexed by a series' 1-based Position. The legend's drawing
 * and its measurement share one layout and font.
 */
#include "results/LapTableCharts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/LapTables.h"
#include "model/SectionStyle.h"

namespace kv {

namespace {

// Value labels are written from x kFrameMargin, left of kPlotLeft, and lap labels just above the
// bottom edge, below height - kPlotBottomMargin; these margins are the room they get.
constexpr int32_t kPlotLeft = 50;
constexpr int32_t kPlotRightMargin = 10;
constexpr int32_t kPlotTop = 10;
constexpr int32_t kPlotBottomMargin = 20;
constexpr int32_t kFrameMargin = 2;     // lines stop this far from the edges
constexpr int kValueLineCount = 5;
constexpr int kMaxLapLines = 5;

constexpr TColor kReportBackground = 0xFFFFFF;
constexpr int32_t kScreenPenWidth = 1;
constexpr int32_t kScreenFontHeight = 8;
constexpr int32_t kReportPenWidth = 3;
constexpr int32_t kReportFontHeight = 16;
constexpr int32_t kScreenLegendLine = 50;
constexpr int32_t kReportLegendLine = 500;
constexpr int32_t kReportLegendPen = 6;
constexpr int32_t kReportLegendFont = 64;
constexpr int32_t kLegendMargin = 5;
// Half the value range of a chart whose values are all equal (ms).
constexpr int64_t kEmptyRangeHalfSpan = 2000;

// offset * extent div span, the fraction dropped; the middle of the extent
// when the span is empty.
int64_t ScaleOffset(int64_t offset, int64_t span, int64_t extent)
{
    // Span 0 happens with a single lap and gives the middle, e.g. extent 340 gives 170.
    if (span == 0)
        return extent / 2;
    // When offset * extent would leave the int64 range, the product is formed in long double
    // instead; otherwise e.g. offset 3, extent 340, span 4 gives 1020 / 4 = 255.
    if (offset != 0 && std::llabs(extent) > std::numeric_limits<int64_t>::max() / std::llabs(offset))
        return static_cast<int64_t>(static_cast<long double>(offset) * extent / span);
    return offset * extent / span;
}

// Clamps to the int32 range so an oversized scaled position or value saturates instead of wrapping
// when narrowed.
int32_t ToCoordinate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Gaps beyond the lap-time range are written at its end.
std::string ValueText(int64_t v)
{
    return LapTimeToText(ToCoordinate(v));
}

// Only size and colour are set; every other field keeps its TFontSpec default.
TFontSpec ChartFont(int32_t height, TColor color)
{
    TFontSpec f;
    f.size = height;
    f.color = color;
    return f;
}

const TKVGlobals& Settings() { return KVGlobals(); }
// The settings' LapTableColors hold the background, axis and grid colours in entries 0, 1 and 2,
// read afresh at every call.
TColor BackColor() { return Settings().LapTableColors[0]; }
TColor AxisColor() { return Settings().LapTableColors[1]; }
TColor GridColor() { return Settings().LapTableColors[2]; }

// Draws the grid only. Horizontal value lines get their lap time at the left, vertically centred
// on the line. Vertical lap lines get their lap number centred under them at the bottom edge. The
// pen is width 1 whatever the style. The font is reset for each line because its colour follows
// the line's axis or grid colour.
void DrawFrame(ICanvas& canvas, const TChartFrame& frame, const TChartPlot& plot, const TChartStyle& style)
{
    for (const TValueLine& line : ChartValueLines(frame, plot.VMin, plot.VMax)) {
        const TColor c = line.Axis ? AxisColor() : GridColor();
        canvas.SetPen(c, 1, TPenStyle::Solid);
        canvas.MoveTo(kFrameMargin, line.Y);
        canvas.LineTo(frame.Width - kFrameMargin, line.Y);
        canvas.SetFont(ChartFont(style.FontHeight, c));
        const std::string text = ValueText(line.Value);
        canvas.TextOut(kFrameMargin, line.Y - canvas.TextHeight(text) / 2, text);
    }
    for (const TLapLine& line : ChartLapLines(frame, plot.LapCount)) {
        const TColor c = line.Axis ? AxisColor() : GridColor();
        canvas.SetPen(c, 1, TPenStyle::Solid);
        canvas.MoveTo(line.X, kFrameMargin);
        canvas.LineTo(line.X, frame.Height - kFrameMargin);
        canvas.SetFont(ChartFont(style.FontHeight, c));
        const std::string text = IntToText(line.Lap);
        canvas.TextOut(line.X - canvas.TextWidth(text) / 2, frame.Height - kFrameMargin - canvas.TextHeight(text),
                       text);
    }
}

// k is a 1-based lap number; a table has lap k when k does not exceed its lap count.
bool HasLap(const TLapTable& t, int32_t k) { return k <= t.LapCount(); }

// All values equal would label every value line alike: the range is widened
// to a second a line around them (never below 0), so the lines read apart
// and the values still sit on the middle line where room allows.
void WidenEmptyRange(TChartPlot& plot)
{
    if (plot.VMin != plot.VMax)
        return;
    // E.g. all values 5000 give 3000 to 7000 with 5000 on the middle line; all values 1500 give 0
    // to 4000, the floor at 0 leaving them below the middle.
    plot.VMin = std::max<int64_t>(0, plot.VMin - kEmptyRangeHalfSpan);
    plot.VMax = plot.VMin + 2 * kEmptyRangeHalfSpan;
}

} // namespace

// The background follows the settings' diagram colour at call time; the report styles use fixed
// white instead.
TChartStyle ScreenChartStyle()
{
    return {BackColor(), false, kScreenPenWidth, kScreenFontHeight};
}

TChartStyle ReportChartStyle()
{
    return {kReportBackground, true, kReportPenWidth, kReportFontHeight};
}

TLegendStyle ScreenLegendStyle()
{
    return {BackColor(), kScreenLegendLine, kScreenPenWidth, kScreenFontHeight};
}

TLegendStyle ReportLegendStyle()
{
    return {kReportBackground, kReportLegendLine, kReportLegendPen, kReportLegendFont};
}

// E.g. a 400 × 300 canvas gives X0 50, X1 390, Y0 10, Y1 280.
TChartFrame ChartFrame(int32_t width, int32_t height)
{
    return {width, height, kPlotLeft, width - kPlotRightMargin, kPlotTop, height - kPlotBottomMargin};
}

int32_t ChartLapX(const TChartFrame& f, int32_t lap, int32_t lapCount)
{
    // Lap 1 lands on X0 and lap lapCount on X1; with the frame above and 5 laps, lap 3 is 50 + 2 *
    // 340 / 4 = 220.
    return ToCoordinate(f.X0 + ScaleOffset(int64_t{lap} - 1, int64_t{lapCount} - 1, int64_t{f.X1} - f.X0));
}

int32_t ChartValueY(const TChartFrame& f, int64_t value, int64_t vmin, int64_t vmax)
{
    // Screen y grows downward, so the scaled offset is taken from the bottom edge Y1: vmin maps to
    // Y1, vmax to Y0, and vmin == vmax puts every value at mid-height.
    return ToCoordinate(f.Y1 - ScaleOffset(value - vmin, vmax - vmin, int64_t{f.Y1} - f.Y0));
}

std::vector<TValueLine> ChartValueLines(const TChartFrame& f, int64_t vmin, int64_t vmax)
{
    std::vector<TValueLine> lines;
    const int64_t quarters = kValueLineCount - 1;
    for (int k = 1; k <= kValueLineCount; ++k) {
        TValueLine line;
        line.Y = ToCoordinate(f.Y1 - (k - 1) * (int64_t{f.Y1} - f.Y0) / quarters);
        line.Value = vmin + (k - 1) * (vmax - vmin) / quarters;
        line.Axis = k == 1 || k == kValueLineCount;
        lines.push_back(line);
    }
    return lines;
}

std::vector<TLapLine> ChartLapLines(const TChartFrame& f, int32_t lapCount)
{
    std::vector<TLapLine> lines;
    // Lines are spaced evenly across the plot, at most kMaxLapLines: no laps gives none, and one
    // lap gives a single line in the middle labelled 1.
    const int32_t n = std::min(kMaxLapLines, lapCount);
    for (int32_t j = 1; j <= n; ++j) {
        TLapLine line;
        line.X = ToCoordinate(f.X0 + ScaleOffset(j - 1, n - 1, int64_t{f.X1} - f.X0));
        // The label is the lap at that fraction of the range, fraction dropped: with 10 laps the
        // five lines read 1, 3, 5, 7 and 10.
        line.Lap = ToCoordinate(1 + ScaleOffset(j - 1, n - 1, int64_t{lapCount} - 1));
        line.Axis = j == 1 || j == n;
        lines.push_back(line);
    }
    return lines;
}

TChartPlot DiagramPlot(const TLapTableList& tables, const TChartFrame& frame)
{
    TChartPlot plot;
    // Starting at the extremes lets the first table with laps set both ends; tables without laps
    // add neither range nor lap count.
    int64_t vmin = std::numeric_limits<int64_t>::max();
    int64_t vmax = std::numeric_limits<int64_t>::min();
    for (const TLapTable* t : tables) {
        if (t->LapCount() == 0)
            continue;
        plot.LapCount = std::max(plot.LapCount, t->LapCount());
        vmin = std::min<int64_t>(vmin, t->MinLap());
        vmax = std::max<int64_t>(vmax, t->MaxLap());
    }
    if (plot.LapCount == 0)
        return plot;
    plot.Empty = false;
    plot.VMin = vmin;
    plot.VMax = vmax;
    // The local range is reread after widening so points are placed in the range the value lines
    // are labelled with.
    WidenEmptyRange(plot);
    vmin = plot.VMin;
    vmax = plot.VMax;
    for (size_t i = 0; i < tables.size(); ++i) {
        const TLapTable& t = *tables[i];
        if (t.LapCount() == 0)
            continue;
        TChartSeries s;
        // Position counts every table in the list, with or without laps, so it stays the index
        // into colours and the chosen position.
        s.Position = static_cast<int>(i) + 1;
        s.Points.reserve(static_cast<size_t>(t.LapCount()));
        for (int32_t k = 1; k <= t.LapCount(); ++k)
            s.Points.push_back({ChartLapX(frame, k, plot.LapCount), ChartValueY(frame, t.GetLap(k), vmin, vmax)});
        plot.Series.push_back(std::move(s));
    }
    return plot;
}

THeadToHeadScale HeadToHeadScale(const TLapTableList& tables)
{
    THeadToHeadScale scale;
    const size_t count = tables.size();
    // running holds each table's start time plus its laps so far; active marks tables that have
    // not yet run out of laps.
    std::vector<int64_t> running(count);
    std::vector<bool> active(count, true);
    int32_t laps = 0;
    for (size_t i = 0; i < count; ++i) {
        running[i] = tables[i]->StartTime;
        laps = std::max(laps, tables[i]->LapCount());
    }
    size_t activeCount = count;
    // A table missing lap k drops out once; the gap of lap k is the spread of running times among
    // the tables that have it.
    for (int32_t k = 1; k <= laps; ++k) {
        int64_t low = std::numeric_limits<int64_t>::max();
        int64_t high = std::numeric_limits<int64_t>::min();
        for (size_t i = 0; i < count; ++i) {
            const TLapTable& t = *tables[i];
            if (!HasLap(t, k)) {
                if (active[i]) {
                    active[i] = false;
                    --activeCount;
                }
                continue;
            }
            running[i] += t.GetLap(k);
            low = std::min(low, running[i]);
            high = std::max(high, running[i]);
        }
        if (low <= high)
            scale.MaxGap = std::max(scale.MaxGap, high - low);
        // With fewer than two tables left there is no gap to show, so the chart stops at the
        // previous lap. E.g. tables of 10, 7 and 4 laps give LapCount 7. A list of fewer than two
        // tables returns at lap 1 with LapCount 0.
        if (activeCount < 2)
            return {k - 1, scale.MaxGap};
    }
    // Reached only when at least two tables run to the last lap.
    scale.LapCount = laps;
    return scale;
}

TChartPlot HeadToHeadPlot(const TLapTableList& tables, const TChartFrame& frame)
{
    TChartPlot plot;
    // Fewer than two tables or a LapCount of 0 leave the plot Empty, so DrawChart shows only the
    // background.
    if (tables.size() < 2)
        return plot;
    const THeadToHeadScale scale = HeadToHeadScale(tables);
    if (scale.LapCount == 0)
        return plot;
    plot.Empty = false;
    plot.LapCount = scale.LapCount;
    // Gaps run from 0 (the leader) up to MaxGap; a MaxGap of 0 widens to 0 to 4000.
    plot.VMin = 0;
    plot.VMax = scale.MaxGap;
    WidenEmptyRange(plot);
    const size_t count = tables.size();
    // One series per table is created up front so Series[i] stays table i while points are added;
    // series left without points are removed at the end.
    std::vector<int64_t> running(count);
    for (size_t i = 0; i < count; ++i) {
        running[i] = tables[i]->StartTime;
        TChartSeries s;
        s.Position = static_cast<int>(i) + 1;
        s.Points.reserve(static_cast<size_t>(std::min(tables[i]->LapCount(), scale.LapCount)));
        plot.Series.push_back(std::move(s));
    }
    for (int32_t k = 1; k <= scale.LapCount; ++k) {
        // The leader is the smallest running time among tables with lap k. Running times build
        // exactly as in HeadToHeadScale, so each gap lies within 0 to MaxGap and inside the plot.
        int64_t leader = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < count; ++i)
            if (HasLap(*tables[i], k)) {
                running[i] += tables[i]->GetLap(k);
                leader = std::min(leader, running[i]);
            }
        const int32_t x = ChartLapX(frame, k, scale.LapCount);
        for (size_t i = 0; i < count; ++i)
            if (HasLap(*tables[i], k))
                plot.Series[i].Points.push_back({x, ChartValueY(frame, running[i] - leader, plot.VMin, plot.VMax)});
    }
    // Erasing keeps every series at one point or more, which DrawChart relies on.
    std::erase_if(plot.Series, [](const TChartSeries& s) { return s.Points.empty(); });
    return plot;
}

void DrawChart(ICanvas& canvas, const TChartPlot& plot, const std::vector<TColor>& colours, int chosen,
               const TChartStyle& style)
{
    // The grid is laid out from the canvas's own size, so the plot's points must have been built
    // with ChartFrame of this same size to line up with it.
    const TChartFrame frame = ChartFrame(canvas.Width(), canvas.Height());
    canvas.SetBrush(style.Background, TBrushStyle::Solid);
    canvas.FillRect({0, 0, frame.Width, frame.Height});
    if (plot.Empty)
        return;
    DrawFrame(canvas, frame, plot, style);
    // Points.front() needs a non-empty series, which both DiagramPlot and HeadToHeadPlot
    // guarantee.
    for (const TChartSeries& s : plot.Series) {
        const size_t index = static_cast<size_t>(s.Position - 1);
        // colours[Position - 1] is the table's colour; a position beyond the list falls back to
        // the axis colour.
        const TColor colour = index < colours.size() ? colours[index] : AxisColor();
        // Print mode ignores chosen, so every report line uses the style's pen.
        const bool thick = !style.PrintMode && s.Position == chosen;
        canvas.SetPen(colour, thick ? kChosenTablePenWidth : style.PenWidth, TPenStyle::Solid);
        // Lap by lap: one wide polyline through thousands of crossing laps
        // is far slower to fill than its segments.
        canvas.MoveTo(s.Points.front().x, s.Points.front().y);
        for (size_t k = 1; k < s.Points.size(); ++k)
            canvas.LineTo(s.Points[k].x, s.Points[k].y);
    }
}

// Per caption: text at y, a line in the table's colour kLegendMargin below the text, and the next
// caption 2 * h + kLegendMargin lower. LapTableLegendExtent measures this same layout with the
// same font.
void DrawLapTableLegend(ICanvas& canvas, const std::vector<std::string>& captions,
                        const std::vector<TColor>& colours, const TLegendStyle& style)
{
    canvas.SetBrush(style.Background, TBrushStyle::Solid);
    canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
    canvas.SetFont(ChartFont(style.FontHeight, AxisColor()));
    int32_t y = kLegendMargin;
    for (size_t i = 0; i < captions.size(); ++i) {
        const int32_t h = canvas.TextHeight(captions[i]);
        canvas.TextOut(kLegendMargin, y, captions[i]);
        // Captions beyond the colour list get the axis colour.
        canvas.SetPen(i < colours.size() ? colours[i] : AxisColor(), style.PenWidth, TPenStyle::Solid);
        canvas.MoveTo(kLegendMargin, y + h + kLegendMargin);
        canvas.LineTo(kLegendMargin + style.LineLength, y + h + kLegendMargin);
        y += 2 * h + kLegendMargin;
    }
}

// E.g. two captions 10 high: y runs 5, 30, 55, and the height is 55 plus the pen width so the last
// line's stroke fits. The width is the widest caption or the line length, plus a margin on each
// side.
TPoint LapTableLegendExtent(ICanvas& canvas, const std::vector<std::string>& captions, const TLegendStyle& style)
{
    canvas.SetFont(ChartFont(style.FontHeight, AxisColor()));
    int32_t width = style.LineLength;
    int32_t y = kLegendMargin;
    for (const std::string& caption : captions) {
        width = std::max(width, canvas.TextWidth(caption));
        y += 2 * canvas.TextHeight(caption) + kLegendMargin;
    }
    return {2 * kLegendMargin + width, y + style.PenWidth};
}

TColor LapTableColor(const TLapTable& table, int position)
{
    const TKVGlobals& g = Settings();
    // An unsaved table takes its lane's slot colour from the current display configuration only
    // when both lane and configuration are in range.
    if (!table.Saved) {
        const TTEStyles& styles = TEStyles();
        const int config = g.CurrentDisplayConfig;
        if (table.Lane >= 1 && table.Lane <= kSlotColorCount && config >= 1 && config <= styles.GetCount())
            return static_cast<TColor>(styles.Get(config).SlotColors[static_cast<size_t>(table.Lane - 1)]);
    }
    // Without a display configuration for its lane, a table keeps its
    // position's colour.
    const size_t index = static_cast<size_t>(std::clamp(position, 1, kMaxShownLapTables) - 1);
    // Position is clamped to 1..kMaxShownLapTables first, so 0 takes the first colour and anything
    // higher the last.
    return g.LapTableLaneColors[index];
}

std::vector<TColor> LapTableColors(const TLapTableList& tables)
{
    std::vector<TColor> colours;
    for (size_t i = 0; i < tables.size(); ++i)
        colours.push_back(LapTableColor(*tables[i], static_cast<int>(i) + 1));
    return colours;
}

TLapTableList ShownTables(const TLapTables& tables)
{
    TLapTableList list;
    // Shown is 1-based; the list holds addresses of the objects Shown returns and owns none of
    // them.
    for (int32_t i = 1; i <= tables.ShownCount(); ++i)
        list.push_back(&tables.Shown(i));
    return list;
}

} // namespace kv
