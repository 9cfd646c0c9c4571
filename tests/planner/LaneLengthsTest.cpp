/*
 * Checks how lane lengths and the layout's box are worked out, and how the drawing fits its view
 * to them. Each test lays pieces with the planner fixture's Put and recalculates positions. It
 * then either calls ComputeLaneLengths directly or draws onto a recording canvas and reads the
 * drawing context. The cases cover curve direction and changeovers, hidden and stale pieces, the
 * empty layout's default box, the view's margin and centring, a target with no area, and the
 * rounding of the average lane length.
 */
#include "planner/LaneLengths.h"

#include <gtest/gtest.h>

#include "PlannerFixture.h"

namespace LaneLengthsTest {

using namespace kv;
using namespace kv::test;

// Each lane gets a distinct length on the curve and on the changeover, so every sum shows which
// lane each length went to.
class LaneLengthsTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // Lane lengths that tell the lanes apart.
        r1->LaneLength1 = 700;
        r1->LaneLength2 = 500;
        changeover->LaneLength1 = 250;
        changeover->LaneLength2 = 260;
    }
};

// A piece to lay. A true direction turns left, as the cases below show, and a hidden piece is laid
// and then marked invisible.
struct Piece {
    char what;          // 's' straight, 'c' curve, 'x' changeover
    bool direction = false;
    bool visible = true;
};

TEST_F(LaneLengthsTest, SumsByTurnAndCrossing)
{
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        float lane1;
        float lane2;
    };
    // Worked case: one changeover adds its longer length, 260, to both lanes and swaps them. The
    // right-hand curve after it then gives 500 to lane 1 and 700 to lane 2.
    const std::vector<Case> cases{
        {"right-hand curve: longer to the odd lane", {{'c', false}}, 700, 500},
        {"left-hand curve: longer to the even lane", {{'c', true}}, 500, 700},
        {"after one changeover the lanes swap", {{'x'}, {'c', false}}, 260 + 500, 260 + 700},
        {"after two they are back", {{'x'}, {'x'}, {'c', false}}, 520 + 700, 520 + 500},
        {"a changeover adds its longer length to both", {{'x'}}, 260, 260},
        {"hidden pieces still count", {{'s'}, {'c', true, false}}, 200 + 500, 200 + 700},
    };
    for (const Case& k : cases) {
        L().Clear();
        for (const Piece& p : k.pieces) {
            const TTrackSection* kind = p.what == 'c' ? r1 : p.what == 'x' ? changeover : straight;
            TTrackLayoutSection* s = Put(kind, 1, p.direction);
            s->Visible = p.visible ? 1 : 0;
        }
        L().RecalcLayout(systems, 6);
        const TLayoutExtent e = ComputeLaneLengths(L(), systems);
        EXPECT_FLOAT_EQ(e.LaneLengths[0], k.lane1) << k.name;
        EXPECT_FLOAT_EQ(e.LaneLengths[1], k.lane2) << k.name;
        // Lanes beyond the layout's two stay at zero.
        for (size_t lane = 2; lane < kLaneCount; ++lane)
            EXPECT_EQ(e.LaneLengths[lane], 0.0f) << k.name;
    }
}

TEST_F(LaneLengthsTest, WithTwoLanesTheOtherChainsAreNeverRead)
{
    Put(straight);
    // Left-overs of an earlier 4-lane layout.
    L().AddSectionToTrack(2, sys->Id, 1, false, false, false, false, false, straight500->Id);
    L().RecalcLayout(systems, 6);
    // The bounds are set after the recalculation, so if the second chain were read the box would
    // reach -100000 on x.
    TTrackLayoutSection& stale = *L().GetTrack(2).GetSection(1);
    stale.MinX = -1.0e5f;
    stale.MaxY = 1.0e5f;
    const TLayoutExtent e = ComputeLaneLengths(L(), systems);
    EXPECT_FLOAT_EQ(e.LaneLengths[0], 200.0f);
    EXPECT_EQ(e.LaneLengths[2], 0.0f);
    EXPECT_FLOAT_EQ(e.MinX, -200.0f);
    EXPECT_FLOAT_EQ(e.MaxY, 50.0f);
}

// Hidden pieces still add their length, 400 for two straights, but the box covers only the visible
// first one, 0..200 along x.
TEST_F(LaneLengthsTest, HiddenPiecesStayOutOfTheBox)
{
    L().StartAngle = 90.0f;   // along +x
    Put(straight);
    Put(straight)->Visible = 0;
    L().RecalcLayout(systems, 6);
    const TLayoutExtent e = ComputeLaneLengths(L(), systems);
    EXPECT_FLOAT_EQ(e.LaneLengths[0], 400.0f);
    EXPECT_FLOAT_EQ(e.MinX, 0.0f);
    EXPECT_FLOAT_EQ(e.MaxX, 200.0f);
    EXPECT_FLOAT_EQ(e.MinY, -50.0f);
    EXPECT_FLOAT_EQ(e.MaxY, 50.0f);
}

TEST_F(LaneLengthsTest, AnEmptyLayoutGetsTheDefaultBoxAndFitsItsView)
{
    RecordingCanvas canvas(400, 300);
    const TLayoutDrawingContext c = Draw(canvas);
    for (float length : c.LaneLengths)
        EXPECT_EQ(length, 0.0f);
    EXPECT_FLOAT_EQ(c.MinX, -500.0f);
    EXPECT_FLOAT_EQ(c.MaxX, 500.0f);
    EXPECT_FLOAT_EQ(c.MinY, -500.0f);
    EXPECT_FLOAT_EQ(c.MaxY, 500.0f);
    EXPECT_EQ(c.Measure.SpaceWidth, 1000);
    EXPECT_EQ(c.Measure.SpaceHeight, 1000);
    // The box plus 20 % each way is -700..700; the height decides on a 4:3
    // target and the width is centred: 1400 x 4/3.
    EXPECT_FLOAT_EQ(c.ViewMinY, -700.0f);
    EXPECT_FLOAT_EQ(c.ViewMaxY, 700.0f);
    EXPECT_NEAR(c.ViewMinX, -1400.0f * 4 / 3 / 2, 1e-3);
    EXPECT_NEAR(c.ViewMaxX, 1400.0f * 4 / 3 / 2, 1e-3);
    // The scale is the target's width plus height over the margin box's: (400 + 300) / (1400 +
    // 1400) = 0.25.
    EXPECT_FLOAT_EQ(c.Scale, 700.0f / 2800.0f);
    // Nothing but the background.
    ASSERT_EQ(canvas.shapes.size(), 1u);
    EXPECT_EQ(canvas.shapes[0].op, RecordingCanvas::Op::FillRect);
}

TEST_F(LaneLengthsTest, AnnotationsAndTheFloorPlanWidenTheViewButNotTheSpace)
{
    Put(straight);   // x -200..0, y -50..50
    // The annotation at x 3000 and the room starting at (-1000, -2000) widen the box, while the
    // measured space stays the straight's 200 x 100.
    track->Annotations.Add("Arial", "far", 10, false, false, false, 0xFFFFFF, 0, 3000, 10);
    TFloorPlanPolygon& room = track->FloorPlan.AddPolygon(kFloorPlanRect);
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    room.GetBounds(minX, minY, maxX, maxY);
    // Shifts the room so its lowest corner lands on (-1000, -2000), whatever size the rectangle
    // has.
    room.MoveBy(-minX - 1000, -minY - 2000);   // the room from (-1000, -2000) on
    room.GetBounds(minX, minY, maxX, maxY);
    RecordingCanvas canvas(800, 600);
    const TLayoutDrawingContext c = Draw(canvas);
    EXPECT_EQ(c.Measure.SpaceWidth, 200);
    EXPECT_EQ(c.Measure.SpaceHeight, 100);
    EXPECT_FLOAT_EQ(c.MinX, -1000.0f);
    EXPECT_FLOAT_EQ(c.MaxX, std::max(3000, maxX));
    EXPECT_FLOAT_EQ(c.MinY, -2000.0f);
    EXPECT_FLOAT_EQ(c.MaxY, std::max(50, maxY));
}

TEST_F(LaneLengthsTest, TheViewIsCentredOnTheOtherAxis)
{
    L().StartAngle = 90.0f;
    for (int i = 0; i < 5; ++i)
        Put(straight);   // 1000 x 100
    struct Case {
        int32_t width;
        int32_t height;
    };
    // A margin of 20 % of 1000 and of 100 each way gives -200..1200 by -70..70, a ratio of 10. The
    // 400 x 800 target (0.5) is fitted by width, the 1600 x 100 one (16) by height.
    for (const Case k : {Case{400, 800}, Case{1600, 100}}) {
        RecordingCanvas canvas(k.width, k.height);
        const TLayoutDrawingContext c = Draw(canvas);
        // Margin box -200..1200 x -70..70.
        const float wide = 1400.0f / 140.0f;
        const float target = static_cast<float>(k.width) / static_cast<float>(k.height);
        if (target < wide) {
            EXPECT_FLOAT_EQ(c.ViewMinX, -200.0f);
            EXPECT_FLOAT_EQ(c.ViewMaxX, 1200.0f);
            EXPECT_NEAR(c.ViewMinY + c.ViewMaxY, 0.0f, 1e-3);
            EXPECT_NEAR(c.ViewMaxY - c.ViewMinY, 1400.0f / target, 1e-2);
        } else {
            EXPECT_FLOAT_EQ(c.ViewMinY, -70.0f);
            EXPECT_FLOAT_EQ(c.ViewMaxY, 70.0f);
            EXPECT_NEAR(c.ViewMinX + c.ViewMaxX, 1000.0f, 1e-2);
            EXPECT_NEAR(c.ViewMaxX - c.ViewMinX, 140.0f * target, 1e-2);
        }
        // From the margin box, not the fitted view.
        EXPECT_FLOAT_EQ(c.Scale, static_cast<float>(k.width + k.height) / (1400.0f + 140.0f));
    }
}

TEST_F(LaneLengthsTest, AZeroSizeTargetComputesEverythingButPaintsNothing)
{
    Put(straight)->CurbLeft = true;
    Put(straight);
    // Zero width and height, zero width only, and zero height only.
    for (const TRect target : {TRect{0, 0, 0, 0}, TRect{0, 0, 0, 300}, TRect{10, 10, 400, 10}}) {
        RecordingCanvas canvas(400, 300);
        TLayoutDrawingContext c = Context();
        SetupLayoutDrawing(c, canvas, 1);
        // Drops the shapes setup drew, so only MeasureAndDraw's output is checked.
        canvas.shapes.clear();
        // Added after setup, so an annotation painted by mistake would show up too.
        track->Annotations.Add("Arial", "a", 10, false, false, false, 0xFFFFFF, 0, 0, 0);
        MeasureAndDraw(c, nullptr, target.left, target.top, target.right, target.bottom, canvas, true, 0, 1, 0, 1,
                       {});
        EXPECT_TRUE(canvas.shapes.empty());
        EXPECT_FLOAT_EQ(c.LaneLengths[0], 400.0f);
        EXPECT_EQ(c.Measure.SpaceWidth, 400);
        EXPECT_FLOAT_EQ(c.Measure.Pieces.Remaining(*straight), 98.0f);
        EXPECT_EQ(c.CurbCount, 1);
        EXPECT_EQ(c.Scale, 0.0f);
        EXPECT_EQ(c.TargetRight, target.right);
    }
}

TEST_F(LaneLengthsTest, AverageLaneLengthRoundsHalvesToEven)
{
    TLayoutDrawingContext c = Context();
    EXPECT_EQ(GetAverageLaneLength(c), 0);
    c.Track = track;
    // Only the layout's lanes are averaged and the 7s beyond them are ignored: 100.5 rounds to 100
    // and 101.5 to 102.
    c.LaneLengths = {100, 101, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(GetAverageLaneLength(c), 100);
    c.LaneLengths = {101, 102, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(GetAverageLaneLength(c), 102);
    L().Lanes = 4;
    // Four lanes average 100.5, which rounds to the even 100.
    c.LaneLengths = {100, 100, 100, 102, 7, 7, 7, 7};
    EXPECT_EQ(GetAverageLaneLength(c), 100);
}

} // namespace LaneLengthsTest
