/*
 * Checks floor plan outlines and the plans, drawing, byte stream form and named library built from
 * them. `Corners` and `Outline` turn polygons into ordered corner lists and back, so the tests can
 * compare whole shapes at once. The polygon tests cover bounds, centre, the eight-corner limit,
 * edge editing, flips, quarter turns and distances. The plan tests cover nearest-outline search,
 * whole-plan turns, drawing into a `TPixelImage`, and reading and writing through `TBBuffer`. The
 * library tests cover loading, exact name matching and name cutting.
 */
#include "model/FloorPlans.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/PixelImage.h"
#include "model/ModelBytes.h"

namespace kv {
namespace FloorPlansTest {

using test::ByteBuilder;
using test::Written;

// Reads corners through the 1-based `Point` index, so a vector comparison checks both the
// positions and their order.
std::vector<TPoint> Corners(const TFloorPlanPolygon& p)
{
    std::vector<TPoint> v;
    for (int i = 1; i <= p.PointCount(); ++i)
        v.push_back(p.Point(i));
    return v;
}

// Adds corners one by one with `AddPoint`, so a test can build a shape that no template gives.
TFloorPlanPolygon Outline(uint8_t kind, std::initializer_list<TPoint> points)
{
    TFloorPlanPolygon p;
    p.Kind = kind;
    for (const TPoint& pt : points)
        p.AddPoint(pt.x, pt.y);
    return p;
}

TEST(FloorPlanPolygon, RectangleTemplateBoundsAndCentre)
{
    const TFloorPlanPolygon r = TFloorPlanPolygon::FromTemplate(kFloorPlanRect);
    int32_t a, b, c, d, cx, cy;
    r.GetBounds(a, b, c, d);
    r.GetCenter(cx, cy);
    // The rectangle template spans 3000 by 2000 and sits centred on the origin.
    EXPECT_EQ((std::vector<int32_t>{a, b, c, d, cx, cy}), (std::vector<int32_t>{-1500, -1000, 1500, 1000, 0, 0}));
    // An unknown template kind yields a polygon with no corners instead of throwing.
    EXPECT_EQ(TFloorPlanPolygon::FromTemplate(9).PointCount(), 0);
}

TEST(FloorPlanPolygon, CentreHalvingTruncatesTowardZero)
{
    // The bounds run from -3 to 0 in x, so the centre is -3 / 2 = -1.5, which truncates to -1
    // rather than -2. The y centre is -1 / 2, which gives 0.
    const TFloorPlanPolygon p = Outline(0, {{-3, -1}, {0, 0}});
    int32_t cx, cy;
    p.GetCenter(cx, cy);
    EXPECT_EQ(cx, -1);
    EXPECT_EQ(cy, 0);
}

TEST(FloorPlanPolygon, AddingANinthCornerIsARangeError)
{
    // The U template already holds eight corners, so a ninth throws and the count stays at 8.
    TFloorPlanPolygon p = TFloorPlanPolygon::FromTemplate(kFloorPlanU);
    EXPECT_THROW(p.AddPoint(1, 1), ERangeError);
    EXPECT_EQ(p.PointCount(), 8);
}

TEST(FloorPlanPolygon, EdgeEditingKeepsTheCentre)
{
    struct Case {
        const char* name;
        uint8_t kind;
        int edge;
        int32_t length;
        std::vector<TPoint> corners;
    };
    // Edge 2 of the rectangle sets its width, so 4000 gives x of ±2000. Edge 1 sets its height, so
    // 3000 gives y of ±1500. Each result stays centred on (0, 0).
    const Case cases[] = {
        {"rect width", kFloorPlanRect, 2, 4000, {{-2000, -1000}, {-2000, 1000}, {2000, 1000}, {2000, -1000}}},
        {"rect height", kFloorPlanRect, 1, 3000, {{-1500, -1500}, {-1500, 1500}, {1500, 1500}, {1500, -1500}}},
        // The right side grows from 1000 to 1600; the top follows, then all is centred again.
        {"L right side", kFloorPlanL, 1, 1600,
         {{-1500, -1300}, {-1500, 1300}, {1500, 1300}, {1500, -300}, {0, -300}, {0, -1300}}},
        {"edge out of table", kFloorPlanRect, 3, 10,
         {{-1500, -1000}, {-1500, 1000}, {1500, 1000}, {1500, -1000}}},
    };
    for (const Case& c : cases) {
        TFloorPlanPolygon p = TFloorPlanPolygon::FromTemplate(c.kind);
        p.SetEdgeLength(c.edge, c.length, 0, 0);
        EXPECT_EQ(Corners(p), c.corners) << c.name;
    }
}

TEST(FloorPlanPolygon, SetEdgePointOutsideTheCornersIsARangeError)
{
    TFloorPlanPolygon p = TFloorPlanPolygon::FromTemplate(kFloorPlanRect);
    // The rectangle's corners are numbered 1 to 4, so corners 9 and 0 both lie outside that range.
    EXPECT_THROW(p.SetEdgePoint(9, 1, 100, 0), ERangeError);
    EXPECT_THROW(p.SetEdgePoint(1, 0, 100, 0), ERangeError);
}

TEST(FloorPlanPolygon, FlipAndTurn)
{
    TFloorPlanPolygon l = TFloorPlanPolygon::FromTemplate(kFloorPlanL);
    l.HFlip();
    // Mirroring about the centre x = 0 flips the sign of every x and keeps the corner order.
    EXPECT_EQ(Corners(l), (std::vector<TPoint>{{1500, -1000}, {1500, 1000}, {-1500, 1000}, {-1500, 0}, {0, 0},
                                               {0, -1000}}));
    TFloorPlanPolygon r = Outline(0, {{0, 20}, {0, 40}, {40, 40}, {40, 20}});
    // The quarter turn is about the bounds centre (20, 30). Corner (0, 20) lies at offset (-20,
    // -10) and moves to offset (-10, 20), which is (10, 50).
    r.Rotate();
    EXPECT_EQ(Corners(r), (std::vector<TPoint>{{10, 50}, {30, 50}, {30, 10}, {10, 10}}));
    TFloorPlanPolygon v = Outline(0, {{0, 0}, {0, 10}, {4, 30}});
    // Mirroring about the centre y = 15 maps each y to 30 - y.
    v.VFlip();
    EXPECT_EQ(Corners(v), (std::vector<TPoint>{{0, 30}, {0, 20}, {4, 0}}));
}

TEST(FloorPlanPolygon, DistanceToTheOutline)
{
    const TFloorPlanPolygon r = TFloorPlanPolygon::FromTemplate(kFloorPlanRect);
    struct Case {
        float x, y, distance;
    };
    // From the origin the nearest edges are the top and bottom, 1000 away. The point (2500, 2000)
    // lies 1000 and 1000 beyond a corner, so its distance is √2 × 1000.
    for (const Case& c : {Case{0, 0, 1000}, Case{2500, 0, 1000}, Case{2500, 2000, 1414.2136f}, Case{0, 1100, 100}})
        EXPECT_NEAR(r.DistanceTo(c.x, c.y), c.distance, 0.01) << c.x << "," << c.y;
    // An outline with no corners reports 1e8 as its distance.
    EXPECT_FLOAT_EQ(TFloorPlanPolygon().DistanceTo(0, 0), 1e8f);
    float d = 0;
    // Corner 3, at (1500, 1000), is 100 and 100 away from the probe point, so d = 141.42. An empty
    // polygon returns -1 and sets d to 1e10.
    EXPECT_EQ(r.FindNearestPoint(d, 1400, 900), 3);
    EXPECT_NEAR(d, 141.42f, 0.01);
    EXPECT_EQ(TFloorPlanPolygon().FindNearestPoint(d, 0, 0), -1);
    EXPECT_FLOAT_EQ(d, 1e10f);
}

TEST(FloorPlan, NearestOutlineFirstWinsOnTies)
{
    TFloorPlan plan;
    float d = 0;
    int index = 0;
    // An empty plan, or one whose only outline has no corners, gives index -1.
    plan.FindNearestPolygon(d, index, 0, 0);
    EXPECT_EQ(index, -1);
    EXPECT_FLOAT_EQ(d, -1.0f);
    plan.AddPolygon(7);   // no corners
    plan.FindNearestPolygon(d, index, 0, 0);
    EXPECT_EQ(index, -1);
    plan.AddPolygon(kFloorPlanRect);
    plan.AddPolygon(kFloorPlanRect);
    // Indices count from 0, and outline 0 has no corners. The two rectangles tie at 1000, and the
    // earlier one, index 1, wins.
    plan.FindNearestPolygon(d, index, 0, 0);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(d, 1000.0f);
}

TEST(FloorPlan, WholePlanTurnsAboutItsCentre)
{
    TFloorPlan plan;
    plan.AddPolygon(kFloorPlanRect).MoveBy(1500, 1000);   // 0..3000 x 0..2000
    plan.AddPolygon(kFloorPlanRect).MoveBy(4500, 1000);   // 3000..6000
    // The combined bounds are 0..6000 by 0..2000, centred on (3000, 1000). After the turn the box
    // is 2000 wide and 6000 tall around that same centre.
    plan.RotateAll();   // about (3000, 1000)
    int32_t a, b, c, d;
    plan.GetBounds(a, b, c, d);
    EXPECT_EQ((std::vector<int32_t>{a, b, c, d}), (std::vector<int32_t>{2000, -2000, 4000, 4000}));
    // Mirroring about x = 3000 leaves these symmetric bounds unchanged.
    plan.HFlipAll();
    plan.GetBounds(a, b, c, d);
    EXPECT_EQ((std::vector<int32_t>{a, b, c, d}), (std::vector<int32_t>{2000, -2000, 4000, 4000}));
    EXPECT_EQ(plan.GetPolygon(0)->Point(1), (TPoint{4000, 4000}));   // (0, 0) turned to (2000, 4000), then mirrored
}

TEST(FloorPlan, DrawsOutlinesAndTheSelectedOneWithHandles)
{
    TFloorPlan plan;
    plan.AddPolygon(kFloorPlanRect);
    plan.AddPolygon(kFloorPlanRect).MoveBy(0, -1200);
    TPixelImage img(100, 100);
    TFloorPlanView view;
    view.X0 = -2500;
    view.X1 = 2500;
    view.Y0 = -2500;
    view.Y1 = 2500;
    view.Target = {0, 0, 100, 100};
    // The 5000-unit window maps onto 100 pixels, so each pixel covers 50 units. x = -1500 maps to
    // 1000 / 50 = 20. Pixel y grows downward, so y = 1000 maps to (2500 - 1000) / 50 = 30.
    EXPECT_EQ(MapFloorPlanPoint(view, -1500, 1000), (TPoint{20, 30}));
    plan.Draw(img, 0x00FF00, true, 0, view);
    EXPECT_EQ(img.Pixel(50, 30), 255u);         // selected outline, top edge
    EXPECT_EQ(img.Pixel(18, 30), 0xFF0000u);    // a handle beside its corner
    // The second outline is moved down 1200, so its bottom edge is at y = -2200. That maps to
    // (2500 + 2200) / 50 = 94.
    EXPECT_EQ(img.Pixel(50, 94), 0x00FF00u);    // the other outline's bottom edge
    EXPECT_EQ(img.Pixel(50, 50), TPixelImage::kWhite);
}

TEST(FloorPlanStream, PlanRoundTripReplacesOutlines)
{
    TFloorPlan written;
    written.Name = "Cellar";
    for (uint8_t k : {kFloorPlanRect, kFloorPlanL, kFloorPlanT})
        written.AddPolygon(k);
    const std::vector<uint8_t> bytes = Written([&](TBBuffer& w) { written.SaveToBuffer(w); });
    // The stream starts with the name and the outline count. Then come the first outline's corner
    // count, a byte, and its first corner.
    ByteBuilder head = ByteBuilder().S("Cellar").I(3).I(4).B(0).I(-1500).I(-1000);
    EXPECT_TRUE(std::equal(head.V().begin(), head.V().end(), bytes.begin()));

    TFloorPlan read;
    // Loading replaces these two U outlines instead of appending to them.
    read.AddPolygon(kFloorPlanU);
    read.AddPolygon(kFloorPlanU);
    TBBuffer b;
    b.OpenReadMemory(bytes);
    read.LoadFromBuffer(b);
    EXPECT_EQ(read.Count(), 3);
    EXPECT_TRUE(read.Equals(written));
    EXPECT_EQ(read.Name, "Cellar");
}

TEST(FloorPlanStream, DamagedOutlinesAreRefusedAndChangeNothing)
{
    // The damaged inputs are one outline with 9 corners, one with -1 corners, and a count of 2
    // followed by too few bytes. Each load throws and leaves the library as it was.
    for (const ByteBuilder& bad : {ByteBuilder().I(1).S("x").I(1).I(9).B(0), ByteBuilder().I(1).S("x").I(1).I(-1).B(0),
                             ByteBuilder().I(2).S("x").I(0)}) {
        TFloorPlans lib;
        lib.AddIfNew("kept")->AddPolygon(kFloorPlanRect);
        TBBuffer b;
        b.OpenReadMemory(bad.V());
        EXPECT_THROW(lib.LoadFromBuffer(b), EReadError);
        ASSERT_EQ(lib.Count(), 1);
        EXPECT_EQ(lib.Get(0).Name, "kept");
    }
}

TEST(FloorPlans, LibraryNamesAreExactAndCut)
{
    TFloorPlans lib;
    ASSERT_NE(lib.AddIfNew("Room"), nullptr);
    // Names are matched exactly, so "room" is accepted as new beside "Room".
    EXPECT_EQ(lib.AddIfNew("Room"), nullptr);
    EXPECT_NE(lib.AddIfNew("room"), nullptr);
    TFloorPlan* longOne = lib.AddIfNew(std::string(40, 'n'));
    // A 40-character name is cut to 32 characters.
    EXPECT_EQ(longOne->Name.size(), 32u);
    EXPECT_EQ(lib.FindByName("room"), &lib.Get(1));
    EXPECT_EQ(lib.IndexOf(longOne), 2);
    EXPECT_EQ(lib.CopyToList().size(), 3u);
    lib.Delete(0);
    EXPECT_EQ(lib.FindByName("Room"), nullptr);
}

} // namespace FloorPlansTest
} // namespace kv
