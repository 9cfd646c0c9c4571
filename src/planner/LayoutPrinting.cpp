#include "planner/LayoutPrinting.h"

#include <algorithm>
#include <cmath>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "model/PieceCounting.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/EditorState.h"
#include "planner/LayoutDrawing.h"

namespace kv {

namespace {

constexpr float kLineHeightFactor = 1.05f;
constexpr const char* kUnderline = "==========================";
// The text block's lines: the lane lengths, and the first piece line.
constexpr size_t kLaneLine = 3;
constexpr size_t kFirstPieceLine = 5;
constexpr const char* kLaneSeparator = " / ";
// The print font shrinks no further than this to get the text block on the page.
constexpr int kMinPrintFontSize = 4;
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

// The page moved down by `dy` rows. The drawing's mapping always puts the
// top of its picture on row 0 (a target's top only makes it shorter), so a
// picture that is to begin at the top margin is drawn on a shifted page.
class TShiftedCanvas final : public ICanvas {
public:
    TShiftedCanvas(ICanvas& page, int32_t dy) : m_page(page), m_dy(dy) {}

    int32_t Width() const override { return m_page.Width(); }
    int32_t Height() const override { return m_page.Height() - m_dy; }
    TColor Pixel(int32_t x, int32_t y) const override { return m_page.Pixel(x, y + m_dy); }
    void SetPixel(int32_t x, int32_t y, TColor color) override { m_page.SetPixel(x, y + m_dy, color); }
    void SetPen(TColor color, int32_t width, TPenStyle style) override { m_page.SetPen(color, width, style); }
    void SetBrush(TColor color, TBrushStyle style) override { m_page.SetBrush(color, style); }
    void SetFont(const TFontSpec& font) override { m_page.SetFont(font); }
    void SetPenMode(TPenMode mode) override { m_page.SetPenMode(mode); }
    bool CanInvert() const override { return m_page.CanInvert(); }
    void MoveTo(int32_t x, int32_t y) override { m_page.MoveTo(x, y + m_dy); }
    void LineTo(int32_t x, int32_t y) override { m_page.LineTo(x, y + m_dy); }
    void Polyline(const std::vector<TPoint>& points) override { m_page.Polyline(Shifted(points)); }
    void Polygon(const std::vector<TPoint>& points) override { m_page.Polygon(Shifted(points)); }
    void Rectangle(const TRect& r) override { m_page.Rectangle(Shifted(r)); }
    void FillRect(const TRect& r) override { m_page.FillRect(Shifted(r)); }
    void Ellipse(const TRect& r) override { m_page.Ellipse(Shifted(r)); }
    void TextOut(int32_t x, int32_t y, const std::string& utf8) override { m_page.TextOut(x, y + m_dy, utf8); }
    void ClipTo(const TRect* r) override
    {
        const TRect shifted = r ? Shifted(*r) : TRect{};
        m_page.ClipTo(r ? &shifted : nullptr);
    }
    int32_t TextWidth(const std::string& utf8) override { return m_page.TextWidth(utf8); }
    int32_t TextHeight(const std::string& utf8) override { return m_page.TextHeight(utf8); }

private:
    std::vector<TPoint> Shifted(std::vector<TPoint> points) const
    {
        for (TPoint& p : points)
            p.y += m_dy;
        return points;
    }
    TRect Shifted(TRect r) const
    {
        r.top += m_dy;
        r.bottom += m_dy;
        return r;
    }

    ICanvas& m_page;
    int32_t m_dy;
};

// Whether a page's picture is widened to hold the free annotations' texts.
enum class TTexts : uint8_t { AsMeasured, Whole };

// The layout drawn into `picture` (page pixels) with the view fractions.
void DrawPicture(TLayoutDrawingContext& context, ICanvas& page, const TRect& picture, float xOffset, float xExtent,
                 float yOffset, float yExtent, const TLayoutVisibility& show, TTexts texts = TTexts::AsMeasured)
{
    // Pieces beyond the page's part of the view stay off the margins.
    struct TClip {
        ICanvas& page;
        explicit TClip(ICanvas& p, const TRect& r) : page(p) { page.ClipTo(&r); }
        ~TClip() { page.ClipTo(nullptr); }
    } clip(page, picture);
    TShiftedCanvas shifted(page, picture.top);
    if (texts == TTexts::Whole)
        FitFreeAnnotationTexts(context, shifted, picture.left, 0, picture.right, picture.bottom - picture.top, show);
    DrawMeasuredLayout(context, nullptr, picture.left, 0, picture.right, picture.bottom - picture.top, shifted, true,
                       xOffset, xExtent, yOffset, yExtent, show);
}

// The part of the page inside the margins.
TRect InsideMargins(const ILayoutPrinter& printer, const TPoint& margins)
{
    return {margins.x, margins.y, printer.PageWidth() - margins.x, printer.PageHeight() - margins.y};
}

// One job: the layout inside the margins with the view fractions, and the label.
void PrintPage(TLayoutDrawingContext& context, ILayoutPrinter& printer, const TPoint& margins, float xOffset,
               float yOffset, float extent, const TLayoutVisibility& show, const std::string& label,
               TTexts texts = TTexts::AsMeasured)
{
    ICanvas& canvas = printer.BeginJob();
    DrawPicture(context, canvas, InsideMargins(printer, margins), xOffset, extent, yOffset, extent, show, texts);
    WriteLabel(canvas, margins, LabelOffset(printer), label);
    printer.EndJob();
}

// A piece line of the part list: the description padded to a fixed width,
// a blank and the number used.
std::pair<std::string, std::string> SplitPieceLine(const std::string& line)
{
    const size_t blank = line.find_last_of(' ');
    if (blank == std::string::npos)
        return {line, {}};
    const size_t end = line.find_last_not_of(' ', blank);
    return {end == std::string::npos ? std::string() : line.substr(0, end + 1), line.substr(blank + 1)};
}

// The piece lines padded only as far as the longest description needs, so
// that they fit beside the picture.
void CompactPieceLines(std::vector<std::string>& lines)
{
    size_t widest = 0;
    for (size_t i = kFirstPieceLine; i < lines.size(); ++i)
        widest = std::max(widest, Win1252Length(SplitPieceLine(lines[i]).first));
    for (size_t i = kFirstPieceLine; i < lines.size(); ++i) {
        auto [description, number] = SplitPieceLine(lines[i]);
        description.append(widest - Win1252Length(description) + 1, ' ');
        lines[i] = description + number;
    }
}

// The lane lengths broken after a separator wherever the line would be
// wider than `width`; every lane stays whole on one line.
std::vector<std::string> WrapLaneLine(ICanvas& canvas, const std::string& line, int32_t width)
{
    std::vector<std::string> wrapped;
    std::string current;
    size_t from = 0;
    while (from <= line.size()) {
        const size_t sep = line.find(kLaneSeparator, from);
        const std::string lane = line.substr(from, sep == std::string::npos ? std::string::npos : sep - from);
        const std::string joined = current.empty() ? lane : current + kLaneSeparator + lane;
        if (!current.empty() && canvas.TextWidth(joined) > width) {
            wrapped.push_back(current);
            current = lane;
        } else {
            current = joined;
        }
        if (sep == std::string::npos)
            break;
        from = sep + std::string(kLaneSeparator).size();
    }
    wrapped.push_back(current);
    return wrapped;
}

struct TTextBlock {
    std::vector<std::string> Lines;
    int32_t LineHeight = 0;
    int32_t Width = 0;
    int32_t Height() const { return LineHeight * static_cast<int32_t>(Lines.size()); }
};

// The block's lines in the canvas's current font, the lane lengths wrapped
// to `width`.
TTextBlock MeasureTextBlock(ICanvas& canvas, const std::vector<std::string>& lines, int32_t width)
{
    TTextBlock b;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == kLaneLine) {
            for (std::string& part : WrapLaneLine(canvas, lines[i], width))
                b.Lines.push_back(std::move(part));
        } else {
            b.Lines.push_back(lines[i]);
        }
    }
    b.LineHeight = std::max(1, RoundHalfEven(kLineHeightFactor * static_cast<float>(canvas.TextHeight("Ag"))));
    for (const std::string& line : b.Lines)
        b.Width = std::max(b.Width, canvas.TextWidth(line));
    return b;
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
    const auto& lengths = context.Measure.Extent.LaneLengths;
    std::string slots;
    for (size_t lane = 0; lane < lengths.size(); ++lane) {
        if (lane > 0)
            slots += " / ";
        slots += "Slot " + std::to_string(lane + 1) + ":" + gma.LengthToText(RoundHalfEven(lengths[lane]));
    }
    lines.push_back(slots);
    lines.emplace_back();
    const std::vector<std::string> pieces = CountedPieceLines(*context.Catalogue, context.Measure.Pieces);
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
    // The picture's place on the page.
    TRect target = InsideMargins(printer, m);
    // Where the text block may go, in page rows and columns.
    TRect area{m.x, m.y, pw - m.x, ph - m.y};
    const bool below = graphic && text && !printer.Landscape();
    if (graphic && text && printer.Landscape()) {
        target.right = pw / 2 - m.x / 2;
        area.left = target.right + m.x;
    }
    ICanvas& canvas = printer.BeginJob();
    TTextBlock block;
    TFontSpec font = PrintFont();
    if (text) {
        // The counts and lengths are those of the layout's kept measure.
        std::vector<std::string> lines = PrintedPartList(context);
        CompactPieceLines(lines);
        // Below the picture the text takes the lower half, or as much more
        // (up to three quarters of the page) as it needs; then the font
        // shrinks until every line is on the paper.
        const int32_t lowestTop = below ? ph / 4 : area.top;
        for (;;) {
            canvas.SetFont(font);
            block = MeasureTextBlock(canvas, lines, area.Width());
            const bool fits = block.Width <= area.Width() && block.Height() <= area.bottom - lowestTop;
            if (fits || font.size <= kMinPrintFontSize)
                break;
            --font.size;
        }
        if (below) {
            area.top = std::max(lowestTop, std::min(ph / 2, area.bottom - block.Height()));
            target.bottom = area.top - block.LineHeight;
        }
    }
    if (graphic)
        DrawPicture(context, canvas, target, 0.0f, 1.0f, 0.0f, 1.0f, show);
    if (text) {
        canvas.SetBrush(kPaletteWhite);
        canvas.SetFont(font);
        int32_t y = area.top;
        for (const std::string& s : block.Lines) {
            canvas.TextOut(area.left, y, s);
            y += block.LineHeight;
        }
    }
    printer.EndJob();
}

TRasterPage RasterPageView(const TLayoutDrawingContext& context, const ILayoutPrinter& printer, int columns,
                           int rows, float border, int column, int row)
{
    // The picture's place on a page, and the layout's box with the drawing's
    // margin, which the view box of that place holds centred: the part of
    // the view's width and height the box takes.
    const TPoint m = PrintMargins(printer, border);
    const double tw = static_cast<double>(printer.PageWidth()) - 2.0 * m.x;
    const double th = static_cast<double>(printer.PageHeight()) - 2.0 * m.y;
    const double margin = 1.0 + 2.0 * static_cast<double>(KVGlobals().DrawingBorder);
    const double kx = (static_cast<double>(context.MaxX) - context.MinX) * margin / tw;
    const double ky = (static_cast<double>(context.MaxY) - context.MinY) * margin / th;
    double boxWidth = 1.0;
    double boxHeight = 1.0;
    if (tw > 0.0 && th > 0.0 && (kx > 0.0 || ky > 0.0)) {
        if (ky >= kx)
            boxWidth = kx / ky;
        else
            boxHeight = ky / kx;
    }
    // Each page shows the same part of the view's width and height: a
    // column's share of the width, or more when the rows would not hold
    // the box's height. The pages together lie centred over the box.
    const double e = std::max({1.0 / columns, boxWidth / columns, boxHeight / rows});
    const double x0 = 0.5 - columns * e / 2.0;
    const double y0 = 0.5 - rows * e / 2.0;
    return {static_cast<float>(x0 + (column - 1) * e), static_cast<float>(y0 + (row - 1) * e),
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
    if (!context.Layout)
        return false;
    TTrackLayout& layout = *context.Layout;
    const int32_t count = layout.Track1().GetCount();
    const auto ranges = PrintPartRanges(count, parts);
    if (ranges.empty())
        return false;
    const TPoint m = PrintMargins(printer, border);
    const TMeasureOptions options = MeasureOptionsOf(KVGlobals());
    // Each page shows its part as a layout of its own, so the part is
    // measured (the parallel chains take its visibility); afterwards every
    // piece shows again and the whole layout is measured as before, also
    // when a page fails.
    struct TAllVisible {
        TLayoutDrawingContext& context;
        int32_t count;
        TMeasureOptions options;
        ~TAllVisible()
        {
            context.Layout->SetSectionsVisible(1, count, 1);
            MeasureDrawnLayout(context, options);
        }
    } restore{context, count, options};
    for (size_t k = 0; k < ranges.size(); ++k) {
        layout.SetSectionsVisible(1, count, 0);
        layout.SetSectionsVisible(ranges[k].first, ranges[k].second, 1);
        MeasureDrawnLayout(context, options);
        // A part fills its page, so a text at its edge would run off the
        // picture: the page takes the texts whole.
        PrintPage(context, printer, m, 0.0f, 0.0f, 1.0f, show, std::to_string(k + 1), TTexts::Whole);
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
