/*
 * Draws small layouts onto a recording canvas and checks the shapes it records. Label names each
 * shape by its operation, pen mode and the colours the fixture gives each element, so whole
 * drawings can be compared as lists of names. Bodies keeps one fill per drawn piece, and LeftX
 * tells apart pieces laid along a line. The tests cover passes and drawing order, the start mark
 * and shunt diagonals on screen and in print, priorities and surplus pieces, and colour
 * configurations. They also cover lane swaps, counting without painting, labels, zoom-dependent
 * sizes, the power symbol and the grid.
 */
#include "planner/LayoutDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PlannerFixture.h"
#include "core/Numbers.h"
#include "planner/PieceCounting.h"

namespace LayoutDrawingTest {

using namespace kv;
using namespace kv::test;

using Op = RecordingCanvas::Op;

// What each recorded shape is, told by the colours the fixture gives the
// elements (configuration 1).
std::string Label(const RecordingCanvas::Shape& s)
{
    // Only the low 24 bits are compared, so anything the colour holds above them does not change
    // the name.
    const TColor brush = s.brush & 0xFFFFFF;
    const TColor pen = s.pen & 0xFFFFFF;
    switch (s.op) {
    case Op::FillRect:
        return brush == 0xFFFFFF ? "background" : "text background";
    case Op::Polygon:
        // On screen the mark is drawn inverting, and in both cases with a black brush; either way
        // it stands apart from the coloured pieces.
        if (s.mode == TPenMode::Not || brush == 0)
            return "start mark";
        if (brush == Colours::BodyFill || brush == Colours::BodyUnavailableFill)
            return "body";
        if (brush == Colours::Selected || brush == Colours::SelectedUnavailable)
            return "selected";
        if (brush == Colours::CurbFill)
            return "curb";
        if (brush == Colours::CurbEndFill)
            return "curb end";
        if (brush == Colours::Slot1)
            return "power 1";
        if (brush == Colours::Slot2)
            return "power 2";
        return "polygon";
    case Op::Polyline:
        if (pen == 0xFFFFFF)
            return "casing";
        if (pen == Colours::Slot1)
            return "slot 1";
        if (pen == Colours::Slot2)
            return "slot 2";
        if (pen == Colours::Fence)
            return "fence";
        return "polyline";
    case Op::Line:
        if (pen == Colours::Fence)
            return "fence";
        // Thin black lines are the floor plan; the grid is recognised by 0x0000D0, the colour the
        // grid tests set.
        if (pen == 0 && s.penWidth == 1)
            return "floor plan";
        if (pen == 0x0000D0)
            return "grid";
        return "line";
    case Op::Text:
        return "text";
    }
    return "?";
}

std::vector<std::string> Labels(const RecordingCanvas& c)
{
    std::vector<std::string> labels;
    for (const auto& s : c.shapes)
        labels.push_back(Label(s));
    return labels;
}

// Unselected and selected fills alike, so there is one entry per drawn piece, in drawing order.
std::vector<const RecordingCanvas::Shape*> Bodies(const RecordingCanvas& c)
{
    std::vector<const RecordingCanvas::Shape*> bodies;
    for (const auto& s : c.shapes)
        if (Label(s) == "body" || Label(s) == "selected")
            bodies.push_back(&s);
    return bodies;
}

// The leftmost x of a shape, to tell pieces laid along a line apart.
int32_t LeftX(const RecordingCanvas::Shape& s)
{
    // front() needs at least one point.
    int32_t x = s.points.front().x;
    for (const TPoint& p : s.points)
        x = std::min(x, p.x);
    return x;
}

class DrawingTest : public PlannerTest {
protected:
    // A powered terminal with a left curb and a right fence (priority 1),
    // then a long straight (priority 2) that gets both left curb ends.
    void BuildSmallLayout()
    {
        TTrackLayoutSection* first = Put(terminal, 1);
        first->CurbLeft = true;
        first->FenceRight = true;
        Put(straight500, 2);
        // One rectangle of floor plan, drawn as the four lines that end the expected list.
        track->FloorPlan.AddPolygon(kFloorPlanRect);
    }

    // Sets up, turns off the current-piece highlight and clears what setup drew. It then draws the
    // whole view into the whole canvas, so each piece keeps its own colours and only this drawing
    // is recorded.
    TLayoutDrawingContext DrawWithoutHighlight(RecordingCanvas& canvas)
    {
        TLayoutDrawingContext c = Context();
        SetupLayoutDrawing(c, canvas, 1);
        c.HighlightCurrentSection = false;
        canvas.shapes.clear();
        MeasureAndDraw(c, nullptr, 0, 0, canvas.Width(), canvas.Height(), canvas, true, 0, 1, 0, 1, {});
        return c;
    }
};

// Pass by pass, each piece draws its body, then its curb, then a white casing and a coloured slot
// for each lane, then the fence, the power symbols and the start mark. The floor plan comes after
// all passes.
TEST_F(DrawingTest, DrawsElementsPiecesAndPassesInOrderWithTheFloorPlanLast)
{
    BuildSmallLayout();
    RecordingCanvas canvas(800, 600);
    DrawWithoutHighlight(canvas);
    const std::vector<std::string> expected{
        "background",
        // pass 1: the terminal
        "body", "curb", "casing", "slot 1", "casing", "slot 2", "fence", "power 1", "power 2", "start mark",
        // pass 2: the straight, its curb ends left at end and at start
        "body", "curb end", "curb end", "casing", "slot 1", "casing", "slot 2",
        "floor plan", "floor plan", "floor plan", "floor plan"};
    EXPECT_EQ(Labels(canvas), expected);
}

TEST_F(DrawingTest, TheStartMarkInvertsOnScreenAndIsBlackInPrint)
{
    BuildSmallLayout();
    // Each case is drawn twice, once to a screen canvas and once to a print one.
    for (const bool screen : {true, false}) {
        RecordingCanvas canvas(800, 600, screen);
        DrawWithoutHighlight(canvas);
        const auto mark = std::find_if(canvas.shapes.begin(), canvas.shapes.end(),
                                       [](const auto& s) { return Label(s) == "start mark"; });
        ASSERT_NE(mark, canvas.shapes.end());
        // On paper the mark is copied rather than inverted, with the same black brush.
        EXPECT_EQ(mark->mode, screen ? TPenMode::Not : TPenMode::Copy) << screen;
        EXPECT_EQ(mark->brush & 0xFFFFFF, 0u);
        EXPECT_EQ(mark->brushStyle, TBrushStyle::Solid);
        // Inverting with the pen too would turn the edge back.
        EXPECT_EQ(mark->penStyle, screen ? TPenStyle::Clear : TPenStyle::Solid);
        // Everything after it is drawn in copy mode again.
        for (auto s = std::next(mark); s != canvas.shapes.end(); ++s)
            EXPECT_EQ(s->mode, TPenMode::Copy);
    }
}

TEST_F(DrawingTest, StartMarkTriangleFollowsTheStartAngle)
{
    Put(straight500);
    L().StartAngle = 90.0f;   // running along +x
    RecordingCanvas canvas(800, 600);
    const TLayoutDrawingContext c = Draw(canvas);
    const TFloorPlanView window = LayoutWindow(c, 0, 1, 0, 1);
    const auto mark = std::find_if(canvas.shapes.begin(), canvas.shapes.end(),
                                   [](const auto& s) { return Label(s) == "start mark"; });
    ASSERT_NE(mark, canvas.shapes.end());
    // The apex lies 64 mm ahead along +x, and the base is 64 mm wide across the start line.
    const std::vector<TPoint> expected{MapLayoutPoint(window, 0, 32), MapLayoutPoint(window, 64, 0),
                                       MapLayoutPoint(window, 0, -32)};
    EXPECT_EQ(mark->points, expected);
}

TEST_F(DrawingTest, ShuntDiagonalsInvertOnScreenAndAreBlackInPrint)
{
    struct Case {
        uint8_t side;
        int diagonals;
    };
    // Side 0 or 1 gives one diagonal and side 2 gives two; they are found as black lines two wider
    // than the line width.
    for (const Case k : {Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
        shunt->RadiusNumber = k.side;
        track->Layout.Clear();
        Put(shunt);
        for (const bool screen : {true, false}) {
            RecordingCanvas canvas(800, 600, screen);
            DrawWithoutHighlight(canvas);
            std::vector<const RecordingCanvas::Shape*> diagonals;
            for (const auto& s : canvas.shapes)
                if (s.op == Op::Line && (s.pen & 0xFFFFFF) == 0 && s.penWidth == Colours::LineWidth + 2)
                    diagonals.push_back(&s);
            ASSERT_EQ(static_cast<int>(diagonals.size()), k.diagonals) << int(k.side);
            for (const auto* d : diagonals)
                EXPECT_EQ(d->mode, screen ? TPenMode::Not : TPenMode::Copy);
            // They come before the slots' casing.
            const auto firstCasing = std::find_if(canvas.shapes.begin(), canvas.shapes.end(),
                                                  [](const auto& s) { return Label(s) == "casing"; });
            // Pointers into the same vector compare by position, so this checks that the last
            // diagonal comes before the first casing.
            EXPECT_LT(diagonals.back(), &*firstCasing);
        }
    }
}

TEST_F(DrawingTest, PrioritiesOneToSevenLayHigherPiecesOnTopAndSkipOthers)
{
    // Straights along x; the priorities decide the drawing order.
    const uint8_t priorities[] = {3, 1, 7, 0, 8, 1};
    // Six straights in a row. Drawing goes by priority from 1 to 7, and in layout order within one
    // priority.
    for (uint8_t p : priorities)
        Put(straight, p);
    L().StartAngle = 90.0f;
    RecordingCanvas canvas(1200, 300);
    const TLayoutDrawingContext c = DrawWithoutHighlight(canvas);
    std::vector<int32_t> xs;
    for (const auto* b : Bodies(canvas))
        xs.push_back(LeftX(*b));
    // Pieces 2 and 6 (priority 1), 1 (priority 3), 3 (priority 7); 4 and 5 never.
    ASSERT_EQ(xs.size(), 4u);
    // Along x the pieces lie 1, 2, 3, 6: drawn as 2, 6, 1, 3.
    EXPECT_LT(xs[2], xs[0]);
    EXPECT_LT(xs[0], xs[3]);
    EXPECT_LT(xs[3], xs[1]);
    // Only the four drawn pieces are counted; priorities 0 and 8 take nothing from stock.
    EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight), 100.0f - 4.0f);
}

TEST_F(DrawingTest, SurplusPiecesTurnUnavailableInDrawingOrder)
{
    // Two owned and four laid: the first two drawn keep the normal fill, the other two get the
    // unavailable one, and the stock goes to -2.
    straight->OwnedCount = 2;
    // Drawing order: pieces 2 and 3 (priority 1), then 1 and 4 (priority 2).
    for (uint8_t p : {2, 1, 1, 2})
        Put(straight, p);
    L().StartAngle = 90.0f;
    RecordingCanvas canvas(1200, 300);
    const TLayoutDrawingContext c = DrawWithoutHighlight(canvas);
    const auto bodies = Bodies(canvas);
    ASSERT_EQ(bodies.size(), 4u);
    std::vector<TColor> fills;
    for (const auto* b : bodies)
        fills.push_back(b->brush);
    EXPECT_EQ(fills, (std::vector<TColor>{Colours::BodyFill, Colours::BodyFill, Colours::BodyUnavailableFill,
                                          Colours::BodyUnavailableFill}));
    // The unavailable ones are pieces 1 and 4: the leftmost and the rightmost.
    EXPECT_LT(LeftX(*bodies[2]), LeftX(*bodies[0]));
    EXPECT_GT(LeftX(*bodies[3]), LeftX(*bodies[1]));
    EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight), -2.0f);
}

TEST_F(DrawingTest, ColoursFollowTheDisplayConfigurationAndTheHighlight)
{
    // Configuration 2 adds the same offset to every colour and makes the piece outline one pixel
    // wider.
    SetConfiguration(2, Colours::SecondConfig);
    BuildSmallLayout();
    struct Case {
        uint8_t config;
        bool highlight;
    };
    for (const Case k : {Case{1, true}, Case{1, false}, Case{2, true}, Case{2, false}}) {
        KVGlobals().CurrentDisplayConfig = k.config;
        const TColor off = k.config == 2 ? Colours::SecondConfig : 0;
        RecordingCanvas canvas(800, 600);
        TLayoutDrawingContext c = Context();
        SetupLayoutDrawing(c, canvas, 1);   // the current piece is the last one
        c.HighlightCurrentSection = k.highlight;
        canvas.shapes.clear();
        MeasureAndDraw(c, nullptr, 0, 0, 800, 600, canvas, true, 0, 1, 0, 1, {});

        std::vector<const RecordingCanvas::Shape*> polygons;
        for (const auto& s : canvas.shapes)
            if (s.op == Op::Polygon && s.mode == TPenMode::Copy && (s.brush & 0xFFFFFF) != 0)
                polygons.push_back(&s);
        // body 1, curb, power 1, power 2, body 2, curb end, curb end
        ASSERT_EQ(polygons.size(), 7u);
        EXPECT_EQ(polygons[0]->brush, Colours::BodyFill + off);
        EXPECT_EQ(polygons[0]->pen, Colours::BodyPen + off);
        EXPECT_EQ(polygons[0]->penWidth, Colours::LineWidth + (k.config == 2 ? 1 : 0));
        EXPECT_EQ(polygons[1]->brush, Colours::CurbFill + off);
        EXPECT_EQ(polygons[2]->brush, Colours::Slot1 + off);
        EXPECT_EQ(polygons[3]->brush, Colours::Slot2 + off);
        // With the highlight on, the current piece's body and pen take the selected colour.
        const TColor current = k.highlight ? Colours::Selected + off : Colours::BodyFill + off;
        EXPECT_EQ(polygons[4]->brush, current);
        EXPECT_EQ(polygons[4]->pen, k.highlight ? Colours::Selected + off : Colours::BodyPen + off);
        // The current piece's curb ends are highlighted with it.
        EXPECT_EQ(polygons[5]->brush, k.highlight ? Colours::Selected + off : Colours::CurbEndFill + off);

        std::vector<TColor> slotPens;
        for (const auto& s : canvas.shapes)
            if (s.op == Op::Polyline)
                slotPens.push_back(s.pen);
        // Each slot is drawn twice, a white casing and then the slot's colour, for both pieces.
        EXPECT_EQ(slotPens, (std::vector<TColor>{kPaletteWhite, Colours::Slot1 + off, kPaletteWhite,
                                                 Colours::Slot2 + off, kPaletteWhite, Colours::Slot1 + off,
                                                 kPaletteWhite, Colours::Slot2 + off}));
        // The fence is a line in the fence colour plus the offset, at the fence width in either
        // configuration.
        const auto fence = std::find_if(canvas.shapes.begin(), canvas.shapes.end(), [&](const auto& s) {
            return s.op == Op::Line && s.pen == Colours::Fence + off;
        });
        ASSERT_NE(fence, canvas.shapes.end());
        EXPECT_EQ(fence->penWidth, Colours::FenceWidth);
    }
}

// A style turned inactive draws the piece as a closed outline in the normal colour instead of a
// filled body.
TEST_F(DrawingTest, InactiveStylesDrawOutlinesInTheConfigurationColours)
{
    Put(straight);
    straight->GetStyle(1).Active = false;
    RecordingCanvas canvas(800, 600);
    DrawWithoutHighlight(canvas);
    ASSERT_GE(canvas.shapes.size(), 2u);
    // The outline comes right after the background: four corners, with the first repeated to close
    // it.
    const auto& outline = canvas.shapes[1];
    EXPECT_EQ(outline.op, Op::Polyline);
    EXPECT_EQ(outline.pen, Colours::Normal);
    ASSERT_EQ(outline.points.size(), 5u);
    EXPECT_EQ(outline.points.front(), outline.points.back());
}

TEST_F(DrawingTest, LanesCrossedByAChangeoverSwapTheirColours)
{
    Put(straight);
    Put(changeover);
    // A power terminal on lane 1 past the changeover; its symbol marks where lane 1 now runs.
    Put(straight)->PowerTerminal = LaneCode::Lane1;
    RecordingCanvas canvas(800, 600);
    const TLayoutDrawingContext c = DrawWithoutHighlight(canvas);
    std::vector<TColor> slotPens;
    for (const auto& s : canvas.shapes)
        if (s.op == Op::Polyline && s.pen != kPaletteWhite)
            slotPens.push_back(s.pen);
    // The third straight, past the changeover, draws its slots in swapped colours.
    EXPECT_EQ(slotPens, (std::vector<TColor>{Colours::Slot1, Colours::Slot2, Colours::Slot1, Colours::Slot2,
                                             Colours::Slot2, Colours::Slot1}));
    // Lane 1's symbol sits on slot 2 there, in lane 1's colour.
    const auto symbol = std::find_if(canvas.shapes.begin(), canvas.shapes.end(),
                                     [](const auto& s) { return s.op == Op::Polygon && s.brush == Colours::Slot1; });
    ASSERT_NE(symbol, canvas.shapes.end());
    const TTrackLayoutSection& third = *L().Track1().GetSection(3);
    const TPoint middle = MapLayoutPoint(
        LayoutWindow(c, 0, 1, 0, 1), (third.SlotStartRightX + third.SlotEndRightX) / 2,
        (third.SlotStartRightY + third.SlotEndRightY) / 2);
    // The symbol's size is the scale times 20, rounded; its third point lies a sixth of that size
    // to the right of the slot's middle.
    const int32_t size = RoundHalfEven(static_cast<double>(c.Scale) * 20.0);
    EXPECT_EQ(symbol->points[2], (TPoint{middle.x + RoundHalfEven(size / 6.0), middle.y}));
}

TEST_F(DrawingTest, DrawingOffCountsWithoutPaintingButStillOverlaysLoopings)
{
    Put(straight)->CurbLeft = true;
    Put(looping, 2);
    Put(straight500);
    Put(straight, 9);   // no such pass: neither drawn nor counted
    for (const bool sections : {true, false}) {
        RecordingCanvas canvas(800, 600);
        TLayoutVisibility show = TLayoutVisibility::None();
        show.Sections = sections;
        // With sections off nothing but the background is painted, yet the pieces are still
        // counted and the curb found.
        const TLayoutDrawingContext c = Draw(canvas, false, show);
        // The looping is not the current piece: its overlay has body colours.
        const std::vector<std::string> labels = Labels(canvas);
        if (sections)
            EXPECT_EQ(labels, (std::vector<std::string>{"background", "body"}));
        else
            EXPECT_EQ(labels, (std::vector<std::string>{"background"}));
        EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight), 99.0f);
        EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight500), 99.0f);
        EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*looping), 99.0f);
        // A 200 straight under a 100 border: two border pieces.
        EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straightBorder), 98.0f);
        EXPECT_EQ(c.CurbCount, 1);
    }
}

TEST_F(DrawingTest, CurbEndsLowerTheirKindByOneEach)
{
    Put(straight)->CurbLeft = true;
    Put(straight500);
    RecordingCanvas canvas(800, 600);
    const TLayoutDrawingContext c = Draw(canvas, false, TLayoutVisibility::None());
    // The curb end kinds are found through the straight's track system.
    const TTrackSystem& s = *systems.FindById(straight->SystemId);
    // The long straight gets a left curb end at its start and at its end:
    // flag 2 takes the left kind, flag 1 the right one.
    EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*s.LeftCurbEnd), 99.0f);
    EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*s.RightCurbEnd), 99.0f);
    // A second count takes from the owned stock afresh.
    TPieceTally again;
    EXPECT_EQ(CountLayoutPieces(L(), systems, again), 1);
    EXPECT_FLOAT_EQ(again.Remaining(*s.LeftCurbEnd), 99.0f);
}

TEST_F(DrawingTest, PlaceholderPiecesAreNeitherDrawnCountedNorListed)
{
    Put(straight);
    // A piece of an unknown system is skipped, so only the two straights are drawn and counted,
    // and lane 1 measures 400.
    L().AddSectionToTrack(1, 77, 1, false, false, false, false, false, 3);   // no system 77
    Put(straight);
    L().StartAngle = 90.0f;
    RecordingCanvas canvas(800, 600);
    std::vector<std::string> lines;
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, canvas, 1);
    c.HighlightCurrentSection = false;
    MeasureAndDraw(c, &lines, 0, 0, 800, 600, canvas, true, 0, 1, 0, 1, {});
    EXPECT_EQ(Bodies(canvas).size(), 2u);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight), 98.0f);
    EXPECT_FLOAT_EQ(c.LaneLengths[0], 400.0f);
}

TEST_F(DrawingTest, LabelsComeInPassOneAndAgainInTheirOwnPassIgnoringVisibility)
{
    Put(straight, 1);
    Put(bridge, 2);
    RecordingCanvas canvas(800, 600);
    // Only section labels are switched on.
    TLayoutVisibility show;
    show.SectionAnnotations = true;
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, canvas, 1);
    // Hidden after setup, since setup makes every piece visible again.
    track->Layout.Track1().GetSection(2)->Visible = 0;
    canvas.shapes.clear();
    MeasureAndDraw(c, nullptr, 0, 0, 800, 600, canvas, true, 0, 1, 0, 1, show);
    std::vector<std::string> texts;
    for (const auto& s : canvas.shapes)
        if (s.op == Op::Text)
            texts.push_back(s.text);
    // The straight's and the bridge's labels in pass 1, then the bridge's again in pass 2.
    EXPECT_EQ(texts, (std::vector<std::string>{"S200 ", "Bridge ", "Bridge "}));
    // The hidden bridge itself is not drawn.
    EXPECT_EQ(Bodies(canvas).size(), 1u);
}

TEST_F(DrawingTest, SymbolAndTextSizesFollowTheZoomLineWidthsDoNot)
{
    Put(terminal);
    track->Annotations.Add("Arial", "Hi", 10, false, false, false, 0xFFFFFF, 0, 0, 0);
    auto drawAt = [&](float extent) {
        RecordingCanvas canvas(800, 600);
        TLayoutDrawingContext c = Context();
        SetupLayoutDrawing(c, canvas, 1);
        c.HighlightCurrentSection = false;
        canvas.shapes.clear();
        // The extent sets how much of the view fills the target: 0.5 zooms in by two.
        MeasureAndDraw(c, nullptr, 0, 0, 800, 600, canvas, true, 0, extent, 0, extent, {});
        return std::make_pair(canvas.shapes, c.Scale);
    };
    const auto [full, scale] = drawAt(1.0f);
    const auto [half, scaleHalf] = drawAt(0.5f);
    // The scale comes from the boxes, not from the zoom, so both drawings share it.
    EXPECT_FLOAT_EQ(scale, scaleHalf);
    // Height of the lane 1 power symbol, the first polygon in that colour.
    auto symbolHeight = [](const std::vector<RecordingCanvas::Shape>& shapes) {
        for (const auto& s : shapes)
            if (s.op == Op::Polygon && s.brush == Colours::Slot1) {
                int32_t lo = s.points[0].y, hi = s.points[0].y;
                for (const TPoint& p : s.points) {
                    lo = std::min(lo, p.y);
                    hi = std::max(hi, p.y);
                }
                return hi - lo;
            }
        return 0;
    };
    auto textPixels = [](const std::vector<RecordingCanvas::Shape>& shapes) {
        for (const auto& s : shapes)
            if (s.op == Op::Text)
                return s.font.pixelHeight;
        return 0;
    };
    // At full view s is half the symbol's height. Zoomed in by two, the half-height doubles to the
    // scale times 40, just as the text goes from the scale times 75 to 150.
    const int32_t s = RoundHalfEven(scale * 20.0);
    EXPECT_EQ(symbolHeight(full), 2 * s);
    EXPECT_EQ(symbolHeight(half), 2 * RoundHalfEven(scale * 40.0));
    EXPECT_EQ(textPixels(full), RoundHalfEven(static_cast<double>(scale) * 75.0));
    EXPECT_EQ(textPixels(half), RoundHalfEven(static_cast<double>(scale) * 150.0));
    // Slot lines keep their width at either zoom.
    for (const auto* shapes : {&full, &half})
        for (const auto& sh : *shapes) {
            if (sh.op == Op::Polyline && sh.pen == Colours::Slot1) {
                EXPECT_EQ(sh.penWidth, Colours::LineWidth);
            }
        }
}

TEST_F(DrawingTest, PowerSymbolPointsAndThePlusOfAnExtraFeed)
{
    // Built at size 30 around (100, 200).
    EXPECT_EQ(BuildPowerSymbol(30, 100, 200),
              (std::vector<TPoint>{{110, 170}, {80, 210}, {105, 200}, {90, 221}, {85, 218}, {80, 230},
                                   {95, 225}, {90, 222}, {120, 190}, {100, 195}, {120, 170}, {110, 170}}));
    // An extra feed on lane 2 adds a plus made of two lines.
    Put(straight)->AddPower = LaneCode::Lane2;
    RecordingCanvas canvas(800, 600);
    DrawWithoutHighlight(canvas);
    std::vector<const RecordingCanvas::Shape*> plus;
    for (const auto& s : canvas.shapes)
        if (s.op == Op::Line && s.penWidth == kPlusSignWidth)
            plus.push_back(&s);
    ASSERT_EQ(plus.size(), 2u);
    // Drawn in black, not in the lane's colour.
    EXPECT_EQ(plus[0]->pen, kPaletteBlack);
    EXPECT_EQ(plus[0]->points[0].y, plus[0]->points[1].y);   // across
    EXPECT_EQ(plus[1]->points[0].x, plus[1]->points[1].x);   // up and down
}

TEST_F(DrawingTest, GridBehindOrInFrontAndAlwaysEnding)
{
    Put(straight);
    KVGlobals().UseRaster = true;
    KVGlobals().RasterColor = 0x0000D0;
    struct Case {
        uint8_t priority;
        int32_t step;
    };
    // Priority 1 lays the grid behind the pieces and 0 lays it in front. Steps of 0 and -5 still
    // end at the 10 mm step: x -240..40 gives 29 lines and y -100..100 gives 21.
    for (const Case k : {Case{1, 100}, Case{0, 100}, Case{1, 0}, Case{1, -5}}) {
        KVGlobals().RasterPriority = k.priority;
        KVGlobals().RasterWidthX = k.step;
        KVGlobals().RasterWidthY = k.step;
        RecordingCanvas canvas(800, 600);
        DrawWithoutHighlight(canvas);
        const std::vector<std::string> labels = Labels(canvas);
        std::vector<size_t> grid;
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == "grid")
                grid.push_back(i);
        // Index of the first body; the grid lines must all come before it or after it.
        const size_t body = static_cast<size_t>(std::find(labels.begin(), labels.end(), "body") - labels.begin());
        ASSERT_FALSE(grid.empty());
        if (k.priority != 0)
            EXPECT_LT(grid.back(), body);   // behind: before the first piece
        else
            EXPECT_GT(grid.front(), body);
        // A view of x -240..40, y -105..105: a line per step (at least
        // 10 mm) inside the view, none beyond its edges.
        EXPECT_EQ(grid.size(), k.step == 100 ? 3u + 3u : 29u + 21u) << k.step;
    }
}

TEST_F(DrawingTest, GridLinesSitOnTheStepsFromTheOrigin)
{
    Put(straight);
    KVGlobals().UseRaster = true;
    KVGlobals().RasterColor = 0x0000D0;
    KVGlobals().RasterWidthX = 100;
    // A y step far beyond the view leaves only vertical lines to check.
    KVGlobals().RasterWidthY = 1000000;
    KVGlobals().RasterOffsetX = 30;
    RecordingCanvas canvas(800, 600);
    // 800 pixels over 280 mm: x -170 is 70 mm in, which is 200 pixels; -70 gives 485.7, rounded to
    // 486, and 30 gives 771.4, rounded to 771.
    const TLayoutDrawingContext c = DrawWithoutHighlight(canvas);
    // The straight covers x -200..0: with the margin the view is -240..40.
    ASSERT_FLOAT_EQ(c.ViewMinX, -240.0f);
    ASSERT_FLOAT_EQ(c.ViewMaxX, 40.0f);
    std::vector<int32_t> xs;
    for (const auto& s : canvas.shapes)
        if (Label(s) == "grid" && s.points[0].x == s.points[1].x) {
            xs.push_back(s.points[0].x);
            EXPECT_EQ(s.points[0].y, 0);
            EXPECT_EQ(s.points[1].y, 600);
        }
    // x = -170, -70, 30; the one at -270 lies left of the view and is not drawn.
    EXPECT_EQ(xs, (std::vector<int32_t>{200, 486, 771}));
}

// A printed page's target begins below the page's top: the vertical lines
// take the same rows as the picture and the horizontal lines, not the
// target's own rows.
TEST_F(DrawingTest, GridLinesOfAPageTargetMeetInTheDrawnRows)
{
    Put(straight);
    KVGlobals().UseRaster = true;
    KVGlobals().RasterColor = 0x0000D0;
    KVGlobals().RasterWidthX = 50;
    KVGlobals().RasterWidthY = 50;
    RecordingCanvas canvas(900, 900);
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, canvas, 1);
    c.HighlightCurrentSection = false;
    canvas.shapes.clear();
    // The target starts 120 rows below the top of a 900 by 900 page.
    const TRect target{60, 120, 840, 720};
    MeasureAndDraw(c, nullptr, target.left, target.top, target.right, target.bottom, canvas, true, 0, 1, 0, 1, {});
    const TFloorPlanView view = LayoutWindow(c, 0, 1, 0, 1);
    // Rows of the view's top and bottom edges as the mapping gives them.
    const int32_t topRow = MapLayoutPoint(view, c.ViewMinX, c.ViewMaxY).y;
    const int32_t bottomRow = MapLayoutPoint(view, c.ViewMinX, c.ViewMinY).y;
    int vertical = 0;
    int horizontal = 0;
    for (const auto& s : canvas.shapes) {
        if (Label(s) != "grid")
            continue;
        // Vertical lines must run exactly from the top row to the bottom row.
        if (s.points[0].x == s.points[1].x) {
            ++vertical;
            EXPECT_EQ(std::min(s.points[0].y, s.points[1].y), topRow);
            EXPECT_EQ(std::max(s.points[0].y, s.points[1].y), bottomRow);
        } else if (s.points[0].y >= topRow && s.points[0].y <= bottomRow) {
            ++horizontal;   // the lines just outside the view are drawn too
        }
    }
    EXPECT_GT(vertical, 2);
    EXPECT_GT(horizontal, 2);
}

} // namespace LayoutDrawingTest
