// The layout editor's session: opening and ending an edit, and the effect
// of each section command on a small layout.
#include "planner/LayoutEditSession.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "core/Numbers.h"
#include "planner/EditorState.h"

namespace EditSessionTest {

using namespace kv;
using namespace kv::test;

using Texts = std::vector<std::string>;

class EditSessionTest : public EditorTest {
protected:
    // Position 1 of the ring is the state when the layout was opened; each recorded command moves
    // Current on by one, so Current() == 1 means no step was recorded.
    const TUndoRing& Ring() { return session->UndoRing(); }
    std::string LastLabel() { return Ring().Label(Ring().Current()); }
    // A system "L" whose curves of every radius class have six pieces per
    // half circle, so the further lanes of four-lane layouts always find
    // their partner one class outwards or inwards.
    void BuildParallelSystem()
    {
        // The banked kind shares class 2 with LC2, which the lane tests use to get a replacement
        // the further lanes can't follow.
        l = systems.AddSystem({"L", 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
        ls = Kind(SectionKind::Straight, 0, 1, 200, "LS", l);
        lc1 = Kind(SectionKind::Curve, 1, 6, 0, "LC1", l);
        lc2 = Kind(SectionKind::Curve, 2, 6, 0, "LC2", l);
        lc3 = Kind(SectionKind::Curve, 3, 6, 0, "LC3", l);
        lb = Kind(SectionKind::BankedCurve, 2, 6, 0, "LB2", l);
        SetConfiguration(1, 0);
        // Only L stays marked as used by the layout; the used systems supply the kinds a session
        // may place, as the "No track sections defined." test shows.
        sys->UsedByLayout = 0;
        l->MarkUsed();
    }
    TTrackSystem* l = nullptr;
    TTrackSection *ls = nullptr, *lc1 = nullptr, *lc2 = nullptr, *lc3 = nullptr, *lb = nullptr;
};

// ---- opening --------------------------------------------------------------------------

TEST_F(EditSessionTest, OpeningTheDefaultTrackOpensTrackTwo)
{
    // Index 1 is the default track, so asking for it opens track 2, the oval.
    TLayoutEditSession& s = Open(1);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.TrackIndex(), 2);
    EXPECT_EQ(&s.Track(), oval);
    EXPECT_EQ(Ring().Current(), 1);
}

TEST_F(EditSessionTest, WithoutPieceKindsInTheUsedSystemsNothingOpens)
{
    sys->UsedByLayout = 0;
    session = std::make_unique<TLayoutEditSession>(tracks, systems, TEStyles());
    // With no used system holding a kind, Open fails with a message and leaves the session closed.
    EXPECT_FALSE(session->Open(canvas, 2));
    EXPECT_FALSE(session->IsOpen());
    EXPECT_EQ(ui.Texts(), Texts{"No track sections defined."});
}

TEST_F(EditSessionTest, WhatTheFirstDrawingAddsIsNoChange)
{
    PutO(terminal);
    PutO(straight);
    ASSERT_EQ(P(1).PowerTerminal, LaneCode::None);
    TLayoutEditSession& s = Open();
    // Open's first drawing sets the terminal's power to Both, yet that counts as no change: ending
    // asks nothing and keeps the track.
    EXPECT_EQ(P(1).PowerTerminal, LaneCode::Both);  // the drawing's default terminal
    EXPECT_FALSE(s.HasChanges());
    EXPECT_FALSE(s.EndEditKeep());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(tracks.Count(), 2);
}

// ---- add ------------------------------------------------------------------------------

TEST_F(EditSessionTest, AddingToAnEmptyLayoutSkipsTheFitChecksAndUsesPriority3)
{
    // On an empty layout Add places any kind without fit checks and gives it priority 3. The
    // following straight is checked against the narrow end and refused, so the ring records only
    // the first step.
    const TTrackSection* narrow = OwnDimensions("Narrow", 80, 80, 40, 40);
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(s.Add(Choice(narrow)));
    EXPECT_EQ(P(1).Priority, 3);
    EXPECT_EQ(s.CurrentSection(), 1);
    EXPECT_EQ(LastLabel(), "Adding a section");
    // The next piece must fit the first one's end.
    EXPECT_FALSE(s.Add(Choice(straight)));
    EXPECT_EQ(ui.Texts(), Texts{"Section widths are different."});
    EXPECT_EQ(Chain(), (Texts{"Narrow"}));
    EXPECT_EQ(Ring().Current(), 2);
}

TEST_F(EditSessionTest, AddTakesTheCurrentPiecesPriorityAndTheButtons)
{
    PutO(straight, false, 6);
    PutO(straight, false, 2);
    TLayoutEditSession& s = Open();
    // Add always appends after the last piece. It takes its priority from the current piece (6),
    // not the last one (2), and its direction and fence or curb buttons from the choice.
    s.GoToFirst();
    TPieceChoice c = Choice(r1, true);
    c.FenceLeft = true;
    c.CurbRight = true;
    ASSERT_TRUE(s.Add(c));
    const TTrackLayoutSection& added = P(3);
    EXPECT_EQ(added.Priority, 6);
    EXPECT_TRUE(added.Direction);
    EXPECT_TRUE(added.FenceLeft);
    EXPECT_TRUE(added.CurbRight);
    EXPECT_EQ(s.CurrentSection(), 3);
}

TEST_F(EditSessionTest, AddingAnInclineAppendsItsFillingAndAClosingPiece)
{
    TLayoutEditSession& s = Open();
    // The incline brings four 45-degree curves as filling, making up 180 degrees, plus a closing
    // incline, all recorded as one undo step; a choice with direction true shows as "L".
    ASSERT_TRUE(s.Add(Choice(incline, true)));
    EXPECT_EQ(Chain(), (Texts{"Incline", "C4/45", "C4/45", "C4/45", "C4/45", "Incline"}));
    EXPECT_EQ(Turns(), "LLLLLL");
    EXPECT_EQ(s.CurrentSection(), 6);
    EXPECT_EQ(Ring().Current(), 2);  // one step for the whole group
}

// Every command that grows chain 1 checks room for everything it places.
TEST_F(EditSessionTest, NoRoomForAGroupChangesNothing)
{
    // The limit is 500 pieces: 496 plus a six-piece incline is 502.
    PutON(straight, 496);
    TLayoutEditSession& s = Open();
    EXPECT_FALSE(s.Add(Choice(incline)));  // six pieces: 502
    EXPECT_EQ(s.PieceCount(), 496);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_NE(ui.messages[0].text.find("500"), std::string::npos);
    s.GoToFirst();
    EXPECT_FALSE(s.Insert(Choice(incline), false));
    // Updating one piece to an incline removes 1 and adds 6, giving 501, so it is refused too; a
    // single straight still fits.
    EXPECT_FALSE(s.Update(Choice(incline)));  // the piece and its five more: 501
    EXPECT_EQ(s.PieceCount(), 496);
    EXPECT_EQ(Ring().Current(), 1);
    ASSERT_TRUE(s.Add(Choice(straight)));
    EXPECT_EQ(s.PieceCount(), 497);
}

TEST_F(EditSessionTest, NoRoomForTheMirroredStraightOfAnIncline)
{
    PutON(straight, 493);
    // Pieces 494 to 499 are the incline, 495 is its first curve, and the session opens on the last
    // piece.
    PutIncline();  // 499 pieces
    TLayoutEditSession& s = Open();
    const int curve = 495;
    while (s.CurrentSection() > curve)
        s.GoToPrevious();
    // A straight inserted inside an incline also needs its mirror: 499 + 2 = 501.
    EXPECT_FALSE(s.Insert(Choice(straight), false));
    EXPECT_EQ(s.PieceCount(), 499);
}

// ---- insert -----------------------------------------------------------------------------

TEST_F(EditSessionTest, InsertPlacesAfterTheCurrentPiece)
{
    PutO(terminal);
    PutO(straight);
    TLayoutEditSession& s = Open();
    // Insert puts the piece after the current one and makes it current.
    s.GoToFirst();
    ASSERT_TRUE(s.Insert(Choice(r2, true), false));
    EXPECT_EQ(Chain(), (Texts{"T200", "C2/22.5", "S200"}));
    EXPECT_EQ(Turns(), "RLR");
    EXPECT_EQ(s.CurrentSection(), 2);
    EXPECT_EQ(LastLabel(), "Inserting a section");
    // On the last piece insert adds.
    s.GoToLast();
    // On the last piece Insert behaves as Add and records the add label.
    ASSERT_TRUE(s.Insert(Choice(straight500), false));
    EXPECT_EQ(Chain().back(), "S500");
    EXPECT_EQ(LastLabel(), "Adding a section");
}

TEST_F(EditSessionTest, InsideAnInclineStraightsGoInPairsAroundTheCurves)
{
    PutO(straight);
    PutIncline();
    PutO(straight);
    TLayoutEditSession& s = Open();
    // The layout is S200, incline (2 to 7, curves 3 to 6), S200.
    s.GoToFirst();
    s.GoToNext();
    s.GoToNext();
    s.GoToNext();  // the second of the four curves
    // Only straights may go inside an incline; the curve is refused without a message.
    EXPECT_FALSE(s.Insert(Choice(r1), false));  // only straights
    EXPECT_TRUE(ui.messages.empty());
    // The straight goes before the curve run and its mirror after it, both in one step. Current
    // becomes the first S500 at 3.
    ASSERT_TRUE(s.Insert(Choice(straight500), false));
    EXPECT_EQ(Chain(), (Texts{"S200", "Incline", "S500", "C4/45", "C4/45", "C4/45", "C4/45", "S500", "Incline",
                                "S200"}));
    EXPECT_EQ(Ring().Current(), 2);
    // From the straight after the curves: its mirror goes before them.
    ASSERT_EQ(s.CurrentSection(), 3);
    // Inserted after piece 3, the S200 lands at 4 and its mirror at 9, keeping the two sides
    // symmetric.
    ASSERT_TRUE(s.Insert(Choice(straight), false));
    EXPECT_EQ(Chain(), (Texts{"S200", "Incline", "S500", "S200", "C4/45", "C4/45", "C4/45", "C4/45", "S200",
                                "S500", "Incline", "S200"}));
}

// When the mirror search finds nothing it answers the piece itself: then
// no second piece is placed or removed.
TEST_F(EditSessionTest, AnInclineWithoutCurvesTakesSinglePieces)
{
    PutO(straight);
    PutO(incline);
    PutO(straight);
    PutO(incline);
    PutO(straight);
    // The search answers piece 3 itself, so the insert and the remove below act on one piece.
    ASSERT_EQ(O().FindRunBoundary(systems, 3), 3);
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    s.GoToNext();
    s.GoToNext();
    ASSERT_TRUE(s.Insert(Choice(straight500), false));
    EXPECT_EQ(Chain(), (Texts{"S200", "Incline", "S200", "S500", "Incline", "S200"}));
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(Chain(), (Texts{"S200", "Incline", "S200", "Incline", "S200"}));
}

// ---- update -------------------------------------------------------------------------------

TEST_F(EditSessionTest, UpdatingToTheSameKindDoesNothing)
{
    PutO(straight);
    TLayoutEditSession& s = Open();
    // Only the direction differs from the current piece, so no step and no message follow.
    EXPECT_FALSE(s.Update(Choice(straight, true)));
    EXPECT_EQ(Ring().Current(), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditSessionTest, UpdateReplacesThePieceKeepingItsPriority)
{
    PutO(terminal);
    PutO(straight, false, 5);
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToPrevious();
    // The piece keeps priority 5 but takes its direction from the choice.
    ASSERT_TRUE(s.Update(Choice(r1, true)));
    EXPECT_EQ(Chain(), (Texts{"T200", "C1/30", "S200"}));
    EXPECT_EQ(P(2).Priority, 5);
    EXPECT_TRUE(P(2).Direction);
    EXPECT_EQ(LastLabel(), "Updating a section");
    // The first piece is replaced in place too.
    s.GoToFirst();
    // The first piece is replaced where it stands, and current stays 1.
    ASSERT_TRUE(s.Update(Choice(straight500)));
    EXPECT_EQ(Chain(), (Texts{"S500", "C1/30", "S200"}));
    EXPECT_EQ(s.CurrentSection(), 1);
}

TEST_F(EditSessionTest, RefusedUpdatesChangeNothing)
{
    const TTrackSection* narrow = OwnDimensions("Narrow", 80, 80, 50, 50);
    const TTrackSection* slim = OwnDimensions("Slim", 100, 100, 40, 40);
    PutO(straight);
    PutO(straight);
    TLayoutEditSession& s = Open();
    // Narrow fails on width (80 against 100); Slim has the right width but a lane spacing of 40,
    // so it fails on slot distance.
    EXPECT_FALSE(s.Update(Choice(narrow)));
    EXPECT_FALSE(s.Update(Choice(slim)));
    EXPECT_EQ(ui.Texts(), (Texts{"Section widths are different.", "Distances between slots are different."}));
    EXPECT_EQ(Chain(), (Texts{"S200", "S200"}));
    EXPECT_EQ(Ring().Current(), 1);
}

TEST_F(EditSessionTest, InsideAnInclineAStraightChangesWithItsMirror)
{
    PutO(incline);
    PutO(straight);
    PutON(r4, 4);
    PutO(straight);
    PutO(incline);
    TLayoutEditSession& s = Open();
    // The layout is incline, S, four curves, S, incline; the session opens on piece 8, so one step
    // back is the second straight.
    s.GoToPrevious();  // the straight after the curves
    EXPECT_FALSE(s.Update(Choice(r1)));  // a straight stays a straight
    // The straight and its mirror both become S500.
    ASSERT_TRUE(s.Update(Choice(straight500)));
    EXPECT_EQ(Chain(), (Texts{"Incline", "S500", "C4/45", "C4/45", "C4/45", "C4/45", "S500", "Incline"}));
}

TEST_F(EditSessionTest, InsideAnInclineACurveRunIsReplacedWhole)
{
    PutIncline();
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    s.GoToNext();
    s.GoToNext();
    // Current is piece 3, inside the run 2 to 5. The whole run becomes 30-degree pieces: 6 × 30 =
    // 180, the same turn as 4 × 45.
    ASSERT_TRUE(s.Update(Choice(r1)));
    EXPECT_EQ(Chain(), (Texts{"Incline", "C1/30", "C1/30", "C1/30", "C1/30", "C1/30", "C1/30", "Incline"}));
    EXPECT_GE(s.CurrentSection(), 2);
    EXPECT_LE(s.CurrentSection(), 7);
}

TEST_F(EditSessionTest, AnInclinePieceUpdatedToAStraightReplacesTheStretch)
{
    PutO(straight);
    PutIncline();
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToPrevious();  // the closing piece
    // Updating the closing incline to a straight replaces all six pieces (2 to 7) by one S500,
    // which becomes current.
    ASSERT_TRUE(s.Update(Choice(straight500)));
    EXPECT_EQ(Chain(), (Texts{"S200", "S500", "S200"}));
    EXPECT_EQ(s.CurrentSection(), 2);
}

TEST_F(EditSessionTest, AStraightUpdatedToAnInclineGetsItsFilling)
{
    PutO(straight);
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    // The incline takes the first straight's place, and its filling and closing piece go in before
    // the remaining straight.
    ASSERT_TRUE(s.Update(Choice(incline)));
    EXPECT_EQ(Chain(), (Texts{"Incline", "C4/45", "C4/45", "C4/45", "C4/45", "Incline", "S200"}));
}

// An update the further lanes can't follow is taken back whole (the
// layout keeps no half-applied change) with "ErrorCreatingLanes".
TEST_F(EditSessionTest, AnUpdateTheFurtherLanesCannotFollowIsTakenBack)
{
    BuildParallelSystem();
    // The first piece has no join to check: a narrower one fits it, but
    // four lanes need one width throughout.
    TSectionKindValues v;
    v.Name = "Narrow";
    v.Kind = SectionKind::OtherStraight;
    v.UseSystemDimensions = false;
    v.Width = v.OppositeWidth = 80;
    v.LaneSpacing = v.OppositeLaneSpacing = 50;
    v.Length = 200;
    const TTrackSection* narrow = l->AddTrackSectionKind(v);
    SetConfiguration(1, 0);
    // Four lanes are set before any piece is put, so the further lane is drawn from the start.
    O().Lanes = 4;
    PutO(ls);
    PutO(ls);
    PutO(ls);
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(O().CanConvertLanes(systems, O().Side, 4));
    s.GoToFirst();
    // On the first piece there is no join to check, so the narrow piece would fit chain 1. The
    // further lane can't follow, so the change is undone whole: chain, current piece and ring are
    // as they were, with lane 2 redrawn.
    EXPECT_FALSE(s.Update(Choice(narrow)));
    EXPECT_EQ(Chain(), (Texts{"LS", "LS", "LS"}));
    EXPECT_EQ(s.CurrentSection(), 1);
    EXPECT_EQ(Ring().Current(), 1);
    EXPECT_EQ(O().GetTrack(2).GetCount(), 3);  // the further lane is drawn again
    EXPECT_EQ(ui.Texts(), Texts{GMA().GetMessage("Main", "ErrorCreatingLanes")});
}

// ---- remove ---------------------------------------------------------------------------------

TEST_F(EditSessionTest, RemoveTakesThePieceAndMakesThePreviousCurrent)
{
    PutO(terminal);
    PutO(r1);
    PutO(straight);
    TLayoutEditSession& s = Open();
    // The session opens on the S200; one step back is the curve.
    s.GoToPrevious();
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(Chain(), (Texts{"T200", "S200"}));
    EXPECT_EQ(s.CurrentSection(), 1);
    EXPECT_EQ(LastLabel(), "Deleting a section");
    // Removing piece 1 leaves current at 1; once the chain is empty current is 0 and Remove
    // refuses.
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(s.CurrentSection(), 1);
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(s.PieceCount(), 0);
    EXPECT_EQ(s.CurrentSection(), 0);
    EXPECT_FALSE(s.Remove());
}

TEST_F(EditSessionTest, ATransitionGoesWithItsPartnerAndWhatLiesBetween)
{
    PutO(straight);
    PutO(OwnDimensions("Narrowing", 100, 80, 50, 50));
    PutO(OwnDimensions("N80", 80, 80, 50, 50));
    PutO(OwnDimensions("Widening", 80, 100, 50, 50));
    PutO(straight500);
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    s.GoToNext();
    // The narrowing (100 to 80) goes with its widening partner and the N80 between them.
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(Chain(), (Texts{"S200", "S500"}));
}

TEST_F(EditSessionTest, InsideAnInclineRemoveTakesMirrorsOrTheWholeStretch)
{
    PutO(straight);
    PutO(incline);
    PutO(straight500);
    PutON(r4, 4);
    PutO(straight500);
    PutO(incline);
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    s.GoToNext();
    s.GoToNext();  // the first S500
    // The first S500 goes with its mirror and current moves back to the incline at 2.
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(Chain(), (Texts{"S200", "Incline", "C4/45", "C4/45", "C4/45", "C4/45", "Incline", "S200"}));
    s.GoToNext();  // a curve
    // Removing a curve inside an incline removes the whole stretch, inclines included.
    ASSERT_TRUE(s.Remove());
    EXPECT_EQ(Chain(), (Texts{"S200", "S200"}));
}

// ---- turn -----------------------------------------------------------------------------------

TEST_F(EditSessionTest, TurningTheFirstPieceKeepsItFirstWithItsPriority)
{
    PutO(r1, false, 6);
    PutO(straight);
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToFirst();
    // False is a right turn and the piece already turns right, so nothing changes.
    EXPECT_FALSE(s.Turn(false, TPieceChoice{}));  // already turning right
    ASSERT_TRUE(s.Turn(true, TPieceChoice{}));
    EXPECT_EQ(Chain(), (Texts{"C1/30", "S200", "S200"}));
    EXPECT_EQ(Turns(), "LRR");
    EXPECT_EQ(P(1).Priority, 6);
    EXPECT_EQ(s.CurrentSection(), 1);
    EXPECT_EQ(LastLabel(), "Change in direction");
    // A turn the palette sends records no step.
    ASSERT_TRUE(s.Turn(false, TPieceChoice{}, true));
    EXPECT_EQ(Ring().Current(), 2);
}

TEST_F(EditSessionTest, AnInclineTurnsAsAWhole)
{
    PutO(straight);
    PutIncline();
    TLayoutEditSession& s = Open();
    // Two steps back from the closing incline is a curve; turning it turns all six incline pieces.
    s.GoToPrevious();
    s.GoToPrevious();
    ASSERT_TRUE(s.Turn(true, TPieceChoice{}));
    EXPECT_EQ(Turns(), "RLLLLLL");
}

TEST_F(EditSessionTest, OnFourLanesATurnedCurveTakesThePartnerKind)
{
    BuildParallelSystem();
    O().Lanes = 4;
    O().Side = true;  // further lanes on the left: outside a right turn
    PutO(ls);
    PutO(lc1);
    PutO(ls);
    TLayoutEditSession& s = Open();
    s.GoToPrevious();
    // Turned left, chain 1 runs outside the further lanes, so the curve takes the partner class
    // one further out, LC2 for LC1.
    ASSERT_TRUE(s.Turn(true, TPieceChoice{}));
    // Turning left, track 1 runs outside: one class further out.
    EXPECT_EQ(Chain(), (Texts{"LS", "LC2", "LS"}));
    EXPECT_EQ(Turns(), "RLR");
}

// ---- swap, reverse, flip, start piece, strand -----------------------------------------

TEST_F(EditSessionTest, SwapMovesThePieceAndRefusesEndsAndTransitions)
{
    PutO(terminal);
    PutO(r1);
    PutO(straight500);
    TLayoutEditSession& s = Open();
    // SwapNext is refused on the last piece and SwapPrev on the first, each with the same message.
    // From the first piece SwapNext is allowed and current follows the piece.
    EXPECT_FALSE(s.SwapNext());
    s.GoToFirst();
    EXPECT_FALSE(s.SwapPrev());
    EXPECT_EQ(ui.Texts(), (Texts{"The first and last track sections may not be swaped.",
                                 "The first and last track sections may not be swaped."}));
    ASSERT_TRUE(s.SwapNext());
    EXPECT_EQ(Chain(), (Texts{"C1/30", "T200", "S500"}));
    EXPECT_EQ(s.CurrentSection(), 2);
    EXPECT_EQ(LastLabel(), "Swapping with next track section");
    ASSERT_TRUE(s.SwapPrev());
    EXPECT_EQ(Chain(), (Texts{"T200", "C1/30", "S500"}));
    EXPECT_EQ(LastLabel(), "Swapping with previous track section");
    ui.Clear();
    // The chain is edited directly to put a transition behind piece 2; the swap is then refused
    // and piece 2 is unchanged.
    P(3).SectionId = OwnDimensions("Narrowing", 100, 80, 50, 50)->Id;
    s.GoToNext();
    EXPECT_FALSE(s.SwapNext());
    EXPECT_EQ(ui.Texts(), Texts{"Transition sections may not be swaped."});
    EXPECT_EQ(P(2).SectionId, r1->Id);
}

TEST_F(EditSessionTest, ReverseNeedsTwoPieces)
{
    PutO(terminal);
    TLayoutEditSession& s = Open();
    // With one piece there is nothing to reverse.
    EXPECT_FALSE(s.Reverse());
    s.GoToLast();
    ASSERT_TRUE(s.Add(Choice(r1, true)));
    const float angle = O().StartAngle;
    // The order is reversed, each turn mirrored, and the start angle moves by 180 modulo 360.
    ASSERT_TRUE(s.Reverse());
    EXPECT_EQ(Chain(), (Texts{"C1/30", "T200"}));
    EXPECT_EQ(Turns(), "RL");  // mirrored
    EXPECT_FLOAT_EQ(O().StartAngle, std::fmod(angle + 180.0f, 360.0f));
    EXPECT_EQ(LastLabel(), "Reverse track direction");
}

// Vertical flips give (180 − start) mod 360, so 30 gives 150 and 200 gives 340. Horizontal flips
// give 360 − start, so 0 gives 360 and 360 gives 0. Each case also mirrors the single right curve
// to "L".
struct FlipCase {
    float start;
    bool vertical;
    float after;
};

class FlipTest : public EditSessionTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, TurnsTheStartAngleAndMirrorsThePieces)
{
    const FlipCase& c = GetParam();
    PutO(r1);
    O().StartAngle = c.start;
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(c.vertical ? s.FlipVertically() : s.FlipHorizontally());
    EXPECT_FLOAT_EQ(O().StartAngle, c.after);
    EXPECT_EQ(Turns(), "L");
    EXPECT_EQ(LastLabel(), c.vertical ? "Flip vertically" : "Flip horizontally");
}

INSTANTIATE_TEST_SUITE_P(Angles, FlipTest,
                         ::testing::Values(FlipCase{0, true, 180}, FlipCase{180, true, 0}, FlipCase{30, true, 150},
                                           FlipCase{200, true, 340}, FlipCase{270, true, 270},
                                           FlipCase{90, false, 270}, FlipCase{270, false, 90},
                                           FlipCase{0, false, 360}, FlipCase{360, false, 0},
                                           FlipCase{30, false, 330}));

// Each flip undoes itself: 0 → 180 → 0 vertically, and 0 → 360 → 0 horizontally.
TEST_F(EditSessionTest, FlippingTwiceGivesTheStartAngleBack)
{
    PutO(r1);
    O().StartAngle = 0.0f;
    TLayoutEditSession& s = Open();
    s.FlipVertically();
    s.FlipVertically();
    EXPECT_EQ(O().StartAngle, 0.0f);
    s.FlipHorizontally();
    s.FlipHorizontally();
    EXPECT_EQ(O().StartAngle, 0.0f);
    EXPECT_EQ(Turns(), "R");
}

TEST_F(EditSessionTest, TheCurrentPieceBecomesTheStartPiece)
{
    PutO(terminal);
    PutO(r1);
    PutO(straight500);
    TLayoutEditSession& s = Open();
    // The session opens on piece 3, so one step back is the curve.
    s.GoToPrevious();
    const float x = P(2).StartX;
    const float angle = P(2).StartAngle;
    // The chain is rotated so that the current piece comes first. The layout takes that piece's
    // drawn start, with X rounded half-to-even, and its angle.
    ASSERT_TRUE(s.SetAsStartSection());
    EXPECT_EQ(Chain(), (Texts{"C1/30", "S500", "T200"}));
    EXPECT_EQ(s.CurrentSection(), 1);
    EXPECT_EQ(O().StartX, RoundHalfEven(x));
    EXPECT_FLOAT_EQ(O().StartAngle, angle);
    EXPECT_EQ(LastLabel(), "Set Start Section");
    EXPECT_FALSE(s.SetAsStartSection());  // already first
}

TEST_F(EditSessionTest, ChangeStrandNeedsMoreThanTwoLanes)
{
    BuildParallelSystem();
    PutO(ls);
    PutON(lc2, 6);
    PutO(ls);
    PutON(lc2, 6);
    TLayoutEditSession& s = Open();
    // With two lanes there is no other strand.
    EXPECT_FALSE(s.ChangeStrand());
    ASSERT_TRUE(s.ApplyNumLanes(1, true));
    // Chain 2 copies chain 1 piece for piece: 1 + 6 + 1 + 6 = 14.
    ASSERT_EQ(O().GetTrack(2).GetCount(), 14);
    const bool side = O().Side;
    ASSERT_TRUE(s.ChangeStrand());
    EXPECT_NE(O().Side, side);
    // After the side flips, chain 1 takes the outermost strand, whose curve class depends on the
    // old side.
    EXPECT_EQ(Chain()[1], side ? "LC3" : "LC1");  // the outermost strand's curves
    EXPECT_EQ(LastLabel(), "Change strand");
}

// ---- replace a curve run ----------------------------------------------------------------

TEST_F(EditSessionTest, ARunOfFourThirtyDegreeCurvesBecomesThreeOfFortyFive)
{
    PutO(straight);
    for (int i = 0; i < 4; ++i) {
        // Each curve is left-turning with priority 5 and a right fence, so the test can check what
        // the new pieces inherit.
        TTrackLayoutSection* c = PutO(r1, true, 5);
        c->FenceRight = true;
    }
    PutO(straight);
    TLayoutEditSession& s = Open();
    s.GoToPrevious();
    s.GoToPrevious();
    // Four 30-degree curves make 120 degrees, and 120 / 45 = 2.67 gives 3 pieces; the counts in
    // these tests fit a count that is rounded up. Priority, fence and direction carry over.
    ASSERT_TRUE(s.ReplaceCurveRun(*r4));
    EXPECT_EQ(Chain(), (Texts{"S200", "C4/45", "C4/45", "C4/45", "S200"}));
    EXPECT_EQ(Turns(), "RLLLR");
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(P(i).Priority, 5);
        EXPECT_TRUE(P(i).FenceRight);
    }
    EXPECT_EQ(LastLabel(), "Replace");
}

TEST_F(EditSessionTest, ReplacingARunNeedsRoomForTheMorePiecesItPlaces)
{
    PutON(straight, 496);
    PutON(r1, 2);  // 60 degrees: six of 11.25, four more pieces
    TLayoutEditSession& s = Open();
    // 60 / 11.25 = 5.33 rounds up to 6 pieces, 4 more than now: 502 is over 500. 60 / 45 = 1.33
    // gives 2, so the count stays 498.
    EXPECT_FALSE(s.ReplaceCurveRun(*r5));
    EXPECT_EQ(s.PieceCount(), 498);
    EXPECT_EQ(Ring().Current(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    ASSERT_TRUE(s.ReplaceCurveRun(*r4));  // two of 45 degrees
    EXPECT_EQ(s.PieceCount(), 498);
}

TEST_F(EditSessionTest, ReplaceSkipsKindsWithoutAnAngleAndPiecesThatAreNoCurves)
{
    // A kind read from an old file may lack its piece count.
    TTrackSection* broken = Kind(SectionKind::Curve, 1, 6, 0, "Broken");
    broken->PiecesPer180 = 0;
    SetConfiguration(1, 0);
    PutO(straight);
    PutON(r1, 2);
    TLayoutEditSession& s = Open();
    EXPECT_FALSE(s.ReplaceCurveRun(*broken));
    // The chain is changed outside the session, so Redraw is needed before the session sees the
    // broken piece.
    P(3).SectionId = broken->Id;  // the run itself has no angle
    s.Redraw();
    // A run that contains a kind without an angle is refused, and so is a straight at piece 1; no
    // step is recorded.
    EXPECT_FALSE(s.ReplaceCurveRun(*r4));
    s.GoToFirst();
    EXPECT_FALSE(s.ReplaceCurveRun(*r4));
    EXPECT_EQ(Ring().Current(), 1);
}

TEST_F(EditSessionTest, ReplacingWithCurvesTheLanesCannotFollowRestoresAndStillRecords)
{
    BuildParallelSystem();
    O().Lanes = 4;
    PutO(ls);
    PutON(lc2, 3);
    PutO(ls);
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(O().CanConvertLanes(systems, O().Side, 4));
    s.GoToPrevious();
    // The banked kind can't be followed by the further lanes, so the LC2 pieces come back with a
    // message; the call still returns true and records a "Replace" step.
    EXPECT_TRUE(s.ReplaceCurveRun(*lb));
    EXPECT_EQ(Chain(), (Texts{"LS", "LC2", "LC2", "LC2", "LS"}));
    EXPECT_EQ(ui.Texts().back(), GMA().GetMessage("Main", "ErrorCreatingLanes"));
    EXPECT_EQ(LastLabel(), "Replace");
}

// ---- lanes and priority ------------------------------------------------------------------

TEST_F(EditSessionTest, FourLanesGoToTheSideThatFits)
{
    BuildParallelSystem();
    PutO(ls);
    PutO(lc1);  // right turn: nothing lies inside class 1
    TLayoutEditSession& s = Open();
    // Class 1 has nothing inside it, so a right-turning LC1 leaves no room on the right and the
    // lanes go left (Side true). 1 asks for four lanes and 0 for two.
    ASSERT_TRUE(s.ApplyNumLanes(1, false));  // asked for the right side
    EXPECT_EQ(O().Lanes, 4);
    EXPECT_TRUE(O().Side);
    EXPECT_EQ(LastLabel(), "additional lanes");
    EXPECT_FALSE(s.ApplyNumLanes(1, true));  // nothing to change
    EXPECT_TRUE(s.ApplyNumLanes(0, true));
    EXPECT_EQ(O().Lanes, 2);
}

TEST_F(EditSessionTest, LanesThatFitOnNeitherSideStayAsTheyWere)
{
    BuildParallelSystem();
    // The curves turn both ways, so either side would need a class inside class 1 for one of them;
    // nothing changes and no step is recorded.
    PutO(lc1);
    PutO(lc1, true);
    TLayoutEditSession& s = Open();
    EXPECT_FALSE(s.ApplyNumLanes(1, true));
    EXPECT_EQ(O().Lanes, 2);
    EXPECT_EQ(ui.Texts(), Texts{GMA().GetMessage("Main", "ErrorCreatingLanes")});
    EXPECT_EQ(Ring().Current(), 1);
}

TEST_F(EditSessionTest, PriorityStaysWithinOneToSevenWithoutUndoSteps)
{
    PutO(straight, false, 2);
    TLayoutEditSession& s = Open();
    // Priority stops at 1 and at 7, and the changes record no undo step.
    EXPECT_TRUE(s.DecPriority());
    EXPECT_FALSE(s.DecPriority());
    EXPECT_EQ(P(1).Priority, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(s.IncPriority());
    EXPECT_FALSE(s.IncPriority());
    EXPECT_EQ(P(1).Priority, 7);
    EXPECT_EQ(Ring().Current(), 1);
}

// ---- undo and redo ------------------------------------------------------------------------

TEST_F(EditSessionTest, UndoAndRedoMoveTheLayoutAndTheCurrentPiece)
{
    TLayoutEditSession& s = Open();
    s.Add(Choice(terminal));
    s.Add(Choice(r1));
    s.GoToFirst();
    s.Insert(Choice(straight), false);
    ASSERT_EQ(Chain(), (Texts{"T200", "S200", "C1/30"}));
    // Undo asks first, naming the step's label; Yes lets it go on.
    ui.Answer(ModalResult::Yes);
    ASSERT_TRUE(s.UndoStep());
    EXPECT_EQ(Chain(), (Texts{"T200", "C1/30"}));
    // After undo the current piece is 2, the curve's place in the shorter chain; redo puts the
    // S200 back as current, and there is nothing further to redo.
    EXPECT_EQ(s.CurrentSection(), 2);
    EXPECT_EQ(ui.Texts(), Texts{"Really undo ? : Inserting a section"});
    ASSERT_TRUE(s.RedoStep());
    EXPECT_EQ(Chain(), (Texts{"T200", "S200", "C1/30"}));
    EXPECT_EQ(s.CurrentSection(), 2);
    EXPECT_FALSE(s.RedoStep());
}

// ---- ending -------------------------------------------------------------------------------

TEST_F(EditSessionTest, CancelWithoutChangesAsksNothing)
{
    // BuildOval gives a 14-piece track, as the counts below show.
    BuildOval();
    TLayoutEditSession& s = Open();
    EXPECT_TRUE(s.CancelEdit());
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditSessionTest, CancelAfterAChangeAsksAndNoKeepsEditing)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    s.Remove();
    // No and Cancel both keep the session open with the change; only Yes returns to the 14 pieces.
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(s.CancelEdit());
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.PieceCount(), 13);
    EXPECT_EQ(ui.Texts(), Texts{"Remove changes for this track ?"});
    ui.Answer(ModalResult::Cancel);  // closing the question is no Yes either
    EXPECT_FALSE(s.CancelEdit());
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(s.CancelEdit());
    EXPECT_EQ(O().Track1().GetCount(), 14);
    EXPECT_FALSE(s.IsOpen());
}

// Only No reverts to the copy taken at opening (14 pieces). Yes and Cancel keep the removal (13),
// and the session closes in every case.
struct KeepCase {
    int answer;
    int pieces;
};

class KeepChangesTest : public EditSessionTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepChangesTest, OnlyNoGoesBackToTheCopy)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    s.Remove();
    O().Lanes = 2;
    ui.Answer(GetParam().answer);
    EXPECT_FALSE(s.EndEditKeep());
    EXPECT_EQ(ui.Texts(), Texts{"Keep changes for this track ?"});
    EXPECT_EQ(O().Track1().GetCount(), GetParam().pieces);
    EXPECT_FALSE(s.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Answers, KeepChangesTest,
                         ::testing::Values(KeepCase{ModalResult::Yes, 13}, KeepCase{ModalResult::No, 14},
                                           KeepCase{ModalResult::Cancel, 13}));

TEST_F(EditSessionTest, EndingKeepsTheLaneCountAndOnlyChainOne)
{
    BuildParallelSystem();
    PutO(ls);
    PutO(lc2);
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(s.ApplyNumLanes(1, true));
    ASSERT_GT(O().GetTrack(2).GetCount(), 0);
    ui.Answer(ModalResult::Yes);
    // The stored track keeps 4 lanes, but chain 2 is cleared, and the undo ring is emptied.
    s.EndEditKeep();
    EXPECT_EQ(oval->Lanes, 4);
    EXPECT_TRUE(O().GetTrack(2).IsEmpty());
    EXPECT_FALSE(Ring().CanUndo());
}

TEST_F(EditSessionTest, AnEmptyTrackIsRemovedSilentlyWhenNothingElseIsStored)
{
    // The oval has no pieces in this test, and with nothing else stored the track is removed
    // without a question, so Count drops to 1.
    TLayoutEditSession& s = Open();
    EXPECT_TRUE(s.EndEditKeep());
    EXPECT_EQ(tracks.Count(), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditSessionTest, AnEmptyTrackWithAnnotationsIsRemovedOnlyAfterTheWarning)
{
    // An annotation is something stored on the track, so its removal first shows a warning.
    oval->Annotations.Add("Arial", "Pit", 10, false, false, false, 0, 0, 0, 0);
    TLayoutEditSession& s = Open();
    // Cancel keeps the empty track; on reopening, OK on the same warning removes it through
    // CancelEdit.
    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(s.EndEditKeep());
    EXPECT_EQ(tracks.Count(), 2);
    EXPECT_EQ(ui.Texts(), Texts{GMA().GetMessage("EditTrackDlg", "Msg1")});
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Warning);
    Open();
    ui.Answer(ModalResult::OK);
    EXPECT_TRUE(session->CancelEdit());
    EXPECT_EQ(tracks.Count(), 1);
}

// ---- previous and next track --------------------------------------------------------------

class TrackMoveTest : public EditSessionTest {
protected:
    void SetUp() override
    {
        EditSessionTest::SetUp();
        BuildOval();
        // Tracks 1 to 3 are the default track, the 14-piece oval with a Both terminal, and Third
        // with one straight.
        P(1).PowerTerminal = LaneCode::Both;
        third = tracks.AddTrack("Third", 2);
        third->Layout.AddSectionToTrack(1, straight->SystemId, 3, false, false, false, false, false, straight->Id);
    }
    TTrack* third = nullptr;
};

TEST_F(TrackMoveTest, PreviousOnTheSecondTrackReopensIt)
{
    TLayoutEditSession& s = Open();
    // Track 1 is the default track, so there is no previous track to go to and track 2 reopens on
    // its last piece, 14.
    EXPECT_EQ(s.MoveToTrack(-1), TTrackMove::Moved);
    EXPECT_EQ(s.TrackIndex(), 2);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.CurrentSection(), 14);
    EXPECT_EQ(s.MoveToTrack(+1), TTrackMove::Moved);
    EXPECT_EQ(&s.Track(), third);
    ui.Answer(ModalResult::OK);  // the third track does not close
    // There is no track after the third; the move still answers Moved and stays on it.
    EXPECT_EQ(s.MoveToTrack(+1), TTrackMove::Moved);
    EXPECT_EQ(&s.Track(), third);
}

TEST_F(TrackMoveTest, ACancelledLoopCheckStaysOnTheTrack)
{
    TLayoutEditSession& s = Open(3);
    ui.Answer(ModalResult::Cancel);
    // Cancel on the question raised when leaving the third track keeps the session on it.
    EXPECT_EQ(s.MoveToTrack(-1), TTrackMove::Stayed);
    EXPECT_EQ(&s.Track(), third);
    EXPECT_TRUE(s.IsOpen());
}

TEST_F(TrackMoveTest, AfterAnEmptyTrackIsRemovedNextSkipsNothing)
{
    O().Track1().ClearSections();
    TLayoutEditSession& s = Open();
    // Leaving the empty oval removes it, so Third moves down to index 2 and is opened there.
    EXPECT_EQ(s.MoveToTrack(+1), TTrackMove::Moved);
    EXPECT_EQ(tracks.Count(), 2);
    EXPECT_EQ(s.TrackIndex(), 2);
    EXPECT_EQ(&s.Track(), third);
}

TEST_F(TrackMoveTest, WithNoTrackToEditLeftTheEditorCloses)
{
    tracks.Delete(3);
    O().Track1().ClearSections();
    TLayoutEditSession& s = Open();
    // With the oval removed only the default track is left, which isn't edited, so the session
    // closes.
    EXPECT_EQ(s.MoveToTrack(-1), TTrackMove::Closed);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(tracks.Count(), 1);
}

TEST_F(TrackMoveTest, TheUsedSystemsBecomeThoseOfTheNewTrack)
{
    BuildParallelSystem();
    // Third's one piece is moved into system L, so after the move only L should be marked as used.
    third->Layout.Track1().GetSection(1)->SystemId = l->Id;
    third->Layout.Track1().GetSection(1)->SectionId = ls->Id;
    sys->MarkUsed();
    TLayoutEditSession& s = Open();
    ASSERT_EQ(s.MoveToTrack(+1), TTrackMove::Moved);
    EXPECT_FALSE(sys->UsedByLayout);
    EXPECT_TRUE(l->UsedByLayout);
}

} // namespace EditSessionTest
