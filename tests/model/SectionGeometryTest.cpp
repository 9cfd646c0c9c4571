#include "model/SectionGeometry.h"

#include <cmath>
#include <set>

#include "LayoutFixture.h"
#include "core/Errors.h"

namespace SectionGeometryTest {

using namespace kv;

class SectionGeometryTest : public test::LayoutTest {
protected:
    // Lays one piece at (0, 0) heading 90 (travel +x, left normal +y).
    TTrackLayoutSection& Lay(const TTrackSection* kind, bool direction, float angle = 90.0f)
    {
        layout.Clear();
        layout.StartAngle = angle;
        Add(kind, direction);
        EXPECT_EQ(layout.RecalcLayout(systems, 6), 0);
        return S(1);
    }
};

// End point and end angle of every kind in both directions. Curves: centre
// radius Rc = D/2 - W/2, End = Start + Rc sin(theta) t + Rc (1 - cos theta) v
// with t = (1, 0) and v = (0, 1) turning left (Direction 1), (0, -1) right.
TEST_F(SectionGeometryTest, EndPointAndAngleOfEveryKind)
{
    struct Case {
        const char* name;
        const TTrackSection* kind;
        float x, y1, angle1;  // y and angle turning left; turning right they mirror
    };
    const Case cases[] = {
        {"straight", straight, 200, 0, 90},
        {"power terminal", terminal, 200, 0, 90},
        {"straight changeover", changeover, 250, 0, 90},
        {"shunt", shunt, 120, 0, 90},
        {"bridge", bridge, 500, 0, 90},
        {"chicane", chicane, 300, 0, 90},
        {"concave", concave, 100, 0, 90},
        {"special part", special, 90, 0, 90},
        {"curve class 1, 30", r1, 125.0f, 33.494f, 60},         // Rc 250
        {"curve class 2, 22.5", r2, 133.939f, 26.642f, 67.5f},  // Rc 350
        {"curve class 3, 15", r3, 116.469f, 15.333f, 75},       // Rc 450
        {"curve class 4, 45", r4, 388.909f, 161.091f, 45},      // Rc 550
        {"curve class 5, 11.25", r5, 126.809f, 12.490f, 78.75f},  // Rc 650
        {"banked curve 30", banked, 175.0f, 46.891f, 60},        // Rc 350
        {"curved changeover 60", curvedChangeover, 216.506f, 125.0f, 30},  // Rc 250
        {"looping", looping, 400, 100, 90},  // L ahead, one track width to the turn
    };
    for (const Case& c : cases) {
        for (bool left : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (left ? " left" : " right"));
            const TTrackLayoutSection& s = Lay(c.kind, left);
            EXPECT_NEAR(s.EndX, c.x, 1.0);
            EXPECT_NEAR(s.EndY, left ? c.y1 : -c.y1, 1.0);
            EXPECT_NEAR(s.EndAngle, left ? c.angle1 : 180.0f - c.angle1, 1e-3);
            EXPECT_FALSE(s.KindMissing);
        }
    }
}

TEST_F(SectionGeometryTest, StraightAt270EndsBehindTheOrigin)
{
    const TTrackSection* s180 = Kind(1, 0, 1, 180, "S180");
    const TTrackLayoutSection& s = Lay(s180, false, 270.0f);
    EXPECT_NEAR(s.EndX, -180, 1e-3);
    EXPECT_NEAR(s.EndY, 0, 1e-3);
    EXPECT_FLOAT_EQ(s.EndAngle, 270.0f);
    // Four corners at half the running width on both sides.
    ASSERT_EQ(s.PointBlock->OutlineCount, 4);
    const auto& o = s.PointBlock->Array(1);
    EXPECT_EQ(o[0], (TPoint{0, -50}));    // start left: l(270) = (0, -1)
    EXPECT_EQ(o[1], (TPoint{-180, -50}));
    EXPECT_EQ(o[2], (TPoint{-180, 50}));
    EXPECT_EQ(o[3], (TPoint{0, 50}));
}

TEST_F(SectionGeometryTest, CurveOutlineSamplesTheArcAtTheCurveStep)
{
    // 30 degrees at a 6 degree step: inner 6, 12, 18, 24, both ends, outer
    // 24, 18, 12, 6, and the two start points.
    EXPECT_EQ(Lay(r1, true).PointBlock->OutlineCount, 12);
    // 22.5 rounds to 22: inner 6, 12, 18 and outer 16, 10, 4.
    const TTrackLayoutSection& s = Lay(r2, true);
    ASSERT_EQ(s.PointBlock->OutlineCount, 10);
    // Outer points (right side turning left) lie on the outer radius 400
    // around the turn centre (0, 350), at 16, 10 and 4 degrees.
    const auto& o = s.PointBlock->Array(1);
    for (int i : {6, 7, 8}) {
        const double phi = (i == 6 ? 16 : i == 7 ? 10 : 4) * M_PI / 180;
        EXPECT_NEAR(o[i].x, 400 * std::sin(phi), 1.0);
        EXPECT_NEAR(o[i].y, 350 - 400 * std::cos(phi), 1.0);
    }
    // Slots: from the start, then 6, 12, 18 and the last at 22.
    EXPECT_EQ(s.PointBlock->SlotCount, 5);
}

TEST_F(SectionGeometryTest, CurveStepIsClampedAndNeverPassesTheArc)
{
    EXPECT_EQ(ClampCurveStep(0), 6);
    EXPECT_EQ(ClampCurveStep(3), 6);
    EXPECT_EQ(ClampCurveStep(12), 12);
    EXPECT_EQ(ClampCurveStep(255), 12);
    // A 10-degree curve at the coarse step: the first sample would be at 12.
    const TTrackSection* r1n18 = Kind(3, 1, 18, 0, "C1/10");
    for (int32_t step : {0, 1, 12, 200}) {
        SCOPED_TRACE(step);
        layout.Clear();
        layout.StartAngle = 90;
        Add(r1n18, true);
        layout.RecalcLayout(systems, step);
        const TTrackLayoutSectionPointBlock& pb = *S(1).PointBlock;
        ASSERT_LE(pb.OutlineCount, kPointArrayCapacity);
        // Every outline point lies on the inner (200) or outer (300) radius
        // around (0, 250), no further round than the arc's 10 degrees.
        for (int i = 0; i < pb.OutlineCount; ++i) {
            const TPoint p = pb.Array(1)[static_cast<size_t>(i)];
            const double r = std::hypot(p.x, p.y - 250.0);
            EXPECT_TRUE(std::fabs(r - 200) <= 1.5 || std::fabs(r - 300) <= 1.5) << i << ": " << r;
            EXPECT_LE(std::atan2(p.x, 250.0 - p.y) * 180 / M_PI, 10.3) << i;
        }
    }
}

TEST_F(SectionGeometryTest, LoopingEndsOneStartWidthToTheTurningSide)
{
    // Started at (0, 0) heading 90 with width 100: (L, 100) turning left.
    const TTrackLayoutSection& s = Lay(looping, true);
    EXPECT_FLOAT_EQ(s.EndX, 400);
    EXPECT_FLOAT_EQ(s.EndY, 100);
    EXPECT_EQ(s.PointBlock->OutlineCount, 8);
    // The exit quadrilateral is the entry one shifted one width to the left.
    const auto& o = s.PointBlock->Array(1);
    EXPECT_EQ(o[5], (TPoint{400, 150}));  // p6 = p5 + width along l
    // A looping takes no borders.
    layout.Clear();
    Add(looping, true, true, true);
    layout.RecalcLayout(systems, 6);
    EXPECT_FALSE(S(1).CurbLeft);
    EXPECT_FALSE(S(1).CurbRight);
}

TEST_F(SectionGeometryTest, TransitionPieceJoinsWithTheMatchingEnd)
{
    const TTrackSection* narrowing = OwnDimensions("narrowing", 100, 80, 50, 40);
    Add(straight);
    Add(narrowing);
    Add(narrowing);  // now running width 80: laid from its narrow end
    layout.RecalcLayout(systems, 6);
    EXPECT_EQ(S(2).StartWidth, 100);
    EXPECT_EQ(S(2).EndWidth, 80);
    EXPECT_EQ(S(2).EndSlotDistance, 40);
    EXPECT_EQ(S(3).StartWidth, 80);
    EXPECT_EQ(S(3).EndWidth, 100);
    EXPECT_EQ(layout.GetWidthAt(systems, 2), 80);
    EXPECT_EQ(layout.GetWidthAt(systems, 3), 100);
    EXPECT_EQ(layout.GetWidthAt(systems, 4), -1);
}

TEST_F(SectionGeometryTest, CurbEndsFillTheBorderArrays)
{
    // Start curb end in array 4 (number 1), end curb end in array 5 (number 2).
    TTrackLayoutSection* s = Add(straight);
    s->CurbEndLeftAtStart = true;
    s->CurbEndLeftAtEnd = true;
    s->CurbEndRightAtEnd = true;
    layout.StartAngle = 90;
    layout.RecalcLayout(systems, 6);
    EXPECT_EQ(s->CurbEndLeftAtStartArray, 1);
    EXPECT_EQ(s->CurbEndLeftAtEndArray, 2);
    EXPECT_EQ(s->CurbEndRightAtEndArray, 1);
    const TTrackLayoutSectionPointBlock& pb = *s->PointBlock;
    // Edge, border corner, start length, quarter ellipse at 6..84, end.
    EXPECT_EQ(pb.Count(4), 3 + 14 + 1);
    const auto& a = pb.Array(4);
    EXPECT_EQ(a[0], (TPoint{0, 50}));
    EXPECT_EQ(a[1], (TPoint{0, 70}));
    EXPECT_EQ(a[2], (TPoint{20, 70}));
    EXPECT_EQ(a[17], (TPoint{80, 50}));
    const auto& e = pb.Array(5);
    EXPECT_EQ(e[0], (TPoint{200, 50}));
    EXPECT_EQ(e[2], (TPoint{180, 70}));
    EXPECT_EQ(e[17], (TPoint{120, 50}));
    EXPECT_EQ(pb.Array(6)[17], (TPoint{120, -50}));
}

TEST_F(SectionGeometryTest, PiecesOnAnInclineAreForeshortened)
{
    layout.StartAngle = 90;
    Add(concave);
    Add(straight);
    Add(concave);
    Add(straight);
    layout.RecalcLayout(systems, 6);
    // The straight between the concave pieces: from x = 100, 200 long, drawn
    // cos 30 as long; the one after the stretch is not moved.
    EXPECT_FLOAT_EQ(S(2).StartX, 100);
    EXPECT_NEAR(S(2).EndX, 100 + 200 * std::cos(M_PI / 6), 1.0);
    EXPECT_FLOAT_EQ(S(4).StartX, 400);
    EXPECT_FLOAT_EQ(S(4).EndX, 600);
}

TEST_F(SectionGeometryTest, MissingKindIsAnEmptyPlaceholder)
{
    layout.StartAngle = 90;
    Add(straight);
    layout.AddSectionToTrack(1, 0, 0, false, false, false, false, false, 250);  // no such kind
    layout.AddSectionToTrack(1, 77, 0, false, false, false, false, false, 0);   // no such system
    Add(straight);
    EXPECT_EQ(layout.RecalcLayout(systems, 6), 2);
    EXPECT_TRUE(S(2).KindMissing);
    EXPECT_FLOAT_EQ(S(2).EndX, 200);
    EXPECT_EQ(S(2).PointBlock->OutlineCount, 0);
    EXPECT_FLOAT_EQ(S(4).StartX, 200);
    EXPECT_FLOAT_EQ(S(4).EndX, 400);
    EXPECT_EQ(layout.GetLength(systems), 400);
}

// ---- closed figures ----------------------------------------------------------

TEST_F(SectionGeometryTest, TwelveCurvesOfThirtyDegreesClose)
{
    AddN(r1, 12, true);
    layout.RecalcLayout(systems, 6);
    EXPECT_NEAR(Last().EndX, 0, 1.0);
    EXPECT_NEAR(Last().EndY, 0, 1.0);
    // Angles accumulate: from 270 a full left circle ends at -90.
    EXPECT_NEAR(Last().EndAngle, -90, 1e-3);
    EXPECT_TRUE(SameAngle(Last().EndAngle, layout.StartAngle));
    EXPECT_FALSE(SameAngle(S(1).EndAngle, layout.StartAngle));
}

// A figure eight: two straights of twice the centre radius cross at their
// middles at right angles (one of them a bridge), joined by 270 degrees
// turning left and 270 turning right.
void BuildFigureEight(test::LayoutTest& t, TTrackLayout& layout, TTrackSection* s500, TTrackSection* bridge,
                      TTrackSection* curve)
{
    layout.StartAngle = 45;
    layout.AddSectionToTrack(1, s500->SystemId, 0, false, false, false, true, false, s500->Id);
    for (int i = 0; i < 9; ++i)
        layout.AddSectionToTrack(1, curve->SystemId, 0, true, false, true, true, false, curve->Id);
    layout.AddSectionToTrack(1, bridge->SystemId, 0, false, false, false, false, true, bridge->Id);
    for (int i = 0; i < 9; ++i)
        layout.AddSectionToTrack(1, curve->SystemId, 0, false, true, false, false, true, curve->Id);
}

struct Snapshot {
    std::vector<float> values;
    std::vector<TPoint> points;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TTrackLayout& l)
{
    Snapshot s;
    for (int i = 1; i <= l.Track1().GetCount(); ++i) {
        const TTrackLayoutSection& x = *l.Track1().GetSection(i);
        s.values.insert(s.values.end(), {x.StartX, x.StartY, x.EndX, x.EndY, x.StartAngle, x.EndAngle, x.LabelX,
                                          x.LabelY, x.SlotEndLeftX, x.SlotEndRightY, x.LeftBorderEndX});
        for (int n = 1; n <= kPointArrayCount; ++n)
            for (int p = 0; p < x.PointBlock->Count(n); ++p)
                s.points.push_back(x.PointBlock->Array(n)[static_cast<size_t>(p)]);
    }
    return s;
}

TEST_F(SectionGeometryTest, FigureEightWithABridgeCloses)
{
    BuildFigureEight(*this, layout, straight500, bridge, r1);
    layout.RecalcLayout(systems, 6);
    EXPECT_NEAR(Last().EndX, 0, 1.0);
    EXPECT_NEAR(Last().EndY, 0, 1.0);
    EXPECT_TRUE(SameAngle(Last().EndAngle, 45));
    // The bridge crosses the first straight in its middle.
    const TTrackLayoutSection& b = S(11);
    EXPECT_NEAR((b.StartX + b.EndX) / 2, (S(1).StartX + S(1).EndX) / 2, 1.0);
    EXPECT_NEAR((b.StartY + b.EndY) / 2, (S(1).StartY + S(1).EndY) / 2, 1.0);
}

TEST_F(SectionGeometryTest, ReversingOrMirroringTwiceGivesTheOriginalGeometry)
{
    BuildFigureEight(*this, layout, straight500, bridge, r1);
    layout.RecalcLayout(systems, 6);
    const Snapshot original = Take(layout);
    layout.ReverseDirection(systems);
    layout.ReverseDirection(systems);
    layout.RecalcLayout(systems, 6);
    EXPECT_EQ(Take(layout), original);
    layout.MirrorAllSections(systems);
    layout.RecalcLayout(systems, 6);
    EXPECT_NE(Take(layout), original);
    layout.MirrorAllSections(systems);
    layout.RecalcLayout(systems, 6);
    EXPECT_EQ(Take(layout), original);
}

TEST_F(SectionGeometryTest, ReversedLoopRunsTheSamePathBackwards)
{
    BuildFigureEight(*this, layout, straight500, bridge, r1);
    layout.RecalcLayout(systems, 6);
    std::vector<std::pair<float, float>> forward;
    for (int i = 1; i <= layout.Track1().GetCount(); ++i)
        forward.emplace_back(S(i).EndX, S(i).EndY);
    layout.ReverseDirection(systems);
    layout.RecalcLayout(systems, 6);
    EXPECT_FLOAT_EQ(layout.StartAngle, 225);
    for (int i = 1; i <= layout.Track1().GetCount(); ++i) {
        bool found = false;
        for (const auto& [x, y] : forward)
            found = found || (std::fabs(x - S(i).EndX) <= 1.0f && std::fabs(y - S(i).EndY) <= 1.0f);
        EXPECT_TRUE(found) << i;
    }
}

TEST_F(SectionGeometryTest, FurtherTracksStartOneWidthToTheSide)
{
    // Four lanes, Side 1: track 2 starts one track width along l(270) = (0, -1).
    layout.Lanes = 4;
    AddN(straight, 3);
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    layout.RecalcLayout(systems, 6);
    EXPECT_NEAR(S(1, 2).StartX, 0, 1e-3);
    EXPECT_NEAR(S(1, 2).StartY, -100, 1e-3);
    EXPECT_NEAR(Last(2).EndX, -600, 1e-3);
    layout.Side = false;
    layout.RecalcLayout(systems, 6);
    EXPECT_NEAR(S(1, 2).StartY, 100, 1e-3);
}

TEST_F(SectionGeometryTest, CurveSlotsAndBorderFollowTheirRadii)
{
    // Turning left from (0, 0) heading 90: the turn centre is (0, 250). The
    // left slot (inner) has radius 300 - 50 - 25 = 225, the right one 275;
    // the left border runs at 250 - 50 - 20 = 180, its track edge at 200.
    layout.StartAngle = 90;
    Add(r1, true, false, true);
    layout.RecalcLayout(systems, 6);
    const TTrackLayoutSection& s = S(1);
    EXPECT_FLOAT_EQ(s.SlotRadius2, 225);
    EXPECT_FLOAT_EQ(s.SlotRadius1, 275);
    EXPECT_FLOAT_EQ(s.InnerBorderRadius, 180);
    EXPECT_FLOAT_EQ(s.OuterBorderRadius, 320);
    const TTrackLayoutSectionPointBlock& pb = *s.PointBlock;
    ASSERT_EQ(pb.SlotCount, 6);  // start, 6, 12, 18, 24, 30
    auto radius = [](TPoint p) { return std::hypot(p.x, p.y - 250.0); };
    for (int i = 0; i < pb.SlotCount; ++i) {
        EXPECT_NEAR(radius(pb.Array(2)[static_cast<size_t>(i)]), 225, 1.0) << i;
        EXPECT_NEAR(radius(pb.Array(3)[static_cast<size_t>(i)]), 275, 1.0) << i;
    }
    // The last slot points lie at the end of the arc, on the slot end points.
    EXPECT_NEAR(pb.Array(2)[5].x, s.SlotEndLeftX, 1.0);
    EXPECT_NEAR(pb.Array(2)[5].y, s.SlotEndLeftY, 1.0);
    EXPECT_NEAR(pb.Array(3)[5].x, s.SlotEndRightX, 1.0);
    // Border: its start, 4 samples, its end, the edge end, 4 samples, the edge start.
    ASSERT_EQ(pb.Count(4), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(radius(pb.Array(4)[static_cast<size_t>(i)]), i < 6 ? 180 : 200, 1.0) << i;
    EXPECT_EQ(pb.Count(6), 0);
    EXPECT_EQ(layout.GetSlotDistanceAt(systems, 1), 50);
}

// A track library can carry any length and diameter for a looping and any
// start: whatever lies beyond the coordinate range is refused as an
// overflow, and nothing wraps round on the way (the sanitizer build stops
// at a wrapped sum).
TEST_F(SectionGeometryTest, LoopingsBeyondTheCoordinateRangeAreRefusedWithoutWrapping)
{
    const int32_t extremes[] = {INT32_MIN, -2147483520, -1073741760, 0, 400, 1073741760, 2147483520, INT32_MAX};
    const int32_t starts[] = {-1073741760, 0, 1073741760};
    int refused = 0;
    for (int32_t length : extremes)
        for (int32_t diameter : extremes) {
            const TTrackSection* kind = Looping(length, diameter, 0, "Loop");
            for (int32_t x : starts)
                for (int32_t y : starts)
                    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f})
                        for (bool left : {true, false}) {
                            layout.Clear();
                            layout.StartX = x;
                            layout.StartY = y;
                            layout.StartAngle = angle;
                            Add(kind, left);
                            try {
                                layout.RecalcLayout(systems, 6);
                            } catch (const EOverflowError&) {
                                ++refused;
                            }
                        }
        }
    EXPECT_GT(refused, 0);
}

} // namespace SectionGeometryTest
