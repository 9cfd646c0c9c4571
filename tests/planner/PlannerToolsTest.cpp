// The counting, glyph and floor-plan view math behind the editor's tool
// windows and the floor-plan editor.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "core/KVGlobals.h"
#include "planner/FloorPlanView.h"
#include "planner/PartList.h"
#include "planner/PrototypeGlyph.h"

namespace PlannerToolsTest {

using namespace kv;
using namespace kv::test;

// One row of the PartNumbers table: the rounded remainder, the owned count and the whole
// TPartNumbers expected for them, compared in a single equality check.
struct NumbersCase {
    float remaining;
    int32_t owned;
    TPartNumbers expected;
};

class PartNumbersTest : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(PartNumbersTest, FollowTheRoundedRemainder)
{
    EXPECT_EQ(PartNumbers(GetParam().remaining, GetParam().owned), GetParam().expected);
}

// The placed count is owned minus the rounded remainder. For example, {2.5, 3} rounds 2.5 to 2, so
// 1 is placed. {0.5, 1} rounds to 0, so 1 is placed and all are used. {-1.5, 0} rounds to -2, so 2
// are placed and 2 are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartNumbersTest,
    ::testing::Values(
        // 10 owned, 4 placed: 6 left.
        NumbersCase{6.0f, 10, {6, 4, 10, 0, TPartLight::Available}},
        // 4 owned, 6 placed: 2 more needed, the total is what is used.
        NumbersCase{-2.0f, 4, {0, 6, 6, 2, TPartLight::Needed}},
        NumbersCase{0.0f, 0, {0, 0, 0, 0, TPartLight::AllUsed}},
        // Borders count by fractions; halves round to the even number.
        NumbersCase{2.5f, 3, {2, 1, 3, 0, TPartLight::Available}},
        NumbersCase{0.5f, 1, {0, 1, 1, 0, TPartLight::AllUsed}},
        NumbersCase{-1.5f, 0, {0, 2, 2, 2, TPartLight::Needed}}));

class PartRowsTest : public PlannerTest {};

TEST_F(PartRowsTest, ListPieceKindsThenCurbKindsOfTheSystemsInUse)
{
    // PartListRows lists only systems marked as used, so the fixture's system gives no rows until
    // MarkUsed.
    std::vector<TPartListRow> rows = PartListRows(systems, true);
    EXPECT_TRUE(rows.empty());  // no system in use
    sys->MarkUsed();
    rows = PartListRows(systems, true);
    std::vector<TTrackSection*> kinds;
    sys->GetAllSections(kinds);
    std::vector<TCurbSection*> curbs;
    sys->GetAllCurbs(curbs);
    // Each section kind of the used system gives one row, and each curb kind gives one more.
    ASSERT_EQ(rows.size(), kinds.size() + curbs.size());
    // Section rows come first, and each one's text is "G " followed by the kind's name.
    EXPECT_EQ(rows.front().Text, "G " + kinds.front()->Name);
    // The Section flag changes exactly at the boundary: it is true on the last section row and
    // false on the first curb row, which carries the curb's Id.
    EXPECT_TRUE(rows[kinds.size() - 1].Section);
    EXPECT_FALSE(rows[kinds.size()].Section);
    EXPECT_EQ(rows[kinds.size()].KindId, curbs.front()->Id);
    // Passing false leaves the curb rows out, so only the section kinds remain.
    EXPECT_EQ(PartListRows(systems, false).size(), kinds.size());
}

TEST_F(PartRowsTest, ARowOfAKindThatIsGoneShowsZeros)
{
    sys->MarkUsed();
    // This section row of the used system names a kind the system does not have, so its numbers
    // come back as the default TPartNumbers.
    TPartListRow row{250, sys->Id, true, "gone"};
    EXPECT_EQ(PartNumbersOf(systems, row), TPartNumbers{});
}

// ---- palette glyphs ------------------------------------------------------------------------

TEST(PrototypeGlyph, AStraightIsAnUprightBand)
{
    // A straight gives a single closed outline whose first point repeats at the end: x runs from 8
    // to 18 and y from 3 to 23 within the 28 by 28 box.
    const auto figures = PrototypeGlyphFigures(false, 2, 28, 28);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0], (std::vector<TPoint>{{8, 23}, {8, 3}, {18, 3}, {18, 23}, {8, 23}}));
}

TEST(PrototypeGlyph, ACurveShowsItsQuarterRingsByDirection)
{
    const auto left = PrototypeGlyphFigures(true, 0, 28, 28);
    ASSERT_EQ(left.size(), 1u);
    // Outer radius 18 about (4, 23), inner radius 8, closed: 10 + 10 + 1 points.
    ASSERT_EQ(left[0].size(), 21u);
    // The outer arc runs from (4, 5) to (22, 23). The inner arc then runs back from (12, 23) to
    // (4, 15).
    EXPECT_EQ(left[0].front(), (TPoint{4, 5}));
    EXPECT_EQ(left[0][9], (TPoint{22, 23}));
    EXPECT_EQ(left[0][10], (TPoint{12, 23}));
    EXPECT_EQ(left[0][19], (TPoint{4, 15}));
    EXPECT_EQ(left[0].back(), left[0].front());
    const auto right = PrototypeGlyphFigures(true, 1, 28, 28);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].front(), (TPoint{4, 23}));  // 270 degrees from (22, 23)
    EXPECT_EQ(right[0][9], (TPoint{22, 5}));
    // The right ring is the left one mirrored about the middle of the 26 pixels.
    auto key = [](const TPoint& p) { return std::pair<int32_t, int32_t>{p.x, p.y}; };
    std::vector<std::pair<int32_t, int32_t>> mirrored, rightPoints;
    // The repeated closing point is left out, so each ring is compared as a set of distinct
    // points.
    for (size_t i = 0; i + 1 < left[0].size(); ++i)  // without the closing point
        mirrored.push_back({26 - left[0][i].x, left[0][i].y});
    for (size_t i = 0; i + 1 < right[0].size(); ++i)
        rightPoints.push_back(key(right[0][i]));
    std::sort(mirrored.begin(), mirrored.end());
    std::sort(rightPoints.begin(), rightPoints.end());
    EXPECT_EQ(rightPoints, mirrored);
    EXPECT_EQ(PrototypeGlyphFigures(true, 2, 28, 28).size(), 2u);  // "equal" shows both
}

// ---- floor-plan view -------------------------------------------------------------------------

TEST(FloorPlanView, TheWindowKeepsTheAxisThatNeedsMoreRoom)
{
    TFloorPlan plan;
    // The bounds of the rectangle template give the width and height on which the 8 percent
    // margins are based.
    plan.AddPolygon(kFloorPlanRect);
    int32_t minX, minY, maxX, maxY;
    plan.GetBounds(minX, minY, maxX, maxY);
    const float w = static_cast<float>(maxX - minX);
    const float h = static_cast<float>(maxY - minY);
    // A wide picture: the height with its margin is kept.
    TFloorPlanView v = FloorPlanWindow(plan, 1000, 100);
    EXPECT_FLOAT_EQ(v.Y0, static_cast<float>(minY) - 0.08f * h);
    EXPECT_FLOAT_EQ(v.Y1, static_cast<float>(maxY) + 0.08f * h);
    EXPECT_NEAR((v.X1 - v.X0) / 1000.0f, (v.Y1 - v.Y0) / 100.0f, 1e-3f);
    // A tall one: the width is kept.
    v = FloorPlanWindow(plan, 100, 1000);
    EXPECT_FLOAT_EQ(v.X0, static_cast<float>(minX) - 0.08f * w);
    EXPECT_NEAR((v.Y1 - v.Y0) / 1000.0f, (v.X1 - v.X0) / 100.0f, 1e-3f);
    // A pixel maps back to the point it shows.
    float x = 0, y = 0;
    const TPoint p = MapFloorPlanPoint(v, 1234.0f, -567.0f);
    FloorPlanPixelToWorld(v, p.x, p.y, x, y);
    // The tolerance is one pixel's worth of world units, because mapping to pixels rounds to whole
    // TPoints.
    EXPECT_NEAR(x, 1234.0f, (v.X1 - v.X0) / 100.0f);
    EXPECT_NEAR(y, -567.0f, (v.Y1 - v.Y0) / 1000.0f);
}

TEST(FloorPlanView, TheGridWalksOnlyTheIndexesInsideTheWindow)
{
    // Only multiples of 50 inside the window count: from -120 to 120 these are -100 to 100, which
    // gives indexes -2 to 2.
    EXPECT_EQ(GridIndexRange(-120.0f, 120.0f, 50), (std::pair<int64_t, int64_t>{-2, 2}));
    // Far from zero the float window is coarse, but the range still holds the three indexes from
    // 20000000 to 20000002.
    EXPECT_EQ(GridIndexRange(1.0e9f, 1.0e9f + 100.0f, 50), (std::pair<int64_t, int64_t>{20000000, 20000002}));
    const auto none = GridIndexRange(10.0f, 40.0f, 50);
    // A window with no multiple of the step inside it, such as 10 to 40, gives first greater than
    // second, so a loop from first to second runs zero times.
    EXPECT_GT(none.first, none.second);
}

struct SnapCase {
    int32_t v;
    int32_t step;
    int32_t snapped;
};

class SnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapTest, GoesDownToAMultipleOfTheStep)
{
    EXPECT_EQ(SnapDown(GetParam().v, GetParam().step), GetParam().snapped);
}

// Snapping rounds toward minus infinity, so -1 gives -50 rather than 0. In the last case the
// multiple below would lie outside int32, and the expected value is the multiple above,
// -2147483000.
INSTANTIATE_TEST_SUITE_P(Cases, SnapTest,
                         ::testing::Values(SnapCase{149, 50, 100}, SnapCase{150, 50, 150}, SnapCase{0, 50, 0},
                                           SnapCase{-1, 50, -50}, SnapCase{-50, 50, -50}, SnapCase{-51, 50, -100},
                                           SnapCase{-2147483647, 1000, -2147483000}));

TEST(FloorPlanView, EachKindHasItsSettableEdges)
{
    // The settable edge counts are 2 for the rectangle, 4 for the L and 6 each for the T and the
    // U. Every edge numbered from 1 to that count must be positive and must take a new length
    // exactly.
    for (const auto& [kind, edges] : {std::pair<uint8_t, int>{kFloorPlanRect, 2}, {kFloorPlanL, 4},
                                      {kFloorPlanT, 6}, {kFloorPlanU, 6}}) {
        EXPECT_EQ(EditableEdgeCount(kind), edges);
        TFloorPlanPolygon p = TFloorPlanPolygon::FromTemplate(kind);
        for (int n = 1; n <= edges; ++n) {
            const int32_t before = EdgeLength(p, n);
            EXPECT_GT(before, 0) << int(kind) << " " << n;
            int32_t cx, cy;
            p.GetCenter(cx, cy);
            // Each edge is changed on a fresh copy, so every edge is measured against the
            // untouched template.
            TFloorPlanPolygon changed = p;
            changed.SetEdgeLength(n, before + 500, cx, cy);
            EXPECT_EQ(EdgeLength(changed, n), before + 500) << int(kind) << " " << n;
        }
    }
    // An edge number beyond the kind's count maps to the pair {0, 0}.
    EXPECT_EQ(EditableEdge(kFloorPlanRect, 3), (std::pair<int, int>{0, 0}));
}

// Metric units: a typed plan length is in metres.
using FloorPlanEntryTest = PlannerTest;

TEST_F(FloorPlanEntryTest, TheGridTakesFiftyMillimetresOrMoreAndAnEdgeAHundred)
{
    struct FloorPlanLengthCase {
        float typed;
        int32_t mm;
        bool gridTaken;
        bool edgeTaken;
    };
    // Typed metres are rounded to millimetres: 0.0994 gives 99 and 0.0996 gives 100. The grid
    // takes 50 mm or more and an edge takes 100 mm or more. A negative length and 200000 m are
    // refused, and their mm of 0 is never checked.
    for (const FloorPlanLengthCase& c :
         {FloorPlanLengthCase{0.049f, 49, false, false}, FloorPlanLengthCase{0.05f, 50, true, false},
          FloorPlanLengthCase{0.0994f, 99, true, false}, FloorPlanLengthCase{0.0996f, 100, true, true},
          FloorPlanLengthCase{100000.0f, 100000000, true, true}, FloorPlanLengthCase{200000.0f, 0, false, false},
          FloorPlanLengthCase{-0.5f, 0, false, false}}) {
        TKVGlobals g;
        // Each case starts from a grid of 500, so a refused entry shows up as an unchanged 500.
        g.FloorPlanGrid = 500;
        EXPECT_EQ(StoreFloorPlanGrid(g, c.typed), c.gridTaken) << c.typed;
        EXPECT_EQ(g.FloorPlanGrid, c.gridTaken ? c.mm : 500) << c.typed;
        TFloorPlanPolygon p = TFloorPlanPolygon::FromTemplate(kFloorPlanRect);
        const int32_t before = EdgeLength(p, 2);
        EXPECT_EQ(StoreFloorPlanEdge(p, 2, c.typed), c.edgeTaken) << c.typed;
        EXPECT_EQ(EdgeLength(p, 2), c.edgeTaken ? c.mm : before) << c.typed;
    }
}

TEST_F(FloorPlanEntryTest, ARenameNeedsANameNoPlanOfTheLibraryHas)
{
    // These texts are what a refused rename shows. ui records them so each case can compare what
    // was said.
    msgs.Set("ManageTEStylesDlg", "PleaseEnterName", "Please enter a name.");
    msgs.Set("Cars", "RecExists", "Exists.");
    TFloorPlans library;
    library.AddIfNew("Cellar");
    // Only attic is renamed. Keeping its own name "Attic" is refused as already existing, just
    // like taking "Cellar".
    TFloorPlan& attic = *library.AddIfNew("Attic");
    struct FloorPlanRenameCase {
        std::string typed;
        bool renamed;
        std::vector<std::string> told;
    };
    const FloorPlanRenameCase cases[] = {
        {"", false, {"Please enter a name."}},
        {"Cellar", false, {"Exists."}},
        {"Attic", false, {"Exists."}},
        {"Loft", true, {}},
        {std::string(40, 'r'), true, {}},
        // Thirty-two characters of two bytes each stay whole.
        {[] {
             std::string u;
             // Thirty-three two-byte UTF-8 sequences make a name longer than the capacity. A cut
             // at twice the capacity keeps every character whole.
             for (int i = 0; i < 33; ++i)
                 u += "\xC3\xBC";
             return u;
         }(),
         true, {}},
    };
    for (const FloorPlanRenameCase& c : cases) {
        // The name and the recorded messages are reset for each case, so every case starts from
        // "Attic" with nothing said.
        attic.Name = "Attic";
        ui.messages.clear();
        EXPECT_EQ(RenameFloorPlan(library, attic, c.typed), c.renamed) << c.typed;
        // Only the multi-byte case begins with the byte 0xC3, so that byte alone selects two bytes
        // per character for the expected cut.
        const size_t bytesPerChar = c.typed.empty() || c.typed[0] != '\xC3' ? 1 : 2;
        EXPECT_EQ(attic.Name, c.renamed ? c.typed.substr(0, bytesPerChar * kFloorPlanNameCapacity) : "Attic")
            << c.typed;
        EXPECT_EQ(ui.Texts(), c.told) << c.typed;
    }
}

} // namespace PlannerToolsTest
