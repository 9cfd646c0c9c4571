/*
 * Draws a measured track layout onto an ICanvas and moves the highlighted piece of the first
 * chain. SetupLayoutDrawing binds a track and canvas to the context and resets its view;
 * MeasureDrawnLayout or MeasureDrawnCopy prepares and measures the layout (the latter on a copy);
 * FitFreeAnnotationTexts may widen the stored measure for annotation texts; DrawMeasuredLayout
 * then computes the view from that stored measure and paints. One TLayoutPainter per drawing walks
 * the drawing order pass by pass, counts each piece against a running stock so that pieces beyond
 * it get the unavailable colours, can write listing lines, and paints the enabled elements. Free
 * annotations and the room outline are drawn after the pieces. The section moves change
 * CurrentSection and repaint the whole picture with the context's stored offsets and extents.
 */
#include "planner/LayoutDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/Errors.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/SectionGeometry.h"
#include "model/SectionStyle.h"
#include "model/TrackLayout.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LaneLengths.h"
#include "planner/PieceCounting.h"
#include "planner/SlotPaths.h"

namespace kv {

namespace {

// Fill that clears the target rectangle before each drawing.
constexpr TColor kWhite = 0x00FFFFFF;
constexpr TColor kFloorPlanPen = 0;
// Zoomed sizes stop here: far beyond any screen, short of an overflow.
constexpr double kMaxZoomedPixels = 32767.0;
// How often the box is widened for the texts of the free annotations.
constexpr int kAnnotationFitPasses = 8;
// A grid with more lines than this many per pixel shows nothing but a blot.
constexpr double kMaxGridLinesPerPixel = 0.5;

TColor Colour(int32_t stored) { return static_cast<TColor>(stored); }

// Pixels for `mm` of the full view at pixels-per-mm `scale` and view width `xExtent`.
int32_t ZoomedPixelsAt(float scale, float mm, float xExtent)
{
    // The result grows with 1 / xExtent: Scale 0.2, 50 mm and extent 0.5 give 0.2 × 50 / 0.5 = 20
    // pixels.
    const double pixels = static_cast<double>(scale) * mm / xExtent;
    if (!(pixels < kMaxZoomedPixels))   // also a zero extent
        return static_cast<int32_t>(kMaxZoomedPixels);
    // A NaN or infinite value fails the comparison above and gets the cap; anything below one
    // pixel, negatives included, becomes 1.
    return pixels < 1.0 ? 1 : RoundHalfEven(pixels);
}

// The font of a text of `size`, `pixelHeight` high.
TFontSpec TextFont(const std::string& fontName, uint8_t size, bool bold, bool italic, bool underline,
                   int32_t pixelHeight)
{
    TFontSpec font;
    font.name = fontName;
    font.size = size;
    font.pixelHeight = pixelHeight;
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    return font;
}

// Pen and fill of one element.
struct TPenFill {
    TColor Pen = 0;
    TColor Fill = 0;
};

// Leaves the canvas in the copy mode however the inverting drawing ends.
class TInvertedPen {
public:
    // The pen mode is set for the object's lifetime; copying is deleted, so the copy mode is
    // restored exactly once, also when drawing throws.
    explicit TInvertedPen(ICanvas& canvas) : m_canvas(canvas) { m_canvas.SetPenMode(TPenMode::Not); }
    ~TInvertedPen() { m_canvas.SetPenMode(TPenMode::Copy); }
    TInvertedPen(const TInvertedPen&) = delete;
    TInvertedPen& operator=(const TInvertedPen&) = delete;

private:
    ICanvas& m_canvas;
};

// One drawing of a measured layout from the pieces on: the element routines share
// the canvas, the window and the display configuration.
class TLayoutPainter {
public:
    // Whether there is a picture, the display configuration and the clamped curve step are fixed
    // when the painter is made and hold for its whole drawing.
    TLayoutPainter(TLayoutDrawingContext& context, ICanvas& canvas, const TFloorPlanView& window, float xExtent,
                   bool draw, const TLayoutVisibility& show, std::vector<std::string>* lines)
        : m_c(context), m_canvas(canvas), m_layout(*context.Layout), m_catalogue(*context.Catalogue),
          m_window(window), m_xExtent(xExtent), m_graphics(context.HasTargetArea()), m_draw(draw), m_show(show),
          m_lines(lines), m_config(KVGlobals().CurrentDisplayConfig), m_step(ClampCurveStep(KVGlobals().CurveStep))
    {
    }

    void DrawAllSections();
    void DrawFreeAnnotations();

private:
    // The display configuration, looked up when something is painted, so
    // that a drawing without a picture needs none.
    const TTEStyle& Style()
    {
        // The first call stores the pointer and later calls reuse it.
        if (!m_style)
            m_style = &m_c.Styles->Get(m_config);
        return *m_style;
    }

    TPoint Map(float x, float y) const { return MapLayoutPoint(m_window, x, y); }
    std::vector<TPoint> MapArray(const TTrackLayoutSectionPointBlock::TPointArray& a, int from, int to) const;
    std::vector<TPoint> MapPath(const std::vector<TWorldPoint>& path) const;
    std::vector<TPoint> PointArray(const TDrawnPiece& p, int n) const;
    // A size of `mm` at full view, in pixels at the current zoom (at least 1).
    int32_t ZoomedPixels(float mm) const;
    // Only pieces of chain 1 can be the current one, as CurrentSection counts along that chain.
    bool IsCurrent(const TDrawnPiece& p) const { return p.Chain == 1 && p.Index == m_c.CurrentSection; }
    bool Highlighted(const TDrawnPiece& p) const { return IsCurrent(p) && m_c.HighlightCurrentSection; }
    // Asked after the piece itself has been counted, so a remaining stock of exactly 0 still
    // counts as available.
    bool Available(const TPieceKind& kind) const { return m_stock.Remaining(kind) >= 0; }

    void DrawGrid();
    void DrawLayoutSection(const TDrawnPiece& p, bool countIt, bool drawIt, std::vector<std::string>* lines);
    TPenFill GetSectionColours(const TSectionStyle& s, bool available, bool highlighted, int32_t normal,
                               int32_t unavailable);
    std::array<TColor, 2> GetLaneColours(const TDrawnPiece& p);
    void Shape(const std::vector<TPoint>& points, bool filled, const TPenFill& colours, uint8_t brush, bool closed);
    void DrawSectionBody(const TDrawnPiece& p, const TPenFill& colours);
    void DrawCurbs(const TDrawnPiece& p, const TPieceParts& parts);
    void DrawCurbEnds(const TDrawnPiece& p, const TPieceParts& parts);
    void DrawSlots(const TDrawnPiece& p, const std::array<TColor, 2>& lanes);
    void DrawShuntDiagonals(const TDrawnPiece& p);
    void DrawFences(const TDrawnPiece& p, const TPieceParts& parts);
    void DrawPowerFeeds(const TDrawnPiece& p, const std::array<TColor, 2>& lanes);
    void DrawPowerSymbol(const TWorldPoint& at, TColor colour, bool plus);
    void DrawStartMark(const TDrawnPiece& p);
    void DrawSectionLabel(const TDrawnPiece& p);
    void DrawLoopingOverlay(const TDrawnPiece& p);
    void DrawCentredText(const std::string& text, const std::string& fontName, uint8_t size, bool bold,
                         bool italic, bool underline, TColor colour, TColor background, float x, float y,
                         bool highlighted);

    TLayoutDrawingContext& m_c;
    ICanvas& m_canvas;
    const TTrackLayout& m_layout;
    TTrackSystems& m_catalogue;
    TFloorPlanView m_window;
    // Passed to ZoomedPixelsAt; sizes in pixels grow as it gets smaller.
    float m_xExtent;
    // Set when the target rectangle has pixels; without it nothing is painted, but pieces are
    // still counted and listed.
    bool m_graphics;
    // When false, pieces are counted and listed but not painted.
    bool m_draw;
    TLayoutVisibility m_show;
    // Receives the section listing; null when none is wanted.
    std::vector<std::string>* m_lines;
    int m_config;
    int32_t m_step;
    const TTEStyle* m_style = nullptr;
    // The fill an inactive style leaves as it was.
    TColor m_fill = 0;
    // The stock as the pieces drawn so far used it: the pieces drawn after
    // it ran out are the unavailable ones.
    TPieceTally m_stock;
};

std::vector<TPoint> TLayoutPainter::MapArray(const TTrackLayoutSectionPointBlock::TPointArray& a, int from,
                                             int to) const
{
    std::vector<TPoint> points;
    // Points from index `from` up to `to` − 1; the result is empty when to <= from.
    points.reserve(static_cast<size_t>(std::max(0, to - from)));
    for (int i = from; i < to; ++i) {
        const TPoint& p = a[static_cast<size_t>(i)];
        points.push_back(Map(static_cast<float>(p.x), static_cast<float>(p.y)));
    }
    return points;
}

std::vector<TPoint> TLayoutPainter::MapPath(const std::vector<TWorldPoint>& path) const
{
    std::vector<TPoint> points;
    points.reserve(path.size());
    // Each world point is mapped in path order.
    for (const TWorldPoint& p : path)
        points.push_back(Map(p.x, p.y));
    return points;
}

std::vector<TPoint> TLayoutPainter::PointArray(const TDrawnPiece& p, int n) const
{
    // All stored points of array n of the piece's point block; the caller must have checked that
    // PointBlock exists.
    const TTrackLayoutSectionPointBlock& block = *p.Section->PointBlock;
    return MapArray(block.Array(n), 0, block.Count(n));
}

int32_t TLayoutPainter::ZoomedPixels(float mm) const
{
    return ZoomedPixelsAt(m_c.Scale, mm, m_xExtent);
}

// ---- passes -------------------------------------------------------------------

void TLayoutPainter::DrawAllSections()
{
    const TKVGlobals& g = KVGlobals();
    // The grid needs a picture, a painting drawing and the raster setting.
    const bool grid = m_graphics && m_draw && g.UseRaster;
    // A raster priority other than 0 puts the grid behind the layout.
    if (grid && g.RasterPriority != 0)
        DrawGrid();

    const TDrawingOrder order(m_layout, m_catalogue);
    for (int pass = 1; pass <= kDrawingPassCount; ++pass) {
        // Listing lines come only from pass 1, and counting and painting only from the pass equal
        // to the piece's priority, so a piece met in several passes is handled in just one of
        // them.
        std::vector<std::string>* lines = pass == 1 ? m_lines : nullptr;
        order.ForEachInPass(pass, [&](const TDrawnPiece& p) {
            if (lines)
                lines->push_back(SectionListingHeader(p.Chain));
            const bool own = TDrawingOrder::PriorityOf(p) == pass;
            DrawLayoutSection(p, own, m_graphics && m_draw && own, lines);
        });
        // Labels of every piece after pass 1, and again above the pieces of
        // each later pass.
        if (m_graphics && m_draw && m_show.SectionAnnotations)
            order.ForEachInPass(pass, [&](const TDrawnPiece& p) { DrawSectionLabel(p); });
    }
    // The loop's crossing lies above everything, even in a drawing without pieces.
    if (m_graphics && m_show.Sections)
        for (int pass = 1; pass <= kDrawingPassCount; ++pass)
            order.ForEachInPass(pass, [&](const TDrawnPiece& p) {
                // This last sweep ignores m_draw: the loop's overlay is painted even when the
                // pieces are not.
                if (TDrawingOrder::PriorityOf(p) == pass && p.Kind->Kind == SectionKind::Looping)
                    DrawLoopingOverlay(p);
            });
    // Priority 0 paints the grid last, over the layout.
    if (grid && g.RasterPriority == 0)
        DrawGrid();
}

void TLayoutPainter::DrawLayoutSection(const TDrawnPiece& p, bool countIt, bool drawIt,
                                       std::vector<std::string>* lines)
{
    // Parts are chosen, counted and listed before the visibility check, so hidden pieces and
    // pieces without points still use stock and appear in the listing.
    const TPieceParts parts = SelectPieceParts(m_layout, m_catalogue, p);
    if (countIt)
        CountPiece(p, parts, m_stock);
    if (lines)
        lines->push_back(SectionListingLine(p, parts));
    if (!drawIt || !p.Section->Visible || !p.Section->PointBlock)
        return;

    // The order of the calls below sets what lies on top: body, curbs, curb ends, slots, fences,
    // power feeds, then the start mark.
    const TTEStyle& st = Style();
    const std::array<TColor, 2> lanes = GetLaneColours(p);
    const TPenFill colours = GetSectionColours(p.Kind->GetStyle(m_config), Available(*p.Kind), Highlighted(p),
                                               st.NormalColor, st.UnavailableColor);
    if (m_show.Sections)
        DrawSectionBody(p, colours);
    if (m_show.Curbs) {
        DrawCurbs(p, parts);
        DrawCurbEnds(p, parts);
    }
    if (m_show.Lanes)
        DrawSlots(p, lanes);
    if (m_show.Fences)
        DrawFences(p, parts);
    if (m_show.Lanes)
        DrawPowerFeeds(p, lanes);
    // Index 1 is the first piece of its chain, where the start mark goes.
    if (p.Index == 1 && (m_show.Sections || m_show.Lanes))
        DrawStartMark(p);
}

// ---- colours ------------------------------------------------------------------

TPenFill TLayoutPainter::GetSectionColours(const TSectionStyle& s, bool available, bool highlighted,
                                           int32_t normal, int32_t unavailable)
{
    const TTEStyle& st = Style();
    // Pen precedence: highlight colours first, then an active style's own colours, then the
    // default colours passed in (the layout's or the curbs').
    TColor pen = 0;
    if (highlighted)
        pen = Colour(available ? st.SelectedColor : st.SelectedUnavailableColor);
    else if (s.Active)
        pen = Colour(available ? s.NormalColor : s.UnavailableColor);
    else
        pen = Colour(available ? normal : unavailable);
    // Only an active style sets the fill, equal to the pen when highlighted; an inactive style
    // returns m_fill as the last active style left it.
    if (s.Active)
        m_fill = highlighted ? pen : Colour(available ? s.PolygonNormalColor : s.PolygonUnavailableColor);
    return {pen, m_fill};
}

std::array<TColor, 2> TLayoutPainter::GetLaneColours(const TDrawnPiece& p)
{
    const auto& slots = Style().SlotColors;
    // Each chain owns two neighbouring entries of SlotColors: chain 1 entries 0 and 1, chain 2
    // entries 2 and 3.
    const TColor odd = Colour(slots[static_cast<size_t>(2 * p.Chain - 2)]);
    const TColor even = Colour(slots[static_cast<size_t>(2 * p.Chain - 1)]);
    // A crossed piece swaps the two colours, matching the lanes that run in the other slot there.
    if (p.Crossed)
        return {even, odd};
    return {odd, even};
}

// ---- elements -----------------------------------------------------------------

void TLayoutPainter::Shape(const std::vector<TPoint>& points, bool filled, const TPenFill& colours, uint8_t brush,
                           bool closed)
{
    // Nothing is drawn for an empty array.
    if (points.empty())
        return;
    m_canvas.SetPen(colours.Pen, Style().LineWidth);
    if (filled) {
        m_canvas.SetBrush(colours.Fill, static_cast<TBrushStyle>(brush));
        m_canvas.Polygon(points);
        return;
    }
    // An unfilled closed outline repeats its first point at the end; the filled polygon above
    // needs no repeat.
    std::vector<TPoint> outline = points;
    if (closed)
        outline.push_back(points.front());
    m_canvas.Polyline(outline);
}

void TLayoutPainter::DrawSectionBody(const TDrawnPiece& p, const TPenFill& colours)
{
    const TSectionStyle& s = p.Kind->GetStyle(m_config);
    // Array 1 holds the piece's outline; it is filled only when the style is active and marked as
    // polygon.
    Shape(PointArray(p, 1), s.Active && s.Polygon, colours, p.Kind->GetBrushStyle(m_config), true);
}

void TLayoutPainter::DrawCurbs(const TDrawnPiece& p, const TPieceParts& parts)
{
    const TTEStyle& st = Style();
    for (const bool left : {true, false}) {
        const TCurbSection* curb = (left ? parts.LeftCurb : parts.RightCurb).Border;
        if (!curb)
            continue;
        const TSectionStyle& s = curb->GetStyle(m_config);
        const TPenFill colours =
            GetSectionColours(s, Available(*curb), Highlighted(p), st.CurbColor, st.CurbUnavailableColor);
        // Curb polygons sit in arrays 4 and 5 on the left and in arrays 6 and 7 on the right.
        const int first = left ? 4 : 6;
        for (int n = first; n <= first + 1; ++n)
            Shape(PointArray(p, n), s.Active && s.Polygon, colours, curb->GetBrushStyle(m_config), true);
    }
}

void TLayoutPainter::DrawCurbEnds(const TDrawnPiece& p, const TPieceParts& parts)
{
    const TTEStyle& st = Style();
    const TTrackLayoutSection& sec = *p.Section;
    // Which array of its side's pair holds each flag's curb end.
    const std::array<uint8_t, kCurbEndFlagCount> arrays{sec.CurbEndLeftAtEndArray, sec.CurbEndLeftAtStartArray,
                                                        sec.CurbEndRightAtEndArray, sec.CurbEndRightAtStartArray};
    for (int flag = 1; flag <= kCurbEndFlagCount; ++flag) {
        const TCurbSection* end = parts.CurbEnds[static_cast<size_t>(flag - 1)];
        const uint8_t number = arrays[static_cast<size_t>(flag - 1)];
        if (!end || number == 0)
            continue;
        const TSectionStyle& s = end->GetStyle(m_config);
        const TPenFill colours =
            GetSectionColours(s, Available(*end), Highlighted(p), st.CurbColor, st.CurbUnavailableColor);
        // Flags 1 and 2 belong to the left side, 3 and 4 to the right; the stored number 1 or 2
        // picks the first or second array of that side's pair, so a right flag with number 2 draws
        // array 7. Curb ends are drawn open.
        const int n = (flag <= 2 ? 4 : 6) + number - 1;
        Shape(PointArray(p, n), s.Active && s.Polygon, colours, end->GetBrushStyle(m_config), false);
    }
}

void TLayoutPainter::DrawSlots(const TDrawnPiece& p, const std::array<TColor, 2>& lanes)
{
    // Shunt diagonals come first so that the slots lie over them.
    if (p.Kind->Kind == SectionKind::Shunt)
        DrawShuntDiagonals(p);
    const int32_t width = Style().LineWidth;
    for (int slot = 1; slot <= 2; ++slot) {
        // Each slot's path is sampled at the clamped curve step, then stroked twice: 2 pixels
        // wider in white, then at line width in the lane's colour.
        const std::vector<TPoint> path = MapPath(SlotPath(*p.Section, *p.Kind, slot, m_step));
        // A white casing keeps the slot readable on any fill.
        m_canvas.SetPen(kPaletteWhite, width + 2);
        m_canvas.Polyline(path);
        m_canvas.SetPen(lanes[static_cast<size_t>(slot - 1)], width);
        m_canvas.Polyline(path);
    }
}

void TLayoutPainter::DrawShuntDiagonals(const TDrawnPiece& p)
{
    const TTrackLayoutSection& s = *p.Section;
    // RadiusNumber picks the diagonals: 0 draws start-left to end-right, 1 end-left to
    // start-right, 2 both.
    const uint8_t side = p.Kind->RadiusNumber;
    m_canvas.SetPen(kPaletteBlack, Style().LineWidth + 2);
    auto lines = [&] {
        if (side == 1 || side == 2) {
            const TPoint a = Map(s.SlotEndLeftX, s.SlotEndLeftY);
            const TPoint b = Map(s.SlotStartRightX, s.SlotStartRightY);
            m_canvas.MoveTo(a.x, a.y);
            m_canvas.LineTo(b.x, b.y);
        }
        if (side == 0 || side == 2) {
            const TPoint a = Map(s.SlotStartLeftX, s.SlotStartLeftY);
            const TPoint b = Map(s.SlotEndRightX, s.SlotEndRightY);
            m_canvas.MoveTo(a.x, a.y);
            m_canvas.LineTo(b.x, b.y);
        }
    };
    // On a canvas that can invert, the diagonals invert what lies beneath them, and the guard
    // restores the copy mode afterwards.
    if (m_canvas.CanInvert()) {
        TInvertedPen inverted(m_canvas);
        lines();
    } else {
        lines();
    }
}

void TLayoutPainter::DrawFences(const TDrawnPiece& p, const TPieceParts& parts)
{
    // Loop pieces get no fences.
    if (p.Kind->Kind == SectionKind::Looping)
        return;
    const TTEStyle& st = Style();
    const TTrackLayoutSection& s = *p.Section;
    m_canvas.SetPen(Colour(st.FenceColor), st.FenceWidth);
    for (const bool left : {true, false}) {
        if (!(left ? parts.FenceLeft : parts.FenceRight))
            continue;
        const bool curb = (left ? parts.LeftCurb : parts.RightCurb).Border != nullptr;
        if (!p.Kind->IsCurve()) {
            // Along the side's edge, or along the outer edge of its curb.
            TPoint a, b;
            if (left) {
                a = curb ? Map(s.LeftBorderStartX, s.LeftBorderStartY) : Map(s.StartLeftX, s.StartLeftY);
                b = curb ? Map(s.LeftBorderEndX, s.LeftBorderEndY) : Map(s.EndLeftX, s.EndLeftY);
            } else {
                a = curb ? Map(s.RightBorderStartX, s.RightBorderStartY) : Map(s.StartRightX, s.StartRightY);
                b = curb ? Map(s.RightBorderEndX, s.RightBorderEndY) : Map(s.EndRightX, s.EndRightY);
            }
            m_canvas.MoveTo(a.x, a.y);
            m_canvas.LineTo(b.x, b.y);
            continue;
        }
        // A curve's outline runs along its inner edge first, then back along
        // the outer one; a curb polygon along its outer line first.
        const TTrackLayoutSectionPointBlock& block = *s.PointBlock;
        int n = 1;
        // Without a curb, comparing the side with the section's Direction picks which half of the
        // outline runs along it; with a curb, the first half of that side's curb polygon (array 4
        // left, 6 right) is used.
        bool firstHalf = left == s.Direction;
        if (curb) {
            n = left ? 4 : 6;
            firstHalf = true;
        }
        const int count = block.Count(n);
        // The halves split by integer division: 11 points give 0–4 and 5–10, so an odd count gives
        // the extra point to the second half.
        const int half = count / 2;
        m_canvas.Polyline(firstHalf ? MapArray(block.Array(n), 0, half) : MapArray(block.Array(n), half, count));
    }
    // The pen width goes back to LineWidth, but the pen keeps the fence colour.
    m_canvas.SetPen(Colour(st.FenceColor), st.LineWidth);
}

void TLayoutPainter::DrawPowerFeeds(const TDrawnPiece& p, const std::array<TColor, 2>& lanes)
{
    const TTrackLayoutSection& s = *p.Section;
    for (const bool plus : {false, true}) {
        // AddPower feeds are drawn with a plus sign and PowerTerminal feeds without; each code may
        // hold either lane, as LaneCodeHas tells.
        const uint8_t code = plus ? s.AddPower : s.PowerTerminal;
        for (int lane = 1; lane <= 2; ++lane) {
            if (!LaneCodeHas(code, lane))
                continue;
            // Where the lanes cross, each lane runs in the other slot.
            const int slot = p.Crossed ? 3 - lane : lane;
            DrawPowerSymbol(SlotMiddle(s, slot), lanes[static_cast<size_t>(slot - 1)], plus);
        }
    }
}

void TLayoutPainter::DrawPowerSymbol(const TWorldPoint& at, TColor colour, bool plus)
{
    const int32_t width = Style().LineWidth;
    // The symbol is kPowerSymbolSize millimetres at the current zoom, at least one pixel.
    const int32_t size = ZoomedPixels(kPowerSymbolSize);
    const TPoint c = Map(at.x, at.y);
    m_canvas.SetPen(colour, width);
    m_canvas.SetBrush(colour, TBrushStyle::Solid);
    m_canvas.Polygon(BuildPowerSymbol(size, c.x, c.y));
    if (!plus)
        return;
    // The plus sign spans the box from the mapped point to size pixels right and down, centred
    // half a size right and down from that point; it is drawn in black and the lane pen is
    // restored after it.
    const int32_t half = size / 2;
    m_canvas.SetPen(kPaletteBlack, kPlusSignWidth);
    m_canvas.MoveTo(c.x, c.y + half);
    m_canvas.LineTo(c.x + size, c.y + half);
    m_canvas.MoveTo(c.x + half, c.y);
    m_canvas.LineTo(c.x + half, c.y + size);
    m_canvas.SetPen(colour, width);
}

void TLayoutPainter::DrawStartMark(const TDrawnPiece& p)
{
    const float x = p.Section->StartX;
    const float y = p.Section->StartY;
    // The apex lies kStartMarkLength from the start point along (sin a, cos a) and the base
    // ±kStartMarkHalfBase along (cos a, −sin a); at StartAngle 0 the apex points along +y and the
    // base runs along x.
    const double a = DegToRad(m_layout.StartAngle);
    const auto c = static_cast<float>(std::cos(a));
    const auto s = static_cast<float>(std::sin(a));
    const std::vector<TPoint> triangle{
        Map(x - kStartMarkHalfBase * c, y + kStartMarkHalfBase * s),
        Map(x + kStartMarkLength * s, y + kStartMarkLength * c),
        Map(x + kStartMarkHalfBase * c, y - kStartMarkHalfBase * s),
    };
    m_canvas.SetBrush(kPaletteBlack, TBrushStyle::Solid);
    if (m_canvas.CanInvert()) {
        // Fill only, so that no pixel is inverted twice.
        m_canvas.SetPen(kPaletteBlack, Style().LineWidth, TPenStyle::Clear);
        TInvertedPen inverted(m_canvas);
        m_canvas.Polygon(triangle);
    } else {
        // Without inversion the outline is drawn too, in plain black.
        m_canvas.SetPen(kPaletteBlack, Style().LineWidth);
        m_canvas.Polygon(triangle);
    }
}

void TLayoutPainter::DrawSectionLabel(const TDrawnPiece& p)
{
    // A piece whose style gives no label text gets no label.
    const std::string text = p.Kind->GetStyleLabel(m_config);
    if (text.empty())
        return;
    const TSectionStyle& s = p.Kind->GetStyle(m_config);
    DrawCentredText(text, s.FontName, s.FontHeight, s.Bold, s.Italic, s.Underline, Colour(s.AnnotationFontColor),
                    Colour(s.AnnotationBrushColor), p.Section->LabelX, p.Section->LabelY, Highlighted(p));
}

void TLayoutPainter::DrawLoopingOverlay(const TDrawnPiece& p)
{
    // Without point data there is no outline to take the corners from; the outline must hold at
    // least eight points.
    if (!p.Section->PointBlock)
        return;
    const TTEStyle& st = Style();
    const auto& outline = p.Section->PointBlock->Array(1);
    // The top of the loop: from the end of its entry across to the start of
    // its exit (outline points 3, 4, 7, 8 of a left-hand loop).
    const std::array<int, 4> corners = p.Section->Direction ? std::array<int, 4>{2, 3, 6, 7}
                                                            : std::array<int, 4>{7, 6, 3, 2};
    // The other direction takes the same four indices in reverse order.
    std::vector<TPoint> quad;
    for (int k : corners) {
        const TPoint& w = outline[static_cast<size_t>(k)];
        quad.push_back(Map(static_cast<float>(w.x), static_cast<float>(w.y)));
    }
    const TSectionStyle& s = p.Kind->GetStyle(m_config);
    const TPenFill colours =
        GetSectionColours(s, Available(*p.Kind), Highlighted(p), st.NormalColor, st.UnavailableColor);
    Shape(quad, s.Active && s.Polygon, colours, p.Kind->GetBrushStyle(m_config), true);
}

void TLayoutPainter::DrawCentredText(const std::string& text, const std::string& fontName, uint8_t size, bool bold,
                                     bool italic, bool underline, TColor colour, TColor background, float x,
                                     float y, bool highlighted)
{
    // The font's pixel height is the size times kTextHeightPerSize millimetres at the current
    // zoom.
    TFontSpec font = TextFont(fontName, size, bold, italic, underline,
                              ZoomedPixels(static_cast<float>(size) * kTextHeightPerSize));
    font.color = highlighted ? Colour(Style().SelectedColor) : colour;
    m_canvas.SetFont(font);
    const int32_t w = m_canvas.TextWidth(text);
    const int32_t h = m_canvas.TextHeight(text);
    const TPoint c = Map(x, y);
    // Integer halving centres the box: a 7 × 5 pixel text at (100, 50) spans columns 97 to 104 and
    // rows 48 to 53.
    const int32_t left = c.x - w / 2;
    const int32_t top = c.y - h / 2;
    // The text is drawn over its own filled background rectangle.
    m_canvas.SetBrush(background, TBrushStyle::Solid);
    m_canvas.FillRect({left, top, left + w, top + h});
    m_canvas.TextOut(left, top, text);
}

void TLayoutPainter::DrawFreeAnnotations()
{
    // Annotations never take the highlight colour; each is drawn at its stored anchor with its own
    // font and colours.
    const TTrackAnnotations& annotations = m_c.Track->Annotations;
    for (int k = 1; k <= annotations.Count(); ++k) {
        const TTrackAnnotation& a = annotations.Items(k);
        DrawCentredText(a.Text, a.FontName, a.FontSize, a.Bold, a.Italic, a.Underline, a.FontColor, a.BrushColor,
                        static_cast<float>(a.X), static_cast<float>(a.Y), false);
    }
}

// ---- grid -----------------------------------------------------------------------

// The grid values from the last one below `low` (at least one step before
// the origin) up to `high`.
template <typename Fn>
void ForEachGridLine(int32_t origin, int32_t step, float low, int32_t high, double pixels, Fn fn)
{
    // A direction with more than two lines per pixel, plus two, is skipped whole: 400 pixels allow
    // at most 802 steps across the span.
    const double span = static_cast<double>(high) - low;
    if (span / step > pixels / kMaxGridLinesPerPixel + 2)
        return;
    // The last grid value below `low`; from an origin at or above it that is
    // at least one step back.
    const auto m = static_cast<int64_t>(std::ceil((low - static_cast<double>(origin)) / step)) - 1;
    // The int64 counter cannot overflow as it steps past high.
    for (int64_t v = origin + m * step; v <= high; v += step)
        fn(static_cast<float>(v));
}

void TLayoutPainter::DrawGrid()
{
    const TKVGlobals& g = KVGlobals();
    const TRect& t = m_window.Target;
    // The rows the picture takes through the flipped mapping. Every line
    // lies inside the picture and spans it whole, so that on a printed page
    // the lines meet and none runs into the margins.
    const int32_t top = Map(m_window.X0, m_window.Y1).y;
    const int32_t bottom = Map(m_window.X0, m_window.Y0).y;
    m_canvas.SetPen(g.RasterColor, 1);
    // Vertical lines: world x from RasterOffsetX in RasterWidthX steps up to the rounded right
    // edge, dropped where they map outside the target's columns.
    ForEachGridLine(g.RasterOffsetX, ClampRasterWidth(g.RasterWidthX), m_window.X0, RoundHalfEven(m_window.X1),
                    t.Width(), [&](float x) {
                        const int32_t px = Map(x, m_window.Y0).x;
                        if (px < t.left || px > t.right)
                            return;
                        m_canvas.MoveTo(px, top);
                        m_canvas.LineTo(px, bottom);
                    });
    // Horizontal lines likewise from RasterOffsetY, kept only between the picture's top and bottom
    // rows and drawn across the whole target width.
    ForEachGridLine(g.RasterOffsetY, ClampRasterWidth(g.RasterWidthY), m_window.Y0, RoundHalfEven(m_window.Y1),
                    t.Height(), [&](float y) {
                        const int32_t py = Map(m_window.X0, y).y;
                        if (py < top || py > bottom)
                            return;
                        m_canvas.MoveTo(t.left, py);
                        m_canvas.LineTo(t.right, py);
                    });
}

bool MoveCurrentSection(TLayoutDrawingContext& c, int32_t to)
{
    // Selecting the current piece again returns false without a redraw.
    if (to == c.CurrentSection)
        return false;
    c.CurrentSection = to;
    // The layout is as it was measured: only the highlight moves.
    if (c.Canvas && c.Layout)
        DrawMeasuredLayout(c, nullptr, 0, 0, c.Canvas->Width(), c.Canvas->Height(), *c.Canvas, true, c.XOffset,
                           c.XExtent, c.YOffset, c.YExtent, TLayoutVisibility::FromSettings());
    return true;
}

int32_t ChainOneCount(const TLayoutDrawingContext& c)
{
    // The section moves stop at this count; it is 0 without a track.
    return c.Track ? c.Track->Layout.Track1().GetCount() : 0;
}

} // namespace

// ---- entry points ------------------------------------------------------------------

void SetupLayoutDrawing(TLayoutDrawingContext& c, ICanvas& canvas, int32_t trackNumber)
{
    // The context keeps plain pointers to the canvas, the track and its layout, so these must stay
    // alive while the context is used.
    TTrack& track = c.TrackList->Items(trackNumber);
    c.Canvas = &canvas;
    c.TrackIndex = trackNumber;
    c.Track = &track;
    c.Layout = &track.Layout;
    // The earlier copy is dropped and the measure cleared, so a drawing right after this works
    // from an empty measure until a measure call runs.
    c.DrawnCopy.reset();
    c.Measure = TLayoutMeasure{};
    c.TargetLeft = 0;
    c.TargetTop = 0;
    c.TargetRight = canvas.Width();
    c.TargetBottom = canvas.Height();
    const int32_t count = track.Layout.Track1().GetCount();
    // The current piece starts at the last piece of chain 1, and the zoom at offset 0, extent 1 on
    // both axes.
    c.CurrentSection = count;
    c.CurrentAnnotation = 0;
    c.XOffset = 0.0f;
    c.XExtent = 1.0f;
    c.YOffset = 0.0f;
    c.YExtent = 1.0f;
    track.Layout.SetSectionsVisible(1, count, 1);
}

const TLayoutMeasure& MeasureDrawnLayout(TLayoutDrawingContext& c, const TMeasureOptions& options)
{
    if (!c.Track || !c.Layout)
        throw ERangeError("no drawn track");
    // The prepare step uses the curb-end and curve-step options; the measure and its CurbCount
    // stay in the context for DrawMeasuredLayout.
    c.Layout->PrepareForDrawing(*c.Catalogue, options.PlaceCurbEnds, options.CurveStep);
    c.Measure = MeasurePreparedLayout(*c.Layout, *c.Catalogue);
    c.CurbCount = c.Measure.CurbCount;
    return c.Measure;
}

const TLayoutMeasure& MeasureDrawnCopy(TLayoutDrawingContext& c, const TMeasureOptions& options)
{
    if (!c.Track)
        throw ERangeError("no drawn track");
    // The copy is owned through DrawnCopy, and c.Layout points at it until the next
    // SetupLayoutDrawing, so preparing works on the copy and not on the track's layout.
    auto copy = std::make_shared<TTrackLayout>();
    CopyStoredLayout(c.Track->Layout, *copy);
    c.DrawnCopy = copy;
    c.Layout = copy.get();
    return MeasureDrawnLayout(c, options);
}

void DrawMeasuredLayout(TLayoutDrawingContext& c, std::vector<std::string>* lines, int32_t left, int32_t top,
                        int32_t right, int32_t bottom, ICanvas& canvas, bool draw, float xOffset, float xExtent,
                        float yOffset, float yExtent, const TLayoutVisibility& show)
{
    if (!c.Track || !c.Layout)
        throw ERangeError("no drawn track");
    const TKVGlobals& g = KVGlobals();
    // The target rectangle is stored first because ComputeLayoutView fits the view to it.
    c.TargetLeft = left;
    c.TargetTop = top;
    c.TargetRight = right;
    c.TargetBottom = bottom;
    ComputeLayoutView(c, c.Measure);
    c.CurbCount = c.Measure.CurbCount;
    // Without a target area nothing is cleared or painted, yet the painter still counts and lists
    // pieces.
    const bool graphics = c.HasTargetArea();
    if (graphics) {
        canvas.SetBrush(kWhite, TBrushStyle::Solid);
        canvas.FillRect({c.TargetLeft, c.TargetTop, c.TargetRight, c.TargetBottom});
    }
    // LayoutWindow takes the view just computed in the context together with the offsets and
    // extents.
    const TFloorPlanView window = LayoutWindow(c, xOffset, xExtent, yOffset, yExtent);
    TLayoutPainter painter(c, canvas, window, xExtent, draw, show, lines);
    painter.DrawAllSections();
    if (!graphics)
        return;
    // Free annotations need both the visibility flag and the global setting; they lie above the
    // pieces and below the room outline.
    if (show.FreeAnnotations && g.FreeAnnotation)
        painter.DrawFreeAnnotations();
    // The room outline lies over everything.
    c.Track->FloorPlan.Draw(canvas, kFloorPlanPen, false, -1, window);
}

void FitFreeAnnotationTexts(TLayoutDrawingContext& c, ICanvas& canvas, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, const TLayoutVisibility& show)
{
    // c.Measure.Extent is widened in place, so every later ComputeLayoutView, such as the one in
    // DrawMeasuredLayout, includes the texts.
    if (!c.Track || !show.FreeAnnotations || !KVGlobals().FreeAnnotation)
        return;
    const TTrackAnnotations& annotations = c.Track->Annotations;
    TLayoutExtent& box = c.Measure.Extent;
    c.TargetLeft = left;
    c.TargetTop = top;
    c.TargetRight = right;
    c.TargetBottom = bottom;
    // A text's size follows the view, which follows the box: widened until
    // it holds every text, a few times at most.
    for (int pass = 0; pass < kAnnotationFitPasses; ++pass) {
        ComputeLayoutView(c, c.Measure);
        const float viewWidth = c.ViewMaxX - c.ViewMinX;
        // Stops when the target has no pixels or the view has no width (a NaN width too).
        if (!c.HasTargetArea() || !(viewWidth > 0.0f))
            return;
        // The fitted view has the same millimetres per pixel on both axes, so this figure also
        // serves for heights.
        const float mmPerPixel = viewWidth / static_cast<float>(c.TargetWidth());
        bool grew = false;
        const auto widen = [&grew](float& edge, float to, bool lower) {
            if (lower ? to < edge : to > edge) {
                edge = to;
                grew = true;
            }
        };
        for (int k = 1; k <= annotations.Count(); ++k) {
            const TTrackAnnotation& a = annotations.Items(k);
            // Extent 1.0 gives the text's size at the whole view, without any zoom.
            canvas.SetFont(TextFont(a.FontName, a.FontSize, a.Bold, a.Italic, a.Underline,
                                    ZoomedPixelsAt(c.Scale, static_cast<float>(a.FontSize) * kTextHeightPerSize, 1.0f)));
            // A pixel more each way for where the text's edges fall.
            const float halfWidth = (static_cast<float>(canvas.TextWidth(a.Text)) / 2.0f + 1.0f) * mmPerPixel;
            const float halfHeight = (static_cast<float>(canvas.TextHeight(a.Text)) / 2.0f + 1.0f) * mmPerPixel;
            const auto x = static_cast<float>(a.X);
            const auto y = static_cast<float>(a.Y);
            widen(box.MinX, x - halfWidth, true);
            widen(box.MaxX, x + halfWidth, false);
            widen(box.MinY, y - halfHeight, true);
            widen(box.MaxY, y + halfHeight, false);
        }
        // Each widening changes the view and so the text sizes; a pass that widens nothing ends
        // the loop, and after eight passes the box stays as it is.
        if (!grew)
            return;
    }
}

bool GoToFirstSection(TLayoutDrawingContext& c)
{
    // The moves return false at the ends of chain 1 or when nothing moves, and true when the
    // highlight moved.
    return c.CurrentSection > 1 && MoveCurrentSection(c, 1);
}

bool GoToPreviousSection(TLayoutDrawingContext& c)
{
    return c.CurrentSection > 1 && MoveCurrentSection(c, c.CurrentSection - 1);
}

bool GoToNextSection(TLayoutDrawingContext& c)
{
    // ChainOneCount is 0 without a track, so the move then returns false.
    return c.CurrentSection < ChainOneCount(c) && MoveCurrentSection(c, c.CurrentSection + 1);
}

bool GoToLastSection(TLayoutDrawingContext& c)
{
    const int32_t count = ChainOneCount(c);
    return c.CurrentSection < count && MoveCurrentSection(c, count);
}

std::vector<TPoint> BuildPowerSymbol(int32_t s, int32_t x, int32_t y)
{
    // The eleven outline points are offsets from (x, y) built from u = s / 3 and reaching from y −
    // s to y + s, each rounded half to even; with s = 9 the first point is (x + 3, y − 9).
    const double u = s / 3.0;
    auto r = [](double v) { return RoundHalfEven(v); };
    std::vector<TPoint> points{
        {x + r(u), y - s},
        {x - r(2 * u), y + r(u)},
        {x + r(s / 6.0), y},
        {x - r(s / 2.9), y + r(2.1 * u)},
        {x - r(s / 2.0), y + r(1.8 * u)},
        {x - r(2 * u), y + s},
        {x - r(0.5 * u), y + r(2.5 * u)},
        {x - r(u), y + r(2.2 * u)},
        {x + r(2 * u), y - r(s / 3.0)},
        {x, y - r(s / 6.0)},
        {x + r(2 * u), y - s},
    };
    // The first point is repeated at the end, giving twelve points.
    points.push_back(points.front());
    return points;
}

} // namespace kv
