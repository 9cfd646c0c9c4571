#include "planner/LayoutPrinting.h"

#include <cmath>

#include "core/GMA.h"
#include "core/Numbers.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/EditorState.h"
#include "planner/LayoutDrawing.h"

namespace kv {

namespace {

constexpr float kLineHeightFactor = 1.05f;
constexpr const char* kUnderline = "==========================";
// The label line lies this many font sizes (in pixels) below the top margin.
constexpr int32_t kLabelLineFactor = 10;
constexpr int kPointsPerInch = 72;

TFontSpec PrintFont()
{
    TFontSpec font;
    font.name = kPrintFontName;
    font.size = kPrintFontSize;
    return font;
}

// The offset of a page label below the top margin.
int32_t LabelOffset(const ILayoutPrinter& printer)
{
    return (kPrintFontSize * printer.PixelsPerInch() / kPointsPerInch) * kLabelLineFactor;
}

void WriteLabel(ICanvas& canvas, const TPoint& margins, int32_t offset, const std::string& label)
{
    canvas.SetBrush(kPaletteWhite);
    canvas.SetFont(PrintFont());
    canvas.TextOut(margins.x, margins.y + offset, label);
}

// One job: the layout in the page rectangle with the view fractions, and the label.
void PrintPage(TLayoutDrawingContext& context, ILayoutPrinter& printer, const TPoint& margins, float xOffset,
               float yOffset, float extent, const TLayoutVisibility& show, const std::string& label)
{
    const int32_t pw = printer.PageWidth();
    const int32_t ph = printer.PageHeight();
    ICanvas& canvas = printer.BeginJob();
    DrawTrackLayout(context, nullptr, margins.x, margins.y, pw - margins.x, ph + margins.y, canvas, true, xOffset,
                    extent, yOffset, extent, show);
    WriteLabel(canvas, margins, LabelOffset(printer), label);
    printer.EndJob();
}

} // namespace

TPoint PrintMargins(const ILayoutPrinter& printer, float border)
{
    return {RoundHalfEven(static_cast<double>(printer.PageWidth()) * border),
            RoundHalfEven(static_cast<double>(printer.PageHeight()) * border)};
}

std::vector<std::string> PrintedPartList(const TLayoutDrawingContext& context)
{
    const TGMA& gma = GMA();
    std::vector<std::string> lines;
    lines.push_back(context.Track ? context.Track->Name : std::string());
    lines.push_back(kUnderline);
    // The layout's own space, as the editor shows it: the picture's box
    // also holds the annotations and the floor plan.
    lines.push_back(gma.GetMessage("Main", "SpaceNeeded") + " " + SpaceNeededText(context));
    std::string slots;
    for (size_t lane = 0; lane < context.LaneLengths.size(); ++lane) {
        if (lane > 0)
            slots += " / ";
        slots += "Slot " + std::to_string(lane + 1) + ":" + gma.LengthToText(RoundHalfEven(context.LaneLengths[lane]));
    }
    lines.push_back(slots);
    lines.emplace_back();
    std::vector<std::string> pieces;
    context.Catalogue->ListCountedPieces(pieces);
    lines.insert(lines.end(), pieces.begin(), pieces.end());
    return lines;
}

void PrintLayoutOnePage(TLayoutDrawingContext& context, ILayoutPrinter& printer, int content, float border,
                        const TLayoutVisibility& show)
{
    const bool graphic = content == GraphicsOnly || content == GraphicsAndPartList;
    const bool text = content == PartListOnly || content == GraphicsAndPartList;
    const int32_t pw = printer.PageWidth();
    const int32_t ph = printer.PageHeight();
    const TPoint m = PrintMargins(printer, border);
    TRect target{m.x, m.y, pw - m.x, ph + m.y};
    TPoint textAt = m;
    if (graphic && text) {
        if (printer.Landscape()) {
            target.right = pw / 2 - m.x / 2;
            textAt = {target.right + m.x, m.y};
        } else {
            target.bottom = ph / 2 + m.y / 2;
            textAt = {m.x, target.bottom + m.y};
        }
    }
    ICanvas& canvas = printer.BeginJob();
    // Measured in the canvas's own font, before the print font is set.
    const int32_t line = RoundHalfEven(kLineHeightFactor * static_cast<float>(canvas.TextHeight("Ag")));
    if (graphic)
        DrawTrackLayout(context, nullptr, target.left, target.top, target.right, target.bottom, canvas, true, 0.0f,
                        1.0f, 0.0f, 1.0f, show);
    if (text) {
        canvas.SetBrush(kPaletteWhite);
        canvas.SetFont(PrintFont());
        int32_t y = textAt.y + line;
        for (const std::string& s : PrintedPartList(context)) {
            canvas.TextOut(textAt.x, y, s);
            y += line;
        }
    }
    printer.EndJob();
}

TRasterPage RasterPageView(const TLayoutDrawingContext& context, const ILayoutPrinter& printer, int columns,
                           int rows, float border, int column, int row)
{
    const double pw = printer.PageWidth();
    const double ph = printer.PageHeight();
    double e = 1.0 / columns;
    const double a = static_cast<double>(rows) / columns / 2.0;
    const double wt = columns * (pw - 2.0 * border * pw);
    const double ht = rows * (ph - 2.0 * border * ph);
    const double boxWidth = static_cast<double>(context.MaxX) - context.MinX;
    // An empty box needs no more room than the pages give.
    if (boxWidth > 0.0) {
        const double hn = wt / boxWidth * (static_cast<double>(context.MaxY) - context.MinY);
        if (hn > ht)
            e = e / ht * hn;
    }
    return {static_cast<float>((column - 1) * e), static_cast<float>((row - 1) * e + (0.5 - a)),
            static_cast<float>(e)};
}

std::string RasterPageLabel(int column, int row, int rows)
{
    return std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(rows - row + 1);
}

void PrintLayoutRaster(TLayoutDrawingContext& context, ILayoutPrinter& printer, int columns, int rows, float border,
                       const TLayoutVisibility& show)
{
    const TPoint m = PrintMargins(printer, border);
    for (int i = 1; i <= columns; ++i)
        for (int j = 1; j <= rows; ++j) {
            const TRasterPage page = RasterPageView(context, printer, columns, rows, border, i, j);
            PrintPage(context, printer, m, page.XOffset, page.YOffset, page.Extent, show, RasterPageLabel(i, j, rows));
        }
}

std::vector<std::pair<int32_t, int32_t>> PrintPartRanges(int32_t count, int parts)
{
    std::vector<std::pair<int32_t, int32_t>> ranges;
    if (parts <= 0 || count < parts)
        return ranges;
    int32_t from = 1;
    for (int k = 1; k <= parts; ++k) {
        const int32_t to = RoundHalfEven(static_cast<double>(count) / parts * k);
        ranges.emplace_back(from, to);
        from = to + 1;
    }
    return ranges;
}

bool PrintLayoutSections(TLayoutDrawingContext& context, ILayoutPrinter& printer, int parts, float border,
                         const TLayoutVisibility& show)
{
    TTrackLayout& layout = context.Track->Layout;
    const int32_t count = layout.Track1().GetCount();
    const auto ranges = PrintPartRanges(count, parts);
    if (ranges.empty())
        return false;
    const TPoint m = PrintMargins(printer, border);
    // Every piece shows again also when a page fails.
    struct TAllVisible {
        TTrackLayout& layout;
        int32_t count;
        ~TAllVisible() { layout.SetSectionsVisible(1, count, 1); }
    } restore{layout, count};
    for (size_t k = 0; k < ranges.size(); ++k) {
        layout.SetSectionsVisible(1, count, 0);
        layout.SetSectionsVisible(ranges[k].first, ranges[k].second, 1);
        PrintPage(context, printer, m, 0.0f, 0.0f, 1.0f, show, std::to_string(k + 1));
    }
    return true;
}

std::optional<int> SuggestRowCount(const TLayoutDrawingContext& context, int32_t pageWidth, int32_t pageHeight,
                                   float border, int columns)
{
    const double boxWidth = static_cast<double>(context.MaxX) - context.MinX;
    const double boxHeight = static_cast<double>(context.MaxY) - context.MinY;
    const double printableHeight = pageHeight - pageHeight * static_cast<double>(border) * 2.0;
    if (boxWidth <= 0.0 || printableHeight <= 0.0)
        return std::nullopt;
    const double layoutAspect = boxWidth / boxHeight;  // a flat box: infinite, one row
    const double pageAspect = (pageWidth - pageWidth * static_cast<double>(border) * 2.0) / printableHeight;
    const double rows = std::trunc(pageAspect / layoutAspect * columns) + 1.0;
    if (!(rows <= kMaxRasterRows))
        return std::nullopt;
    return static_cast<int>(rows);
}

std::pair<int, int> SuggestColumnsAndRows(const TLayoutDrawingContext& context, int32_t pageWidth,
                                          int32_t pageHeight, float border, int columns)
{
    for (int c = std::max(columns, 1); c >= 1; --c)
        if (const auto rows = SuggestRowCount(context, pageWidth, pageHeight, border, c))
            return {c, *rows};
    return {1, kMaxRasterRows};
}

} // namespace kv
