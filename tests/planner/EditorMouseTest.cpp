// The editor's mouse modes driven with made-up events: selecting, moving
// and rotating the layout, Escape, zooming and scrolling, and dragging an
// annotation.
#include "planner/EditorMouse.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "core/Numbers.h"

namespace EditorMouseTest {

using namespace kv;
using namespace kv::test;

// Builds an input at one pixel with the chosen buttons held; every other field keeps what a
// default TMouseInput holds, so Alt and Ctrl stay at that default unless WithKeys sets them.
TMouseInput At(int32_t x, int32_t y, bool left = false, bool right = false)
{
    TMouseInput in;
    in.X = x;
    in.Y = y;
    in.Left = left;
    in.Right = right;
    return in;
}

// Takes the input by value and returns the changed copy, so one At(...) call can be given
// different modifier keys, as the annotation drag cases do.
TMouseInput WithKeys(TMouseInput in, bool alt, bool ctrl)
{
    in.Alt = alt;
    in.Ctrl = ctrl;
    return in;
}

class EditorMouseTest : public EditorTest {
protected:
    TEditorMouse& OpenWithMouse()
    {
        // The session must be open before the mouse is built, because TEditorMouse takes *session;
        // the fixture keeps it in mouse so Click can reach it.
        Open();
        mouse = std::make_unique<TEditorMouse>(*session);
        return *mouse;
    }
    TPoint PixelOf(float x, float y)
    {
        const TLayoutDrawingContext& c = session->Context();
        // Maps through the view's current offsets and extents, so a pixel taken here goes stale
        // after any zoom or scroll.
        return MapLayoutPoint(LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent), x, y);
    }
    // A press and release at a pixel with the left button.
    void Click(int32_t x, int32_t y)
    {
        // The move comes before the press so that the press lands where the mouse already is, as
        // with a real pointer.
        mouse->Move(At(x, y));
        mouse->Press(At(x, y, true));
        mouse->Release(At(x, y));
    }
    // The ring's current index names the most recent step, so this is the label of the last
    // recorded change.
    const std::string& LastUndoLabel() { return session->UndoRing().Label(session->UndoRing().Current()); }

    std::unique_ptr<TEditorMouse> mouse;
};

TEST_F(EditorMouseTest, AClickSelectsTheNearestPieceAndKeepsWhereItWas)
{
    BuildOval();
    TEditorMouse& m = OpenWithMouse();
    const TTrackLayoutSection& p = P(4);
    // The label point of piece 4 lies nearer to it than to any other piece; the last click is read
    // back in layout units after the round trip through pixels, so it is only expected within 20
    // units of the label.
    const TPoint at = PixelOf(p.LabelX, p.LabelY);
    Click(at.x, at.y);
    EXPECT_EQ(session->CurrentSection(), 4);
    EXPECT_NEAR(m.LastClickX(), p.LabelX, 20);
    EXPECT_NEAR(m.LastClickY(), p.LabelY, 20);
    // A click in a corner, far from every piece, still selects one.
    Click(0, 0);
    // An unset current section is 0 and the first piece is 1, so at least 1 means a piece was
    // chosen.
    EXPECT_GE(session->CurrentSection(), 1);
    // Select mode allows the popup menu, while move mode does not, as checked after SetMode below.
    EXPECT_TRUE(m.PopupAllowed());
}

TEST_F(EditorMouseTest, MovingTheLayoutFollowsTheMouseAndEscapePutsItBack)
{
    BuildOval();
    // A non-zero, partly negative start is used so that Escape restoring it can't be mistaken for
    // a reset to zero.
    O().StartX = 1234;
    O().StartY = -50;
    TEditorMouse& m = OpenWithMouse();
    m.SetMode(TMouseMode::Move);
    EXPECT_FALSE(m.PopupAllowed());
    // Both layout points are taken before the press while the view is unchanged; the start is
    // expected to shift by their rounded difference, e.g. a difference of 37.5 gives StartX 1234 +
    // 38.
    const TLayoutPos from = PixelToLayout(session->Context(), 400, 300);
    const TLayoutPos to = PixelToLayout(session->Context(), 460, 280);
    m.Press(At(400, 300, true));
    const TMouseEffect e = m.Move(At(460, 280, true));
    EXPECT_TRUE(e.Drawn);
    EXPECT_EQ(O().StartX, 1234 + RoundHalfEven(to.X - from.X));
    EXPECT_EQ(O().StartY, -50 + RoundHalfEven(to.Y - from.Y));
    // Holding still moves nothing more.
    const int32_t movedX = O().StartX;
    // A second move to the same pixel must add nothing, whether the shift is measured from the
    // press or from the last move.
    m.Move(At(460, 280, true));
    EXPECT_EQ(O().StartX, movedX);
    m.Release(At(460, 280));
    // Escape after the release is expected to add exactly one undo step, labelled as setting the
    // start section, and to return to Select mode.
    const int undoSteps = session->UndoRing().Current();
    m.Escape();
    EXPECT_EQ(O().StartX, 1234);
    EXPECT_EQ(O().StartY, -50);
    EXPECT_EQ(m.Mode(), TMouseMode::Select);
    EXPECT_EQ(session->UndoRing().Current(), undoSteps + 1);
    EXPECT_EQ(LastUndoLabel(), GMA().GetMessage("Main", "SetStartSection"));
}

TEST_F(EditorMouseTest, DraggingTheFloorPlanMovesItByTheMousesDistance)
{
    BuildOval();
    // A room well off the oval, so that moving it changes the view.
    oval->FloorPlan.AddPolygon(kFloorPlanRect).MoveBy(3000, 1000);
    TEditorMouse& m = OpenWithMouse();
    m.SetMode(TMouseMode::MoveFloorPlan);
    // Returns the lower corner of the floor plan's bounds, which stands for where the room lies.
    auto roomLeft = [&] {
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        oval->FloorPlan.GetBounds(minX, minY, maxX, maxY);
        return std::pair{minX, minY};
    };
    const auto start = roomLeft();
    int32_t x = 300;
    const int32_t y = 300;
    // The grabbed point and the view fractions are sampled before the press; the loop and the
    // final check compare against them.
    const TLayoutPos grabbed = PixelToLayout(session->Context(), x, y);
    const TViewFractions view = TViewFractions::Of(session->Context());
    m.Press(At(x, y, true));
    // The view stays as it is while the room moves (the picture's pixels
    // keep their places), and the room moves by what the mouse covered
    // since the press.
    for (int step = 0; step < 10; ++step) {
        x += 25;
        EXPECT_TRUE(m.Move(At(x, y, true)).Drawn);
        const TLayoutPos at = PixelToLayout(session->Context(), x, y);
        // Pixel 300 still maps to the grabbed layout point within half a unit, so the view did not
        // shift during the drag.
        EXPECT_NEAR(PixelToLayout(session->Context(), 300, y).X, grabbed.X, 0.5f) << "step " << step;
        // After step 0, x is 325, so the room's left edge is expected at start +
        // RoundHalfEven(at.X - grabbed.X), within one unit for rounding.
        EXPECT_NEAR(roomLeft().first, start.first + RoundHalfEven(at.X - grabbed.X), 1) << "step " << step;
        // The drag is horizontal only, so the room's lowest y must not change.
        EXPECT_EQ(roomLeft().second, start.second) << "step " << step;
    }
    // Holding still moves nothing more.
    const auto moved = roomLeft();
    m.Move(At(x, y, true));
    m.Move(At(x, y, true));
    EXPECT_EQ(roomLeft(), moved);
    m.Release(At(x, y));
    EXPECT_EQ(roomLeft(), moved);
    // After the release the view fits the room where it now lies.
    EXPECT_EQ(TViewFractions::Of(session->Context()), view);
}

TEST_F(EditorMouseTest, EscapeWithoutADragKeepsWhereTheModeBegan)
{
    BuildOval();
    O().StartX = 777;
    O().StartY = 888;
    O().StartAngle = 90.0f;
    TEditorMouse& m = OpenWithMouse();
    // Both modes are entered without any drag; Escape must leave the start position and angle as
    // they were when the mode began.
    for (const TMouseMode mode : {TMouseMode::Move, TMouseMode::Rotate}) {
        m.SetMode(mode);
        m.Escape();
        EXPECT_EQ(O().StartX, 777);
        EXPECT_EQ(O().StartY, 888);
        EXPECT_FLOAT_EQ(O().StartAngle, 90.0f);
    }
    // In select mode Escape does nothing.
    const int steps = session->UndoRing().Current();
    EXPECT_FALSE(m.Escape().Drawn);
    EXPECT_EQ(session->UndoRing().Current(), steps);
}

TEST_F(EditorMouseTest, TheRightButtonRotatesAndEscapeTurnsBack)
{
    BuildOval();
    TEditorMouse& m = OpenWithMouse();
    m.SetMode(TMouseMode::Move);
    // A right press while moving switches to Rotate and reports the mode change.
    EXPECT_TRUE(m.Press(At(400, 500, false, true)).ModeChanged);
    EXPECT_EQ(m.Mode(), TMouseMode::Rotate);
    // 300 of 600 rows upwards: 200 degrees on from 270.
    m.Move(At(400, 200, false, true));
    // 270 plus 200 is 470, which wraps past 360 to 110.
    EXPECT_FLOAT_EQ(O().StartAngle, 110.0f);
    // The left button switches back to moving.
    m.Move(At(400, 200, true));
    EXPECT_EQ(m.Mode(), TMouseMode::Move);
    // This right press begins a fresh rotation at 110; with no move before the release the angle
    // stays there, so Escape returns to 110.
    m.Press(At(400, 200, false, true));
    m.Release(At(400, 200));
    m.Escape();
    EXPECT_FLOAT_EQ(O().StartAngle, 110.0f);  // the last rotation began there
    EXPECT_EQ(LastUndoLabel(), GMA().GetMessage("Main", "SetStartSection"));
}

TEST_F(EditorMouseTest, ZoomModesZoomAboutTheLastMousePosition)
{
    BuildOval();
    TEditorMouse& m = OpenWithMouse();
    m.SetMode(TMouseMode::ZoomIn);
    m.Move(At(0, 300));
    // In a 600-row window, row 300 is the middle: halving the extent to 0.5 about it gives a
    // YOffset of 0.25, while column 0 keeps XOffset at 0.
    EXPECT_TRUE(m.Press(At(0, 300, true)).Drawn);
    m.Release(At(0, 300));
    const TLayoutDrawingContext& c = session->Context();
    EXPECT_FLOAT_EQ(c.XOffset, 0.0f);
    EXPECT_FLOAT_EQ(c.XExtent, 0.5f);
    EXPECT_FLOAT_EQ(c.YOffset, 0.25f);
    m.SetMode(TMouseMode::ZoomOut);
    m.Press(At(0, 300, true));
    // Zooming out at the same point restores the full width of 1.0.
    EXPECT_FLOAT_EQ(c.XExtent, 1.0f);
    m.ZoomIn();
    // With the extent back at 0.5, the scroll value 100 is expected to give XOffset 0.5, the
    // largest offset that keeps the view inside the layout.
    m.ScrollHorizontal(0, 100, 100);
    EXPECT_FLOAT_EQ(c.XOffset, 0.5f);
    // A vertical value of 0 gives the largest YOffset, 0.5, which fits ScrollBarFor's vertical bar
    // showing the top of the layout at its minimum.
    m.ScrollVertical(0, 100, 0);
    EXPECT_FLOAT_EQ(c.YOffset, 0.5f);
    // Zoom to extents resets both offsets to 0 and both extents to 1.
    m.ZoomExtents();
    EXPECT_FLOAT_EQ(c.XOffset, 0.0f);
    EXPECT_FLOAT_EQ(c.YExtent, 1.0f);
}

// One drag case: a name for the test suffix, the modifier keys held, and whether a drag with them
// is expected to move the annotation.
struct DragKeys {
    const char* name;
    bool alt;
    bool ctrl;
    bool moves;
};

class AnnotationDragTest : public EditorMouseTest, public ::testing::WithParamInterface<DragKeys> {};

TEST_P(AnnotationDragTest, TheDragKeysMoveTheNearestAnnotation)
{
    const DragKeys& k = GetParam();
    BuildOval();
    // The test later expects X and Y of 0 when nothing moves, so the annotation starts at the
    // layout origin.
    oval->Annotations.Add("Arial", "Start", 15, false, false, false, 0xFFFFFF, 0, 0, 0);
    TEditorMouse& m = OpenWithMouse();
    const TPoint from = PixelOf(0.0f, 0.0f);
    const TPoint to{from.x + 80, from.y + 40};
    const TLayoutPos target = PixelToLayout(session->Context(), to.x, to.y);
    // The press lands 3 pixels to the right of the annotation, so it is found as the nearest one,
    // not by an exact hit.
    m.Press(WithKeys(At(from.x + 3, from.y, true), k.alt, k.ctrl));
    // The annotation becomes current with any keys; the keys only decide whether a drag outline
    // appears.
    EXPECT_EQ(session->Context().CurrentAnnotation, 1);
    EXPECT_EQ(m.AnnotationOutline().has_value(), k.moves);
    m.Move(WithKeys(At(to.x, to.y, true), k.alt, k.ctrl));
    if (k.moves) {
        const TRect& box = *m.AnnotationOutline();
        // The outline's centre follows the mouse to within one pixel.
        EXPECT_NEAR((box.left + box.right) / 2, to.x, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, to.y, 1);
    }
    m.Release(WithKeys(At(to.x, to.y), k.alt, k.ctrl));
    EXPECT_FALSE(m.AnnotationOutline().has_value());
    const TTrackAnnotation& a = oval->Annotations.Items(1);
    if (k.moves) {
        // The annotation lands on the rounded layout point under the release pixel, and the
        // current annotation is cleared to 0.
        EXPECT_EQ(a.X, RoundHalfEven(target.X));
        EXPECT_EQ(a.Y, RoundHalfEven(target.Y));
        EXPECT_EQ(session->Context().CurrentAnnotation, 0);
    } else {
        EXPECT_EQ(a.X, 0);
        EXPECT_EQ(a.Y, 0);
    }
}

// Alt decides the drag: Ctrl with Alt still moves the annotation, Ctrl alone does not; each
// instance is named after its name field.
INSTANTIATE_TEST_SUITE_P(Keys, AnnotationDragTest,
                         ::testing::Values(DragKeys{"Alt", true, false, true}, DragKeys{"CtrlAlt", true, true, true},
                                           DragKeys{"Plain", false, false, false},
                                           DragKeys{"CtrlOnly", false, true, false}),
                         [](const ::testing::TestParamInfo<DragKeys>& i) { return std::string(i.param.name); });

} // namespace EditorMouseTest
