/*
 * Exercises the drawing context: how its view window maps layout millimetres to target pixels, and
 * how setup resets the window and the current piece. It also checks how the navigation commands
 * move and redraw, and that measuring another track or drawing onto another canvas leaves the
 * editor's context as it was. WithView builds a context with a fixed 400 x 300 mm view, so the
 * mapping tests can check exact pixels.
 */
#include "planner/LayoutDrawingContext.h"

#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "planner/LaneLengths.h"

namespace LayoutDrawingContextTest {

using namespace kv;
using namespace kv::test;

// The view runs -100..300 by -50..250, 400 mm wide and 300 mm high, on the given target.
TLayoutDrawingContext WithView(TTracks& tracks, TTrackSystems& systems, TRect target)
{
    TLayoutDrawingContext c(tracks, systems, TEStyles());
    c.ViewMinX = -100.0f;
    c.ViewMaxX = 300.0f;
    c.ViewMinY = -50.0f;
    c.ViewMaxY = 250.0f;
    c.TargetLeft = target.left;
    c.TargetTop = target.top;
    c.TargetRight = target.right;
    c.TargetBottom = target.bottom;
    return c;
}

class ContextTest : public PlannerTest {};

TEST_F(ContextTest, TheWindowCornersMapToTheTargetCorners)
{
    struct Case {
        TRect target;
        float xOffset, xExtent, yOffset, yExtent;
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, 0.0f, 1.0f, 0.0f, 1.0f},
        {{0, 0, 800, 600}, 0.25f, 0.5f, 0.1f, 0.3f},
        {{40, 0, 840, 600}, 0.0f, 1.0f, 0.0f, 1.0f},
        // A top other than 0 shifts the picture up by that much.
        {{0, 150, 800, 600}, 0.0f, 1.0f, 0.0f, 1.0f},
        {{25, 70, 500, 900}, 0.5f, 0.25f, 0.5f, 0.25f},
    };
    // The window starts at the view's start plus offset times the view's size and ends one extent
    // further. Its low corner maps to the target's left and to bottom minus top, its high corner
    // to the right and row 0, so y runs upwards.
    for (const Case& k : cases) {
        const TLayoutDrawingContext c = WithView(tracks, systems, k.target);
        const TFloorPlanView w = LayoutWindow(c, k.xOffset, k.xExtent, k.yOffset, k.yExtent);
        EXPECT_FLOAT_EQ(w.X0, -100.0f + 400.0f * k.xOffset);
        EXPECT_FLOAT_EQ(w.X1, w.X0 + 400.0f * k.xExtent);
        EXPECT_FLOAT_EQ(w.Y0, -50.0f + 300.0f * k.yOffset);
        EXPECT_FLOAT_EQ(w.Y1, w.Y0 + 300.0f * k.yExtent);
        EXPECT_EQ(MapLayoutPoint(w, w.X0, w.Y0), (TPoint{k.target.left, k.target.bottom - k.target.top}));
        EXPECT_EQ(MapLayoutPoint(w, w.X1, w.Y1), (TPoint{k.target.right, 0}));
    }
}

TEST_F(ContextTest, PointsBetweenRoundHalvesToEvenAndYPointsUp)
{
    const TLayoutDrawingContext c = WithView(tracks, systems, {0, 0, 800, 600});
    const TFloorPlanView w = LayoutWindow(c, 0, 1, 0, 1);
    // 2 px per mm: 0.25 mm is half a pixel.
    EXPECT_EQ(MapLayoutPoint(w, 0.25f, 250.0f), (TPoint{200, 0}));
    // 201.5 rounds to the even 202; y 250 is the view's top, which is row 0.
    EXPECT_EQ(MapLayoutPoint(w, 0.75f, 250.0f), (TPoint{202, 0}));
    // y 100 lies 150 mm below the top, which is 300 pixels down.
    EXPECT_EQ(MapLayoutPoint(w, 100.0f, 100.0f), (TPoint{400, 300}));
    EXPECT_EQ(MapLayoutPoint(w, 100.0f, 150.0f).y, 200);
}

TEST_F(ContextTest, AWindowWithoutWidthMapsToHalfTheTarget)
{
    TLayoutDrawingContext c = WithView(tracks, systems, {100, 0, 900, 600});
    c.ViewMaxX = c.ViewMinX;
    c.ViewMaxY = c.ViewMinY;
    const TFloorPlanView w = LayoutWindow(c, 0, 1, 0, 1);
    // With both sides collapsed, any point lands at half the target's width and height, 400 and
    // 300, without the left edge of 100 added.
    EXPECT_EQ(MapLayoutPoint(w, 5.0f, 5.0f), (TPoint{400, 300}));
}

TEST_F(ContextTest, SetupShowsTheWholeViewWithTheLastPieceCurrent)
{
    Put(straight);
    Put(straight)->Visible = 0;
    Put(straight)->Visible = 0;
    RecordingCanvas canvas(640, 480);
    TLayoutDrawingContext c = Context();
    // The window and annotation are set away from their defaults so that setup's reset shows.
    c.XOffset = c.YOffset = 0.3f;
    c.XExtent = c.YExtent = 0.2f;
    c.CurrentAnnotation = 4;
    SetupLayoutDrawing(c, canvas, 1);
    EXPECT_EQ(c.Canvas, &canvas);
    EXPECT_EQ(c.Track, track);
    EXPECT_EQ(c.TrackIndex, 1);
    EXPECT_EQ(c.CurrentSection, 3);
    EXPECT_EQ(c.CurrentAnnotation, 0);
    EXPECT_EQ(c.XOffset, 0.0f);
    EXPECT_EQ(c.XExtent, 1.0f);
    EXPECT_EQ(c.YOffset, 0.0f);
    EXPECT_EQ(c.YExtent, 1.0f);
    EXPECT_EQ(c.TargetRight, 640);
    EXPECT_EQ(c.TargetBottom, 480);
    // Setup makes the hidden pieces visible again.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(L().Track1().GetSection(i)->Visible, 1);
    // Indexes 2 and 0 name no track here and are refused with a range error.
    EXPECT_THROW(SetupLayoutDrawing(c, canvas, 2), ERangeError);
    EXPECT_THROW(SetupLayoutDrawing(c, canvas, 0), ERangeError);
}

TEST_F(ContextTest, NavigationMovesWithinChainOneAndRedrawsOnlyOnAMove)
{
    for (int i = 0; i < 3; ++i)
        Put(straight);
    RecordingCanvas canvas(640, 480);
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, canvas, 1);
    c.XExtent = 0.5f;
    struct Step {
        bool (*command)(TLayoutDrawingContext&);
        bool moved;
        int32_t current;
    };
    // A command at an end reports no move and draws nothing, and the zoom set above stays through
    // every step.
    const Step steps[] = {
        {GoToNextSection, false, 3},  {GoToLastSection, false, 3},     {GoToPreviousSection, true, 2},
        {GoToFirstSection, true, 1},  {GoToPreviousSection, false, 1}, {GoToFirstSection, false, 1},
        {GoToNextSection, true, 2},   {GoToLastSection, true, 3},
    };
    for (const Step& s : steps) {
        canvas.shapes.clear();
        EXPECT_EQ(s.command(c), s.moved);
        EXPECT_EQ(c.CurrentSection, s.current);
        EXPECT_EQ(canvas.shapes.empty(), !s.moved);
        EXPECT_EQ(c.XExtent, 0.5f);
    }
}

TEST_F(ContextTest, MeasuringAnotherTrackLeavesTheEditorsContextAlone)
{
    Put(straight);
    Put(straight);
    TTrack* other = tracks.AddTrack("Other", 2);
    other->Layout.AddSectionToTrack(1, sys->Id, 1, false, false, false, false, false, straight500->Id);

    RecordingCanvas image(640, 480);
    TLayoutDrawingContext editor = Context();
    SetupLayoutDrawing(editor, image, 1);
    editor.CurrentSection = 1;
    editor.XOffset = 0.25f;
    editor.XExtent = 0.5f;
    MeasureAndDraw(editor, nullptr, 0, 0, 640, 480, image, true, 0.25f, 0.5f, 0, 1, {});
    const TLayoutDrawingContext before = editor;
    image.shapes.clear();

    // Measures into a fresh result of one 500 straight with a space 500 wide, leaving the layout
    // itself untouched.
    const TLayoutMeasure measured = MeasureLayout(other->Layout, systems, TMeasureOptions{});
    EXPECT_FLOAT_EQ(measured.Extent.LaneLengths[0], 500.0f);
    EXPECT_EQ(measured.SpaceWidth, 500);
    EXPECT_EQ(other->Layout.SpaceWidth, 0);   // measuring leaves the layout as it was
    EXPECT_EQ(measured.Pieces.Used(*straight500), 1);
    // The counts the editor's part lists read stay those of its drawing.
    EXPECT_FLOAT_EQ(editor.Measure.Pieces.Remaining(*straight500), 100.0f);
    EXPECT_FLOAT_EQ(editor.Measure.Pieces.Remaining(*straight), 98.0f);

    EXPECT_TRUE(image.shapes.empty());
    EXPECT_EQ(editor.Canvas, before.Canvas);
    EXPECT_EQ(editor.Track, before.Track);
    EXPECT_EQ(editor.CurrentSection, 1);
    EXPECT_EQ(editor.XOffset, 0.25f);
    EXPECT_EQ(editor.XExtent, 0.5f);
    EXPECT_EQ(editor.TargetRight, 640);
    EXPECT_EQ(editor.LaneLengths, before.LaneLengths);
    EXPECT_EQ(editor.ViewMinX, before.ViewMinX);
    EXPECT_EQ(editor.Scale, before.Scale);
}

TEST_F(ContextTest, DrawingOnAnotherCanvasKeepsTheImage)
{
    Put(straight);
    RecordingCanvas image(640, 480);
    RecordingCanvas page(2000, 3000, false);
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, image, 1);
    // Drawn onto the page, yet the context keeps the image as its canvas and takes the page's
    // target rectangle.
    MeasureAndDraw(c, nullptr, 100, 200, 1900, 2800, page, true, 0, 1, 0, 1, {});
    EXPECT_EQ(c.Canvas, &image);
    EXPECT_EQ(c.TargetLeft, 100);
    EXPECT_EQ(c.TargetBottom, 2800);
    EXPECT_FALSE(page.shapes.empty());
}

} // namespace LayoutDrawingContextTest
