// The editor's view arithmetic: zoom about a point with the edge
// correction, the scroll bars' offsets, the pixel-to-millimetre inverse,
// the nearest piece and annotation, and the rotation by a drag.
#include "planner/ViewMath.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "planner/EditorState.h"

namespace ViewMathTest {

using namespace kv;
using namespace kv::test;

struct ZoomCase {
    const char* name;
    TViewFractions before;
    bool in;
    int32_t mx, my;  // on a 200 x 100 picture
    bool changes;
    TViewFractions after;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

void ExpectView(const TViewFractions& got, const TViewFractions& want)
{
    EXPECT_FLOAT_EQ(got.XOffset, want.XOffset);
    EXPECT_FLOAT_EQ(got.XExtent, want.XExtent);
    EXPECT_FLOAT_EQ(got.YOffset, want.YOffset);
    EXPECT_FLOAT_EQ(got.YExtent, want.YExtent);
}

TEST_P(ZoomTest, HalvesOrDoublesAboutTheMouse)
{
    const ZoomCase& c = GetParam();
    TViewFractions v = c.before;
    const bool changed = c.in ? ZoomIn(v, c.mx, c.my, 200, 100) : ZoomOut(v, c.mx, c.my, 200, 100);
    EXPECT_EQ(changed, c.changes);
    ExpectView(v, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ZoomTest,
    ::testing::Values(
        // In the middle: a quarter of the view, centred.
        ZoomCase{"InAtCentre", {0, 1, 0, 1}, true, 100, 50, true, {0.25f, 0.5f, 0.25f, 0.5f}},
        // At the left edge the offset stays 0 and the extents halve.
        ZoomCase{"InAtLeftEdge", {0, 1, 0, 1}, true, 0, 50, true, {0.0f, 0.5f, 0.25f, 0.5f}},
        // At the top right corner the view reaches past 1: both get cut.
        ZoomCase{"InAtTopRight", {0, 1, 0, 1}, true, 200, 0, true, {0.75f, 0.25f, 0.75f, 0.25f}},
        // Below the smallest extent nothing happens.
        ZoomCase{"InTooSmall", {0.5f, 0.0078125f, 0.5f, 0.5f}, true, 100, 50, false,
                 {0.5f, 0.0078125f, 0.5f, 0.5f}},
        // Out from the full view stays the full view.
        ZoomCase{"OutFromFull", {0, 1, 0, 1}, false, 30, 70, false, {0, 1, 0, 1}},
        // Out from a quarter in the middle: the whole again.
        ZoomCase{"OutFromMiddle", {0.25f, 0.5f, 0.25f, 0.5f}, false, 100, 50, true, {0, 1, 0, 1}},
        // Out near the left of a small view: offsets clamp at 0.
        ZoomCase{"OutNearLeft", {0.1f, 0.25f, 0.5f, 0.25f}, false, 0, 50, true, {0.0f, 0.5f, 0.375f, 0.5f}}),
    [](const ::testing::TestParamInfo<ZoomCase>& i) { return std::string(i.param.name); });

TEST(ViewMathTest, TheCorrectionShrinksTheOtherAxisAtAnEdge)
{
    TViewFractions v{0.8f, 0.4f, 0.1f, 0.4f};
    CorrectView(v);
    // 0.4 of room is cut to 0.2: y shrinks by the same ratio.
    ExpectView(v, {0.8f, 0.2f, 0.1f, 0.2f});
}

TEST(ViewMathTest, ScrollBarsMapBackToTheirOffsets)
{
    // Ends of the horizontal bar: the left and the right end of the box.
    EXPECT_FLOAT_EQ(ScrollOffset(0, 100, 0, 0.5f, false), 0.0f);
    EXPECT_FLOAT_EQ(ScrollOffset(0, 100, 100, 0.5f, false), 0.5f);
    // The vertical bar is inverted: at its top the upper part shows.
    EXPECT_FLOAT_EQ(ScrollOffset(0, 100, 0, 0.5f, true), 0.5f);
    EXPECT_FLOAT_EQ(ScrollOffset(0, 100, 100, 0.5f, true), 0.0f);
    // And the bars' positions come back from the offsets.
    for (const float offset : {0.0f, 0.25f, 0.5f}) {
        EXPECT_NEAR(ScrollOffset(0, 100, ScrollBarFor(offset, 0.5f, false).Position, 0.5f, false), offset, 0.01f);
        EXPECT_NEAR(ScrollOffset(0, 100, ScrollBarFor(offset, 0.5f, true).Position, 0.5f, true), offset, 0.01f);
    }
}

TEST(ViewMathTest, RotationTurnsFourHundredDegreesPerPictureHeightAndStaysInOneTurn)
{
    EXPECT_FLOAT_EQ(RotatedStartAngle(270.0f, 300, 0, 300), 310.0f);  // 270 + 400 - 360
    EXPECT_FLOAT_EQ(RotatedStartAngle(270.0f, 0, 150, 300), 70.0f);   // 270 - 200
    EXPECT_FLOAT_EQ(RotatedStartAngle(0.0f, 0, 0, 300), 0.0f);
    EXPECT_FLOAT_EQ(NormalisedAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(NormalisedAngle(720.0f), 0.0f);
}

class ViewLayoutTest : public EditorTest {};

TEST_F(ViewLayoutTest, PixelsMapBackToTheMillimetresTheyShow)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    const TLayoutDrawingContext& c = s.Context();
    const TFloorPlanView w = LayoutWindow(c, c.XOffset, c.XExtent, c.YOffset, c.YExtent);
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{w.X0, w.Y0}, {w.X1, w.Y1}, {0.0f, 0.0f}}) {
        const TPoint p = MapLayoutPoint(w, x, y);
        const TLayoutPos back = PixelToLayout(c, p.x, p.y);
        // Within a pixel's worth of millimetres.
        EXPECT_NEAR(back.X, x, 1.0f / c.Scale + 0.5f);
        EXPECT_NEAR(back.Y, y, 1.0f / c.Scale + 0.5f);
    }
}

TEST_F(ViewLayoutTest, TheNearestPieceCountsForItsChainOnePiece)
{
    PutON(straight, 3);
    TLayoutEditSession& s = Open();
    const TTrackLayout& l = O();
    const TTrackLayoutSection& second = *l.Track1().GetSection(2);
    EXPECT_EQ(NearestPiece(l, second.LabelX + 1.0f, second.LabelY), 2);
    // Far away still finds the nearest end.
    EXPECT_GT(NearestPiece(l, 1.0e7f, 1.0e7f), 0);
    // With four lanes a click on the outer chain selects its master piece.
    ASSERT_TRUE(s.ApplyNumLanes(1, true));
    const TTrackLayoutSection& outer = *O().GetTrack(2).GetSection(3);
    EXPECT_EQ(NearestPiece(O(), outer.LabelX, outer.LabelY), outer.MasterIndex);
    EXPECT_EQ(NearestPiece(TTrackLayout{}, 0.0f, 0.0f), 0);
}

TEST(ViewMathTest, TheNearestAnnotationWinsOnlyWhenStrictlyNearer)
{
    TTrackAnnotations a;
    EXPECT_EQ(NearestAnnotation(a, 0.0f, 0.0f), 0);
    a.Add("Arial", "one", 15, false, false, false, 0, 0, 100, 0);
    a.Add("Arial", "two", 15, false, false, false, 0, 0, -100, 0);
    a.Add("Arial", "three", 15, false, false, false, 0, 0, 0, 500);
    EXPECT_EQ(NearestAnnotation(a, 0.0f, 0.0f), 1);  // a tie keeps the first
    EXPECT_EQ(NearestAnnotation(a, -60.0f, 0.0f), 2);
    EXPECT_EQ(NearestAnnotation(a, 0.0f, 400.0f), 3);
}

} // namespace ViewMathTest
