/*
 * Tests how a drawn piece is fitted out and counted. Depending on lane count, side and chain, a
 * piece gets curbs, curb ends and fences, and curb ends and curbs get their kinds. Counting takes
 * pieces, borders and ends from the owned stock. The listing lines place the chains one after
 * another. Slot paths trace changeovers, chicanes, curved changeovers and looping pieces. Each
 * test places kinds with the fixture's Put on layout L(), then calls the planner function under
 * test directly.
 */
#include "planner/PieceCounting.h"

#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "planner/SlotPaths.h"

namespace PieceCountingTest {

using namespace kv;
using namespace kv::test;

// Adds nothing to PlannerTest; it only names the suite.
class PieceCountingTest : public PlannerTest {};

// Everything set on one straight, looked at from chain `chain`.
TDrawnPiece PieceOnChain(TTrackLayoutSection& s, TTrackSection* kind, TTrackSystem* system, int chain)
{
    // Every curb, fence and curb-end flag is set, so any part the selection leaves out comes from
    // the chain and side rule, not from the section. The section passed in is changed in place and
    // reused across the cases.
    s.CurbLeft = s.CurbRight = s.FenceLeft = s.FenceRight = true;
    s.CurbEndLeftAtEnd = s.CurbEndLeftAtStart = s.CurbEndRightAtEnd = s.CurbEndRightAtStart = true;
    TDrawnPiece p;
    p.Chain = chain;
    p.Section = &s;
    p.Kind = kind;
    p.System = system;
    return p;
}

TEST_F(PieceCountingTest, CurbsCurbEndsAndFencesGoOnTheOuterChainsBySide)
{
    struct Case {
        uint8_t lanes;
        bool side;
        int chain;
        bool leftCurb, rightCurb, leftFence, rightFence;
    };
    // The chain count is half the lane count, and only the outermost chains get parts. For
    // example, with 8 lanes on side 0, chains 1 and 4 are the outer ones: chain 1 gets the left
    // parts and chain 4 the right. With 6 lanes on side 1, chain 3 is the leftmost and gets the
    // left parts.
    const Case cases[] = {
        {2, false, 1, true, true, true, true},
        {2, true, 1, true, true, true, true},
        // Side 0: the further chains lie to the right of chain 1.
        {4, false, 1, true, false, true, false},
        {4, false, 2, false, true, false, true},
        // Side 1: to the left.
        {4, true, 1, false, true, false, true},
        {4, true, 2, true, false, true, false},
        {8, false, 1, true, false, true, false},
        {8, false, 2, false, false, false, false},
        {8, false, 3, false, false, false, false},
        {8, false, 4, false, true, false, true},
        {6, true, 3, true, false, true, false},
    };
    Put(straight);
    TTrackLayoutSection& s = *L().Track1().GetSection(1);
    for (const Case& k : cases) {
        // Lanes and Side change on the same layout for each case, with no recalculation;
        // SelectPieceParts reads them at call time.
        L().Lanes = k.lanes;
        L().Side = k.side;
        const TDrawnPiece p = PieceOnChain(s, straight, sys, k.chain);
        const TPieceParts parts = SelectPieceParts(L(), systems, p);
        const std::string what = std::to_string(k.lanes) + " lanes, side " + std::to_string(k.side) + ", chain " +
                                 std::to_string(k.chain);
        EXPECT_EQ(parts.LeftCurb.Border != nullptr, k.leftCurb) << what;
        EXPECT_EQ(parts.RightCurb.Border != nullptr, k.rightCurb) << what;
        EXPECT_EQ(parts.FenceLeft, k.leftFence) << what;
        EXPECT_EQ(parts.FenceRight, k.rightFence) << what;
        // Curb ends follow their side's curb: flags 1, 2 left, 3, 4 right.
        EXPECT_EQ(parts.CurbEnds[0] != nullptr, k.leftCurb) << what;
        EXPECT_EQ(parts.CurbEnds[1] != nullptr, k.leftCurb) << what;
        EXPECT_EQ(parts.CurbEnds[2] != nullptr, k.rightCurb) << what;
        EXPECT_EQ(parts.CurbEnds[3] != nullptr, k.rightCurb) << what;
    }
}

TEST_F(PieceCountingTest, CurbEndKindsAndInnerOrOuterBorders)
{
    Put(r1);
    TTrackLayoutSection& s = *L().Track1().GetSection(1);
    const TDrawnPiece p = PieceOnChain(s, r1, sys, 1);
    // The curb-end flags map crosswise. Flags 1 and 4 give the right-hand end kind and flags 2 and
    // 3 the left-hand one, so the kind does not simply follow the side of the flag.
    EXPECT_EQ(SelectCurbEnd(L(), p, 1), sys->RightCurbEnd.get());
    EXPECT_EQ(SelectCurbEnd(L(), p, 2), sys->LeftCurbEnd.get());
    EXPECT_EQ(SelectCurbEnd(L(), p, 3), sys->LeftCurbEnd.get());
    EXPECT_EQ(SelectCurbEnd(L(), p, 4), sys->RightCurbEnd.get());
    // A right-hand curve: the right side is the inside of the turn.
    s.Direction = false;
    EXPECT_TRUE(SelectCurb(L(), systems, p, false).Border->Inner);
    EXPECT_FALSE(SelectCurb(L(), systems, p, true).Border->Inner);
    s.Direction = true;
    EXPECT_TRUE(SelectCurb(L(), systems, p, true).Border->Inner);
    EXPECT_FALSE(SelectCurb(L(), systems, p, false).Border->Inner);
    // A system without curb ends has none to place.
    sys->LeftCurbEnd.reset();
    EXPECT_EQ(SelectCurbEnd(L(), p, 2), nullptr);
}

TEST_F(PieceCountingTest, CountingTakesKindsCurbsAndEndsFromTheStock)
{
    Put(straight)->CurbLeft = true;   // border 100 long: 2 per piece
    Put(straight, 2)->CurbRight = true;
    Put(straight500, 7);
    Put(straight, 0)->CurbLeft = true;   // outside 1..7: not counted
    // Prepares the placed pieces before counting; the counts below rely on the pieces at positions
    // 1 to 7 only.
    L().PrepareForDrawing(systems, true, 6);
    // Owning 5 straights while 2 are placed in range leaves 5 − 2 = 3.
    straight->OwnedCount = 5;
    TPieceTally tally;
    EXPECT_EQ(CountLayoutPieces(L(), systems, tally), 2);
    EXPECT_FLOAT_EQ(tally.Remaining(*straight), 3.0f);
    EXPECT_FLOAT_EQ(tally.Remaining(*straight500), 99.0f);
    // Each curbed straight takes 2 border pieces. Pieces 1 and 2 are curbed, so 4 come off the
    // stock of straightBorder, leaving 96.
    EXPECT_FLOAT_EQ(tally.Remaining(*straightBorder), 96.0f);
    // Ends counted: piece 1 right at end (left kind), piece 2 left at start
    // (left kind), piece 3 right at start and left at end (right kind).
    EXPECT_FLOAT_EQ(tally.Remaining(*sys->LeftCurbEnd), 98.0f);
    EXPECT_FLOAT_EQ(tally.Remaining(*sys->RightCurbEnd), 98.0f);
}

// resize pads shorter names with blanks and cuts longer ones to exactly 35 characters. That is why
// the long-name line below is written out by hand instead.
std::string Padded(const std::string& name)
{
    std::string text = name;
    text.resize(35, ' ');
    return text;
}

// Ten blanks fill the curb column of a line that has no curb there.
const std::string kNone = "          ";

TEST_F(PieceCountingTest, TheListingOfAFourLaneLayoutInterleavesTheChains)
{
    Put(straight)->CurbLeft = true;
    Put(straight500)->CurbRight = true;
    L().Lanes = 4;
    L().Side = false;
    RecordingCanvas canvas(400, 300);
    std::vector<std::string> lines;
    Draw(canvas, false, TLayoutVisibility::None(), &lines);
    // With 4 lanes the second chain's pieces are held on track 2, and both of them must be there
    // for the listing to show its lines.
    ASSERT_EQ(L().GetTrack(2).GetCount(), 2);
    // Side 0: the left curb on chain 1, the right one on chain 2.
    const std::vector<std::string> expected{
        "Slots 1 & 2:", Padded("G S200") + " / L.Border / " + kNone,
        "Slots 3 & 4:", Padded("G S200") + " / " + kNone + " / " + kNone,
        "Slots 1 & 2:", Padded("G S500") + " / " + kNone + " / " + kNone,
        "Slots 3 & 4:", Padded("G S500") + " / " + kNone + " / R.Border",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(PieceCountingTest, ListingLinesNameTheTurnOfCurvesAndKeepLongNames)
{
    // The third argument picks the turn. The listing names it as "Left" for true and "Right" for
    // false, in a column that only curves get.
    Put(r1, 1, true);
    Put(r1, 1, false)->CurbLeft = true;
    // 36 characters with the system's name: one blank still follows.
    TTrackSection* longName = Kind(1, 0, 1, 100, "A straight with a long-ish name!!!");
    Put(longName, 5);
    RecordingCanvas canvas(400, 300);
    std::vector<std::string> lines;
    Draw(canvas, true, TLayoutVisibility{}, &lines);
    // The straight with the long name has no turn column.
    const std::vector<std::string> expected{
        "Slots 1 & 2:", Padded("G C1/30") + " / " + kNone + " / " + kNone + " / Left",
        "Slots 1 & 2:", Padded("G C1/30") + " / L.Border / " + kNone + " / Right",
        "Slots 1 & 2:", "G A straight with a long-ish name!!!  / " + kNone + " / " + kNone,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(PieceCountingTest, ChangeoverAndChicaneSlotsStartOnTheirOwnLine)
{
    L().StartAngle = 90.0f;   // along +x; slot 1 at y = 25, slot 2 at y = -25
    Put(changeover);
    Put(chicane);
    L().RecalcLayout(systems, 6);
    const TTrackLayoutSection& lane = *L().Track1().GetSection(1);
    const TTrackLayoutSection& chic = *L().Track1().GetSection(2);
    // Both step sizes are run so that the start, end and middle checks hold no matter how finely
    // the path is cut. Step 6 gives 180/6 + 1 = 31 points and step 12 gives 16.
    for (const int32_t step : {6, 12}) {
        for (int slot = 1; slot <= 2; ++slot) {
            const float own = slot == 1 ? 25.0f : -25.0f;
            const std::vector<TWorldPoint> change = SlotPath(lane, *changeover, slot, step);
            ASSERT_EQ(change.size(), static_cast<size_t>(180 / step + 1));
            EXPECT_NEAR(change[0].y, own, 1e-3);
            // No sideways jump: the first step moves little across.
            EXPECT_NEAR(change[1].y, own, 1.0);
            // A changeover ends on the other slot's line, a chicane on its own.
            EXPECT_NEAR(change.back().x, 250.0f, 1e-3);
            EXPECT_NEAR(change.back().y, -own, 1e-3);
            const std::vector<TWorldPoint> swing = SlotPath(chic, *chicane, slot, step);
            EXPECT_NEAR(swing[0].y, own, 1e-3);
            EXPECT_NEAR(swing[1].y, own, 1.0);
            // The changeover ends at x = 250, so the chicane placed after it ends at 550.
            EXPECT_NEAR(swing.back().x, 550.0f, 1e-3);
            EXPECT_NEAR(swing.back().y, own, 1e-3);
            // Half way it is 0.36 of the lane spacing inwards.
            if (step == 6) {
                // At step 6, index 15 of 31 points is the midpoint. The slot lines at ±25 are 50
                // apart, and 0.36 × 50 = 18 is the inward swing there.
                EXPECT_NEAR(swing[15].y, own + (slot == 1 ? -18.0f : 18.0f), 1e-3);
            }
        }
    }
}

TEST_F(PieceCountingTest, CurvedChangeoverArcsTakeThreePointsPerDegreeOfStep)
{
    Put(curvedChangeover);
    L().RecalcLayout(systems, 6);
    const TTrackLayoutSection& s = *L().Track1().GetSection(1);
    // The point count grows with the step, at three per degree plus one: 3 × 6 + 1 = 19 and 3 × 12
    // + 1 = 37.
    EXPECT_EQ(SlotPath(s, *curvedChangeover, 1, 6).size(), 19u);
    EXPECT_EQ(SlotPath(s, *curvedChangeover, 2, 12).size(), 37u);
    const std::vector<TWorldPoint> path = SlotPath(s, *curvedChangeover, 1, 6);
    // A curved changeover's path starts exactly on the section's stored left slot start.
    EXPECT_EQ(path.front(), (TWorldPoint{s.SlotStartLeftX, s.SlotStartLeftY}));
}

TEST_F(PieceCountingTest, LoopingSlotsRunThroughTheirLaneLines)
{
    Put(looping);
    L().RecalcLayout(systems, 6);
    const TTrackLayoutSection& s = *L().Track1().GetSection(1);
    // In array 1 of the point block, the lane-line points of the two slots are interleaved from
    // index 8. Slot 1 takes the even indices and slot 2 the odd ones; for example, slot 2 at k = 3
    // is index 8 + 1 + 6 = 15.
    const auto& outline = s.PointBlock->Array(1);
    for (int slot = 1; slot <= 2; ++slot) {
        const std::vector<TWorldPoint> path = SlotPath(s, *looping, slot, 6);
        // A looping slot yields 4 points whatever the step.
        ASSERT_EQ(path.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            const TPoint& p = outline[8 + static_cast<size_t>(slot - 1) + 2 * k];
            EXPECT_EQ(path[k], (TWorldPoint{static_cast<float>(p.x), static_cast<float>(p.y)}));
        }
    }
}

} // namespace PieceCountingTest
