/*
 * Provides planner tests with a canvas that records what is drawn and a fixture that builds a
 * track system, display configurations and one track, then draws that track. PlannerTest::SetUp
 * resets the globals, adds border kinds to the layout fixture's system, styles configuration 1
 * with the Colours values and adds the track. Tests place pieces with Put and call Draw. Draw sets
 * up drawing on a RecordingCanvas, clears what setup recorded, and then measures and draws through
 * MeasureAndDraw. Each recorded shape keeps the pen, brush and mode in force at its call, so its
 * colour tells a test which element it is.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/KVGlobals.h"
#include "model/LayoutFixture.h"
#include "model/LayoutMeasure.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawing.h"

namespace kv::test {

// A whole drawing as the program makes one: the drawn layout measured with
// the display options (the measure kept in the context), then drawn.
inline void MeasureAndDraw(TLayoutDrawingContext& c, std::vector<std::string>* lines, int32_t left, int32_t top,
                           int32_t right, int32_t bottom, ICanvas& canvas, bool draw, float xOffset, float xExtent,
                           float yOffset, float yExtent, const TLayoutVisibility& show)
{
    // The options are read from the global settings at this call, so a test changes KVGlobals()
    // before drawing to change what is measured.
    MeasureDrawnLayout(c, MeasureOptionsOf(KVGlobals()));
    DrawMeasuredLayout(c, lines, left, top, right, bottom, canvas, draw, xOffset, xExtent, yOffset, yExtent, show);
}

// A canvas that keeps every shape with the pen, brush and mode it was
// drawn in. Text is measured at 8 pixels a character, 16 high.
class RecordingCanvas final : public TBlankCanvas {
public:
    // There is one kind per recorded call: LineTo records a Line of two points, FillRect its two
    // corners, and TextOut its single start point.
    enum class Op { FillRect, Polygon, Polyline, Line, Text };
    // Holds the drawing state at the moment of the call; font and text are filled in only for Text
    // shapes, and other shapes keep an empty font and text.
    struct Shape {
        Op op;
        std::vector<TPoint> points;
        TColor pen = 0;
        int32_t penWidth = 1;
        TPenStyle penStyle = TPenStyle::Solid;
        TPenMode mode = TPenMode::Copy;
        TColor brush = 0;
        TBrushStyle brushStyle = TBrushStyle::Solid;
        TFontSpec font;
        std::string text;
    };

    // CanInvert reports canInvert, so a test can also draw on a canvas that refuses inverted
    // drawing.
    RecordingCanvas(int32_t width, int32_t height, bool canInvert = true)
        : m_width(width), m_height(height), m_canInvert(canInvert)
    {
    }

    // Every drawing call appends here in call order; Draw clears it after setup, so only the
    // measured drawing remains.
    std::vector<Shape> shapes;

    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    bool CanInvert() const override { return m_canInvert; }
    // Mode, pen and brush setters only store state and record nothing, so each shape carries the
    // settings current at its own call.
    void SetPenMode(TPenMode mode) override { m_mode = mode; }
    void SetPen(TColor color, int32_t width, TPenStyle style) override
    {
        m_pen = color;
        m_penWidth = width;
        m_penStyle = style;
    }
    void SetBrush(TColor color, TBrushStyle style) override
    {
        m_brush = color;
        m_brushStyle = style;
    }
    void SetFont(const TFontSpec& font) override { m_font = font; }
    // Only moves the current point. MoveTo(0,0), LineTo(5,0), LineTo(5,5) records two lines,
    // (0,0)-(5,0) and (5,0)-(5,5), because each LineTo also advances the point.
    void MoveTo(int32_t x, int32_t y) override { m_pos = {x, y}; }
    void LineTo(int32_t x, int32_t y) override
    {
        Add(Op::Line, {m_pos, {x, y}});
        m_pos = {x, y};
    }
    void Polyline(const std::vector<TPoint>& points) override { Add(Op::Polyline, points); }
    void Polygon(const std::vector<TPoint>& points) override { Add(Op::Polygon, points); }
    // The rectangle's right and bottom are recorded as given, as the second point.
    void FillRect(const TRect& r) override { Add(Op::FillRect, {{r.left, r.top}, {r.right, r.bottom}}); }
    void TextOut(int32_t x, int32_t y, const std::string& text) override
    {
        // Add leaves the font empty, so the text and the current font are written into the shape
        // it has just appended.
        Add(Op::Text, {{x, y}});
        shapes.back().text = text;
        shapes.back().font = m_font;
    }
    // Width is 8 per byte of the string, so "L.Border" measures 64; a two-byte character counts as
    // 16.
    int32_t TextWidth(const std::string& text) override { return static_cast<int32_t>(text.size()) * 8; }
    int32_t TextHeight(const std::string&) override { return 16; }

private:
    // The points are taken by value and moved into the shape, and the current pen, brush and mode
    // are stored with them.
    void Add(Op op, std::vector<TPoint> points)
    {
        shapes.push_back({op, std::move(points), m_pen, m_penWidth, m_penStyle, m_mode, m_brush, m_brushStyle,
                          TFontSpec{}, {}});
    }

    int32_t m_width;
    int32_t m_height;
    bool m_canInvert;
    TColor m_pen = 0;
    int32_t m_penWidth = 1;
    TPenStyle m_penStyle = TPenStyle::Solid;
    TPenMode m_mode = TPenMode::Copy;
    TColor m_brush = 0;
    TBrushStyle m_brushStyle = TBrushStyle::Solid;
    TFontSpec m_font;
    // This is the start point of the next LineTo; MoveTo sets it and each LineTo moves it to its
    // own end.
    TPoint m_pos;
};

// Colours of the test configurations, one distinct value per element so a
// recorded shape tells what it is.
namespace Colours {
// The groups F0–F6, A0xx, B0xx, C0xx and E0xx do not overlap. Adding SecondConfig keeps
// configuration 2 apart from them all: Selected becomes 0x0000F0 + 0x100000 = 0x1000F0.
constexpr TColor Selected = 0x0000F0;
constexpr TColor SelectedUnavailable = 0x0000F1;
constexpr TColor Normal = 0x0000F2;
constexpr TColor Unavailable = 0x0000F3;
constexpr TColor Curb = 0x0000F4;
constexpr TColor CurbUnavailable = 0x0000F5;
constexpr TColor Fence = 0x0000F6;
constexpr TColor Slot1 = 0x00A001;
constexpr TColor Slot2 = 0x00A002;
constexpr TColor Slot3 = 0x00A003;
constexpr TColor Slot4 = 0x00A004;
constexpr TColor BodyPen = 0x00B000;
constexpr TColor BodyFill = 0x00B001;
constexpr TColor BodyUnavailablePen = 0x00B002;
constexpr TColor BodyUnavailableFill = 0x00B003;
constexpr TColor CurbPen = 0x00C000;
constexpr TColor CurbFill = 0x00C001;
constexpr TColor CurbEndFill = 0x00E001;
// Configuration 2 adds this to every colour.
constexpr TColor SecondConfig = 0x100000;
// Configuration 1 stores 2; SetConfiguration stores 3 for any nonzero offset.
constexpr uint8_t LineWidth = 2;
constexpr uint8_t FenceWidth = 4;
} // namespace Colours

// The layout fixture's system with border kinds, a track list holding one
// track whose layout the tests build, and display configurations whose
// colours name the elements.
class PlannerTest : public LayoutTest {
protected:
    // Adds one straight border kind and, for each of the values 1 to 5, an inner and an outer
    // curve border kind. It then styles configuration 1, adds the track and sets the Main texts
    // used for border and side names.
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Resets the globals so each test starts from default display settings.
        KVGlobals() = TKVGlobals{};
        straightBorder = AddCurb(*sys, CurbKind::StraightBorder, 0, 1, false, 100, "border");
        for (uint8_t r = 1; r <= 5; ++r) {
            AddCurb(*sys, CurbKind::CurveBorder, r, 6, true, 1, "inner");
            AddCurb(*sys, CurbKind::CurveBorder, r, 6, false, 1, "outer");
        }
        // Must follow the AddCurb calls, because SetConfiguration styles only the kinds and
        // borders that exist when it runs.
        SetConfiguration(1, 0);
        track = tracks.AddTrack("Test", 2);
        msgs.Set("Main", "LeftBorderAbrev", "L.Border");
        msgs.Set("Main", "RightBorderAbrev", "R.Border");
        msgs.Set("Main", "Left", "Left");
        msgs.Set("Main", "Right", "Right");
    }
    void TearDown() override
    {
        // Reset again so display settings changed by a test do not carry into the next one.
        KVGlobals() = TKVGlobals{};
        LayoutTest::TearDown();
    }

    // Configuration n gets the test colours plus `offset`, and every kind
    // an active polygon style in them.
    void SetConfiguration(int n, TColor offset)
    {
        // Adds configurations, each with its own section styles, until there are n; an existing
        // configuration is kept and overwritten below.
        while (TEStyles().GetCount() < n) {
            TEStyles().Add("Config");
            systems.AddSectionStyles();
        }
        TTEStyle& st = TEStyles().Get(n);
        // Stores 2 for offset 0 and 3 for any other offset, so the configurations' lines also
        // differ in width.
        st.LineWidth = static_cast<uint8_t>(Colours::LineWidth + (offset ? 1 : 0));
        st.SelectedColor = static_cast<int32_t>(Colours::Selected + offset);
        st.SelectedUnavailableColor = static_cast<int32_t>(Colours::SelectedUnavailable + offset);
        st.NormalColor = static_cast<int32_t>(Colours::Normal + offset);
        st.UnavailableColor = static_cast<int32_t>(Colours::Unavailable + offset);
        st.CurbColor = static_cast<int32_t>(Colours::Curb + offset);
        st.CurbUnavailableColor = static_cast<int32_t>(Colours::CurbUnavailable + offset);
        st.FenceColor = static_cast<int32_t>(Colours::Fence + offset);
        st.FenceWidth = Colours::FenceWidth;
        const TColor laneColours[] = {Colours::Slot1, Colours::Slot2, Colours::Slot3, Colours::Slot4};
        // Slot k takes laneColours[k % 4], so if kSlotColorCount exceeds four, the fifth slot (k =
        // 4) repeats Slot1.
        for (int k = 0; k < kSlotColorCount; ++k)
            st.SlotColors[static_cast<size_t>(k)] = static_cast<int32_t>(laneColours[k % 4] + offset);
        std::vector<TTrackSection*> kinds;
        std::vector<TCurbSection*> curbs;
        // Collected anew on each call, so kinds added after SetUp are styled only by a later call.
        systems.CollectAllSectionsAndCurbs(kinds, curbs);
        for (TTrackSection* k : kinds) {
            TSectionStyle& s = k->GetStyle(n);
            // Active and polygon together make every kind draw as a filled shape with the Body
            // colours as pen and fill.
            s.Active = s.Polygon = true;
            s.BrushStyle = 0;
            s.NormalColor = static_cast<int32_t>(Colours::BodyPen + offset);
            s.PolygonNormalColor = static_cast<int32_t>(Colours::BodyFill + offset);
            s.UnavailableColor = static_cast<int32_t>(Colours::BodyUnavailablePen + offset);
            s.PolygonUnavailableColor = static_cast<int32_t>(Colours::BodyUnavailableFill + offset);
            k->OwnedCount = 100;
        }
        for (TCurbSection* c : curbs) {
            TSectionStyle& s = c->GetStyle(n);
            s.Active = s.Polygon = true;
            s.BrushStyle = 0;
            // Border ends get their own fill, so a recorded shape tells a curb end from the rest
            // of a border.
            const bool end = c->Kind == CurbKind::CurbEnd;
            s.NormalColor = static_cast<int32_t>(Colours::CurbPen + offset);
            s.PolygonNormalColor = static_cast<int32_t>((end ? Colours::CurbEndFill : Colours::CurbFill) + offset);
            c->OwnedCount = 100;
        }
    }

    TTrackLayout& L() { return track->Layout; }
    // Passes 1 as the first argument, the same number Draw gives SetupLayoutDrawing; priority and
    // direction are passed through.
    TTrackLayoutSection* Put(const TTrackSection* kind, uint8_t priority = 1, bool direction = false)
    {
        return L().AddSectionToTrack(1, kind->SystemId, priority, direction, false, false, false, false, kind->Id);
    }
    // Each call builds a new context over the fixture's tracks, systems and styles.
    TLayoutDrawingContext Context() { return TLayoutDrawingContext(tracks, systems, TEStyles()); }
    // Sets up track 1 on `canvas` and draws it on the whole canvas.
    TLayoutDrawingContext Draw(RecordingCanvas& canvas, bool draw = true,
                               const TLayoutVisibility& show = TLayoutVisibility{},
                               std::vector<std::string>* lines = nullptr)
    {
        TLayoutDrawingContext c = Context();
        // Setup runs before the clear, so any shapes it draws are dropped and shapes holds only
        // the measured drawing.
        SetupLayoutDrawing(c, canvas, 1);
        canvas.shapes.clear();
        // The rectangle is the whole canvas, for example 0, 0, 400, 300 on a 400 by 300 canvas,
        // with offsets 0 and extents 1.
        MeasureAndDraw(c, lines, 0, 0, canvas.Width(), canvas.Height(), canvas, draw, 0.0f, 1.0f, 0.0f, 1.0f, show);
        // Returned so a test can inspect the context after drawing.
        return c;
    }

    // Built from the base fixture's systems, which already exist when this member is constructed.
    TTracks tracks{&systems};
    TTrack* track = nullptr;
    // Holds the straight border kind added in SetUp.
    TCurbSection* straightBorder = nullptr;
};

} // namespace kv::test
