// What the editor's controls show: the command states as a function of the
// layout and the current piece, the status panel and the lists.
#include "planner/EditorState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EditorFixture.h"
#include "core/Numbers.h"

namespace EditorStateTest {

using namespace kv;
using namespace kv::test;

// The rules that follow the piece, as letters: U update/remove, D
// direction, F not first, L not last, N swap next, P swap previous, A add,
// I insert, - priority down, + priority up, C curve, T power terminal,
// W power feed.
std::string Letters(const TSectionCommandState& s)
{
    // Each flag that is on appends its letter in this fixed order, so every expected string in
    // kStateCases must keep that order, e.g. a terminal as first piece gives "ULNAI-+T".
    std::string r;
    auto put = [&r](bool on, char c) {
        if (on)
            r += c;
    };
    put(s.HasPiece, 'U');
    put(s.HasDirection, 'D');
    put(s.NotFirst, 'F');
    put(s.NotLast, 'L');
    put(s.SwapNext, 'N');
    put(s.SwapPrev, 'P');
    put(s.CanAdd, 'A');
    put(s.CanInsert, 'I');
    put(s.CanDecPriority, '-');
    put(s.CanIncPriority, '+');
    put(s.IsCurve, 'C');
    put(s.IsPowerTerminal, 'T');
    put(s.CanTakePowerFeed, 'W');
    return r;
}

// Each value is turned into pieces on the fixture's layout by Build.
enum class Layout {
    Empty,          // no piece
    Three,          // terminal, left curve (priority 1), straight (priority 7)
    Priority0,      // one straight of priority 0, as old files have it
    FourLanes,      // the three pieces on four lanes
    Transition,     // straight, a piece that narrows, straight
    Full,           // 500 straights
    AlmostFull,     // 499 straights
    LongParallel,   // four lanes, chain 2 with 496 pieces
};

// current is the section that is asked for, letters is the expected Letters output, and clamped is
// the section the state reports back.
struct StateCase {
    const char* name;
    Layout layout;
    int32_t current;
    const char* letters;
    int32_t clamped;
};

const StateCase kStateCases[] = {
    {"EmptyLayoutOnlyAdds", Layout::Empty, 0, "A", 0},
    {"FirstPieceATerminal", Layout::Three, 1, "ULNAI-+T", 1},
    {"MiddlePieceALeftCurveOfPriority1", Layout::Three, 2, "UDFLNPAI+CW", 2},
    {"LastPieceOfPriority7", Layout::Three, 3, "UFPAI-W", 3},
    {"CurrentBeyondTheEndIsClamped", Layout::Three, 9, "UFPAI-W", 3},
    {"CurrentZeroIsClampedToTheFirst", Layout::Three, 0, "ULNAI-+T", 1},
    {"PriorityZeroCanOnlyRise", Layout::Priority0, 1, "UAI+W", 1},
    {"FourLanesNeverSwap", Layout::FourLanes, 2, "UDFLAI+CW", 2},
    {"TransitionPiecesDoNotSwap", Layout::Transition, 2, "UFLAI-+W", 2},
    {"NeighboursOfATransitionStillSwapThemselves", Layout::Transition, 1, "ULNAI-+W", 1},
    {"FiveHundredPiecesStopAddAndInsert", Layout::Full, 500, "UFP-+W", 500},
    {"FourHundredNinetyNineStillAdd", Layout::AlmostFull, 499, "UFPAI-+W", 499},
    {"AParallelChainOf496StopsThem", Layout::LongParallel, 1, "UL-+W", 1},
};

class EditorStateTest : public EditorTest {
protected:
    TSectionCommandState State(int32_t current)
    {
        // Works on a copy of the fixture's context, pointed at the oval with the chosen current
        // section; the ring supplies the undo and redo flags.
        TLayoutDrawingContext c = Context();
        c.Track = oval;
        c.TrackIndex = 2;
        c.CurrentSection = current;
        return SectionCommandState(c, ring);
    }
    void Build(Layout l)
    {
        switch (l) {
        case Layout::Empty:
            break;
        case Layout::Three:
        case Layout::FourLanes:
            PutO(terminal);
            PutO(r1, true, 1);
            PutO(straight, false, 7);
            // FourLanes has the same three pieces as Three, but with 4 lanes instead of 2, which
            // removes N and P from the middle piece.
            O().Lanes = l == Layout::FourLanes ? 4 : 2;
            break;
        case Layout::Priority0:
            PutO(straight, false, 0);
            break;
        case Layout::Transition:
            PutO(straight);
            // A kind of its own that narrows along its length; with it current, N and P vanish,
            // while its neighbours keep theirs.
            PutO(OwnDimensions("Narrowing", 100, 80, 50, 50));
            PutO(straight);
            break;
        case Layout::Full:
        case Layout::AlmostFull:
            PutON(straight, l == Layout::Full ? 500 : 499);
            break;
        case Layout::LongParallel:
            // The main chain holds only two straights, yet the 496 pieces added on chain 2 already
            // remove A and I, as AParallelChainOf496StopsThem expects.
            PutON(straight, 2);
            O().Lanes = 4;
            for (int i = 0; i < 496; ++i)
                O().AddSectionToTrack(2, straight->SystemId, 3, false, false, false, false, false, straight->Id);
            break;
        }
    }
    // Stays empty unless a test calls Init on it, so CanUndo and CanRedo are false by default.
    TUndoRing ring;
};

class EditorStateRules : public EditorStateTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EditorStateRules, FollowThePiece)
{
    const StateCase& c = GetParam();
    Build(c.layout);
    const TSectionCommandState s = State(c.current);
    EXPECT_EQ(Letters(s), c.letters);
    EXPECT_EQ(s.CurrentSection, c.clamped);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EditorStateRules, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorStateTest, ThePieceSetsItsButtonsAndListEntry)
{
    TTrackLayoutSection* s = PutO(r2, true);
    s->CurbRight = true;
    s->FenceLeft = true;
    TSectionCommandState st = State(1);
    // The state carries the piece's kind, and its direction flag shows as the left button being
    // down.
    EXPECT_EQ(st.Kind, r2);
    EXPECT_TRUE(st.LeftDown);
    EXPECT_TRUE(st.CurbRightDown);
    EXPECT_FALSE(st.CurbLeftDown);
    EXPECT_TRUE(st.FenceLeftDown);
    EXPECT_FALSE(st.FenceRightDown);
    // Reversing the direction releases the left button in the next state.
    s->Direction = false;
    EXPECT_FALSE(State(1).LeftDown);
}

TEST_F(EditorStateTest, LanesSideCurbsAndFloorPlanHoldOnAnyLayout)
{
    O().Lanes = 6;
    O().Side = false;
    TSectionCommandState s = State(0);
    // Six lanes is index 2 in the lane list {"2", "4", "6", "8"}.
    EXPECT_EQ(s.LanesIndex, 2);
    EXPECT_FALSE(s.LanesLeftDown);
    EXPECT_TRUE(s.MoreThanTwoLanes);
    EXPECT_TRUE(s.HasCurbKinds);   // the fixture's system has borders
    EXPECT_FALSE(s.HasFloorPlan);
    // With the system no longer used by the layout, no curb kinds are offered.
    sys->UsedByLayout = 0;
    EXPECT_FALSE(State(0).HasCurbKinds);
}

TEST_F(EditorStateTest, UndoAndRedoFollowTheRingAlsoOnAnEmptyLayout)
{
    PutO(straight);
    // The ring starts with one piece and then records an empty layout, so undo is possible
    // although nothing is left, and redo is not.
    ring.Init(O());
    O().Track1().ClearSections();
    ring.Push(O(), "Removed", 0);
    TSectionCommandState s = State(0);
    EXPECT_TRUE(s.CanUndo);
    EXPECT_FALSE(s.CanRedo);
}

TEST(ScrollBarFor, HiddenAtFullExtentElseOnTheCentreOfTheView)
{
    // Arguments are offset, extent and whether the bar is vertical; a full extent of 1.0 hides the
    // bar.
    EXPECT_FALSE(ScrollBarFor(0.0f, 1.0f, false).Visible);
    const TScrollBarState left = ScrollBarFor(0.0f, 0.5f, false);
    EXPECT_TRUE(left.Visible);
    EXPECT_EQ(left.Position, kScrollBarMin);
    EXPECT_EQ(left.LargeChange, 50);
    EXPECT_EQ(left.SmallChange, 5);
    EXPECT_EQ(ScrollBarFor(0.5f, 0.5f, false).Position, kScrollBarMax);
    // Offset 0.25 lies halfway between 0 and the largest offset 0.5, so the bar is expected at 50.
    EXPECT_EQ(ScrollBarFor(0.25f, 0.5f, false).Position, 50);
    // The vertical bar shows the top of the layout at its top.
    EXPECT_EQ(ScrollBarFor(0.5f, 0.5f, true).Position, kScrollBarMin);
    const TScrollBarState tiny = ScrollBarFor(0.0f, 0.05f, false);
    // A tenth of 5 would be below one, yet the small change is still expected to be 1.
    EXPECT_EQ(tiny.LargeChange, 5);
    EXPECT_EQ(tiny.SmallChange, 1);
}

// ---- status panel --------------------------------------------------------------------

TEST_F(EditorStateTest, TheLightIsRedYellowOrGreenByTheCountsLeft)
{
    std::vector<TTrackSection*> kinds;
    systems.CollectSections(kinds, true);
    for (TTrackSection* k : kinds)
        k->Remaining = 0;
    // All remaining counts at zero gives yellow, one positive count makes it green, and any
    // negative one makes it red, even next to a positive; with no kinds at all the light is
    // yellow.
    EXPECT_EQ(PartsLight(systems), kLightYellow);
    kinds[0]->Remaining = 2;
    EXPECT_EQ(PartsLight(systems), kLightGreen);
    kinds[1]->Remaining = -1;
    EXPECT_EQ(PartsLight(systems), kLightRed);
    sys->UsedByLayout = 0;  // no kind at all
    EXPECT_EQ(PartsLight(systems), kLightYellow);
}

TEST_F(EditorStateTest, TheStatusAfterADrawingOfTheOval)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    // Exactly as many of each kind owned as used: yellow.
    std::vector<TTrackSection*> kinds;
    systems.CollectSections(kinds, true);
    for (TTrackSection* k : kinds)
        k->OwnedCount = k == r1 ? 12 : (k == terminal || k == straight ? 1 : 0);
    // Owned counts changed outside a command: measured anew.
    s.Remeasure();
    const TEditorStatus st = EditorStatus(s.Context());
    EXPECT_EQ(st.Light, kLightYellow);
    // The oval closes on itself, so the gap between start and end is 0 mm.
    EXPECT_EQ(st.StartEndGap, "0 mm");
    EXPECT_EQ(st.Space, GMA().LengthToText(O().SpaceWidth) + " x " + GMA().LengthToText(O().SpaceHeight));
    EXPECT_NE(O().SpaceWidth, 0);
    // The lane length is shown as its rounded value and must not be zero.
    EXPECT_EQ(st.LaneLengths[0], GMA().LengthToText(RoundHalfEven(s.Context().LaneLengths[0])));
    EXPECT_NE(st.LaneLengths[0], GMA().LengthToText(0));
    // One r1 too few makes the remaining count negative, which turns the light red.
    r1->OwnedCount = 11;
    s.Remeasure();
    EXPECT_EQ(EditorStatus(s.Context()).Light, kLightRed);
}

TEST_F(EditorStateTest, AnEmptyLayoutNeedsNoSpace)
{
    TLayoutEditSession& s = Open();
    // With no pieces the space is shown as zero by zero.
    EXPECT_EQ(EditorStatus(s.Context()).Space, GMA().LengthToText(0) + " x " + GMA().LengthToText(0));
}

// ---- lists -----------------------------------------------------------------------------

TEST_F(EditorStateTest, ThePieceListShowsUsedSystemsAndMayLeaveOutWhatIsNotOwned)
{
    std::vector<TTrackSection*> all;
    sys->GetAllSections(all);
    // Without the owned filter, every kind of the used system is listed.
    EXPECT_EQ(PieceListEntries(systems, O(), false).size(), all.size());
    for (TTrackSection* k : all)
        k->OwnedCount = 0;
    straight->OwnedCount = 2;
    PutO(r1);
    // With the filter, only kinds that are owned or used by the layout remain, listed as straight
    // then r1.
    auto only = PieceListEntries(systems, O(), true);
    ASSERT_EQ(only.size(), 2u);  // owned, or used by the layout
    EXPECT_EQ(only[0].Kind, straight);
    EXPECT_EQ(only[1].Kind, r1);
    EXPECT_EQ(only[0].Text, straight->GetDescription(sys->Name));
    // Four lanes list every kind.
    O().Lanes = 4;
    EXPECT_EQ(PieceListEntries(systems, O(), true).size(), all.size());
    sys->UsedByLayout = 0;
    // Once the system isn't used by the layout, even the unfiltered list is empty.
    EXPECT_TRUE(PieceListEntries(systems, O(), false).empty());
}

TEST_F(EditorStateTest, LaneEntriesGoUpToTwiceTheLargestRadius)
{
    // With no system used by the layout, only "2" is listed.
    EXPECT_EQ(LaneCountEntries(systems), (std::vector<std::string>{"2", "4", "6", "8"}));
    sys->UsedByLayout = 0;
    EXPECT_EQ(LaneCountEntries(systems), (std::vector<std::string>{"2"}));
}

TEST_F(EditorStateTest, ReplacementCurvesLeaveOutKindsWithoutAnAngle)
{
    const auto before = ReplacementCurves(systems);
    // A curve with PiecesPer180 of 0 has no angle, so it must be left out while the banked curve
    // stays once.
    TTrackSection* broken = Kind(SectionKind::Curve, 1, 6, 0, "Broken");
    broken->PiecesPer180 = 0;  // as an old file may have it
    const auto after = ReplacementCurves(systems);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(std::count(after.begin(), after.end(), broken), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), banked), 1);
}

} // namespace EditorStateTest
