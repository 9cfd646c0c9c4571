// Curbs, fences and power feeds of the edited layout, and its free
// annotations, through the editing session.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/TrackSystem.h"

namespace TrimmingTest {

using namespace kv;
using namespace kv::test;

// Helpers for the tests below; both walk positions 1 through Track1().GetCount(), so any string or
// list they return follows the layout's own order starting at the first piece.
class TrimmingTest : public EditorTest {
protected:
    // "R" or "L" per piece with a curb on that side ("B" both, "-" none).
    std::string Curbs()
    {
        // Left is tested first, so a piece with both curbs yields 'B'; for example "-B-" means
        // only the middle of three pieces has curbs, on both sides.
        std::string s;
        for (int i = 1; i <= O().Track1().GetCount(); ++i)
            s += P(i).CurbLeft ? (P(i).CurbRight ? 'B' : 'L') : (P(i).CurbRight ? 'R' : '-');
        return s;
    }
    // The pieces feeding `lane` additionally.
    std::vector<int> Feeds(int lane)
    {
        // Positions are collected in ascending order, so a lane fed on pieces 8 and 3 yields {3,
        // 8}.
        std::vector<int> v;
        for (int i = 1; i <= O().Track1().GetCount(); ++i)
            if (P(i).HasAddPower(lane))
                v.push_back(i);
        return v;
    }
    // Terminal, 4 straights, a half circle, 4 straights, a half circle.
    void BuildLongOval()
    {
        // Twenty-one pieces in all (1 + 4 + 6 + 4 + 6), eight of them straights, with the terminal
        // at position 1.
        PutO(terminal);
        PutON(straight, 4);
        PutON(r1, 6);
        PutON(straight, 4);
        PutON(r1, 6);
    }
};

// One curb-suggestion scenario: the layout string is placed piece by piece, `before` and `after`
// go into the curb length options, and `curbs` is the expected Curbs() result.
struct CurbCase {
    const char* name;
    const char* layout;  // S straight, L left curve, R right curve
    int32_t before;
    int32_t after;
    const char* curbs;
};

class CurbSuggestionTest : public TrimmingTest, public ::testing::WithParamInterface<CurbCase> {};

TEST_P(CurbSuggestionTest, CurbsGoOutsideTheCurvesAndAlongTheStretchesAround)
{
    const CurbCase& c = GetParam();
    // Any character other than 'S' places r1; only 'L' passes true as the second argument, so 'R'
    // and any unknown character both give the other direction.
    for (const char* k = c.layout; *k; ++k)
        PutO(*k == 'S' ? straight : r1, *k == 'L');
    // The options are written after the layout is built but before the session is opened and
    // SuggestCurbs runs.
    KVGlobals().CurbStartLength = c.before;
    KVGlobals().CurbEndLength = c.after;
    TLayoutEditSession& s = Open();
    EXPECT_TRUE(s.SuggestCurbs());
    EXPECT_EQ(Curbs(), c.curbs);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(s.UndoRing().Label(s.UndoRing().Current()), GMA().GetMessage("Main", "SuggestBorders"));
}

// In "LeftCurve" the curve is piece 6, so piece 5 is the straight before and pieces 7 to 10 the
// four after; in "ShortStretches" 350 reaches back to pieces 4 and 5 while 200 reaches forward
// only to piece 7.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CurbSuggestionTest,
    ::testing::Values(
        // A left curve: right curbs on one straight before (150 mm) and on
        // the four straights that start within 610 mm after it.
        CurbCase{"LeftCurve", "SSSSSLSSSSS", 150, 610, "----RRRRRR-"},
        // A right curve at the end: the stretch after it runs on from piece 1.
        CurbCase{"RunsOnIntoTheStart", "SSSSR", 150, 610, "LLLLL"},
        // Other lengths from the options.
        CurbCase{"ShortStretches", "SSSSSLSSSSS", 350, 200, "---RRRR----"}),
    [](const ::testing::TestParamInfo<CurbCase>& i) { return std::string(i.param.name); });

TEST_F(TrimmingTest, ACurbWalkRoundPiecesWithoutLengthEndsAfterOneLap)
{
    // Nothing on this loop has a length (a curve as tight as the track is
    // wide turns on its centre line), so only the lap ends the walk back
    // from the curve.
    TTrackSystem* tight = systems.AddSystem({"Z", 100, 50, 20, 100, 30.0f, 20, 60, 0, 24});
    const TTrackSection* flat = Kind(1, 0, 1, 0, "S0", tight);
    const TTrackSection* point = Kind(3, 1, 6, 0, "C1/30", tight);
    // This assertion guards the premise: if the curve had a length, the walk back would stop on
    // distance and the test would no longer reach the one-lap limit.
    ASSERT_EQ(tight->GetSectionCenterLength(point->Id), 0);
    PutON(flat, 3);
    PutO(point);
    KVGlobals().CurbStartLength = 150;
    TLayoutEditSession& s = Open();
    EXPECT_TRUE(s.SuggestCurbs());
    // All three flats and the curve get a left curb, since the 150 mm before the curve is never
    // used up.
    EXPECT_EQ(Curbs(), "LLLL");
}

TEST_F(TrimmingTest, ACurbSuggestionWithoutCurvesAddsNothingAndSaysSo)
{
    PutON(straight, 4);
    TLayoutEditSession& s = Open();
    // The ring position is kept so the test can show that a failed suggestion records no undo
    // step.
    const int steps = s.UndoRing().Current();
    EXPECT_FALSE(s.SuggestCurbs());
    EXPECT_EQ(Curbs(), "----");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "NoCurbsAdded")});
    EXPECT_EQ(s.UndoRing().Current(), steps);
}

TEST_F(TrimmingTest, CurbAndFenceButtonsSetTheCurrentPieceAndRemoveAllClearsEveryPiece)
{
    PutON(straight, 3);
    TLayoutEditSession& s = Open();
    // Opening leaves the last piece current, so one step back makes piece 2 the target of both
    // buttons.
    ASSERT_TRUE(s.GoToPrevious());
    EXPECT_TRUE(s.SetCurbs(true, true));
    EXPECT_TRUE(s.SetFences(false, true));
    EXPECT_EQ(Curbs(), "-B-");
    EXPECT_TRUE(P(2).FenceRight);
    EXPECT_FALSE(P(2).FenceLeft);
    // The label is that of the most recent step, the fence change made after the curb change.
    EXPECT_EQ(s.UndoRing().Label(s.UndoRing().Current()), GMA().GetMessage("Main", "Fences"));
    // Both remove-all calls act on every piece, not only the current one.
    EXPECT_TRUE(s.RemoveAllCurbs());
    EXPECT_TRUE(s.RemoveAllFences());
    EXPECT_EQ(Curbs(), "---");
    EXPECT_FALSE(P(2).FenceRight);
}

TEST_F(TrimmingTest, RemovingFencesOfAnEmptyLayoutDoesNothing)
{
    TLayoutEditSession& s = Open();
    EXPECT_FALSE(s.RemoveAllFences());
    EXPECT_FALSE(s.SetFences(true, true));
    // Neither refused call adds a step, so the ring stays at position 1, where opening leaves it.
    EXPECT_EQ(s.UndoRing().Current(), 1);
}

TEST_F(TrimmingTest, ALaneMovesToTheTerminalItIsCheckedOn)
{
    // The oval with an extra terminal appended has 15 pieces; piece 1 starts with both lanes.
    BuildOval();
    PutO(terminal);
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(P(1).HasPowerTerminal(1) && P(1).HasPowerTerminal(2));
    // The last piece, the second terminal, takes lane 1.
    ASSERT_TRUE(s.CheckPowerTerminalPiece());
    // Checking lane 1 moves it from piece 1 to piece 15, while leaving lane 2 unchecked keeps lane
    // 2 on piece 1 rather than removing it.
    EXPECT_TRUE(s.SetPowerTerminal(true, false));
    EXPECT_TRUE(P(15).HasPowerTerminal(1));
    EXPECT_FALSE(P(15).HasPowerTerminal(2));
    EXPECT_FALSE(P(1).HasPowerTerminal(1));
    EXPECT_TRUE(P(1).HasPowerTerminal(2));
    EXPECT_EQ(s.UndoRing().Label(s.UndoRing().Current()), GMA().GetMessage("Main", "PowerTerminal"));
    // A straight is no terminal.
    ASSERT_TRUE(s.GoToPrevious());
    // Two steps back from piece 15 land on piece 13; the UI is cleared so only the new message is
    // compared.
    ASSERT_TRUE(s.GoToPrevious());
    ui.Clear();
    EXPECT_FALSE(s.CheckPowerTerminalPiece());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "NoPower")});
}

TEST_F(TrimmingTest, AnAdditionalFeedIsRefusedOnTheLanesTerminal)
{
    BuildOval();
    TLayoutEditSession& s = Open();
    ASSERT_TRUE(s.GoToFirst());
    ASSERT_TRUE(P(1).HasPowerTerminal(1));
    // The call still returns true and the current undo label is AddPower, although the only
    // outcome is the AllreadyPower message and no feed on piece 1.
    EXPECT_TRUE(s.SetAddPower(true, false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "AllreadyPower")});
    EXPECT_FALSE(P(1).HasAddPower(1));
    EXPECT_EQ(s.UndoRing().Label(s.UndoRing().Current()), GMA().GetMessage("Main", "AddPower"));
    // The straight takes both lanes.
    s.Context().CurrentSection = 8;
    ui.Clear();
    EXPECT_TRUE(s.SetAddPower(true, true));
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(Feeds(1), std::vector<int>{8});
    EXPECT_EQ(Feeds(2), std::vector<int>{8});
    EXPECT_TRUE(s.RemoveAllAddPower());
    EXPECT_TRUE(Feeds(2).empty());
}

// One feed-suggestion scenario: byCount chooses between `count` and `distance`, and `message` is
// the message key expected on refusal.
struct FeedCase {
    const char* name;
    bool separateTerminals;
    bool byCount;
    int32_t count;
    int32_t distance;
    size_t perLane;  // 0: refused with the message
    const char* message;
};

class FeedSuggestionTest : public TrimmingTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(FeedSuggestionTest, FeedsAreSpreadPerTerminal)
{
    const FeedCase& c = GetParam();
    // Twenty-two pieces: the long oval plus a second terminal at position 22.
    BuildLongOval();
    PutO(terminal);
    // An earlier feed that a refusal must leave in place.
    P(3).SetAddPower(1);
    TLayoutEditSession& s = Open();
    if (c.separateTerminals) {
        // The last piece is current after opening, so lane 2 moves to piece 22 while lane 1 stays
        // on piece 1.
        ASSERT_TRUE(s.SetPowerTerminal(false, true));  // the last piece takes lane 2
    }
    ui.Clear();
    const bool done = s.SuggestAddPower(*straight, c.byCount, c.count, c.distance);
    // Success is expected exactly when a positive per-lane count is given; each lane must then end
    // up with that many feeds.
    EXPECT_EQ(done, c.perLane > 0);
    if (c.perLane > 0) {
        EXPECT_EQ(Feeds(1).size(), c.perLane);
        EXPECT_EQ(Feeds(2).size(), c.perLane);
        EXPECT_TRUE(ui.Texts().empty());
        EXPECT_EQ(s.UndoRing().Label(s.UndoRing().Current()), GMA().GetMessage("Main", "SuggestAddPower"));
    } else {
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", c.message)});
        // A refusal keeps lane 1's earlier feed on piece 3 and adds none to lane 2.
        EXPECT_EQ(Feeds(1), std::vector<int>{3});
        EXPECT_TRUE(Feeds(2).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FeedSuggestionTest,
    ::testing::Values(
        FeedCase{"ThreeFromOneTerminal", false, true, 3, 5, 3, ""},
        FeedCase{"OneFromTwoTerminals", true, true, 1, 5, 0, "NotEnoughPower"},
        FeedCase{"ThreeSplitOverTwoTerminals", true, true, 3, 5, 1, ""},
        FeedCase{"MoreThanTheStraights", false, true, 9, 5, 0, "NotEnoughPower"},
        // The distance is refused below 1 m and when the lap is shorter.
        FeedCase{"DistanceZero", false, false, 1, 0, 0, "NotEnoughPower"},
        FeedCase{"DistanceNegative", false, false, 1, -3, 0, "NotEnoughPower"},
        FeedCase{"DistanceLongerThanTheLap", false, false, 1, 500, 0, "NotEnoughPower"},
        FeedCase{"OneEveryMetre", false, false, 1, 1, 3, ""}),
    [](const ::testing::TestParamInfo<FeedCase>& i) { return std::string(i.param.name); });

TEST_F(TrimmingTest, FeedsByDistanceCountTheLapInMetres)
{
    BuildLongOval();
    TLayoutEditSession& s = Open();
    // The lap length is in millimetres while the distance argument is in metres, which is why the
    // bound divides by 2000 for a distance of 2.
    const int32_t length = O().GetLength(systems);
    ASSERT_GT(length, 2000);
    // One feed per metre of lap, placed on the eight straights at most.
    ASSERT_TRUE(s.SuggestAddPower(*straight, false, 0, 2));
    // For example a 4500 mm lap allows at most 2 feeds per lane; the assertion above keeps this
    // bound at 1 or more, so it cannot contradict the lower bound.
    EXPECT_LE(Feeds(1).size(), static_cast<size_t>(length / 2000));
    EXPECT_GE(Feeds(1).size(), 1u);
}

TEST_F(TrimmingTest, FeedsNeedATerminalForEachLane)
{
    PutON(straight, 4);
    TLayoutEditSession& s = Open();
    // With four straights and no terminal, no lane has a terminal, so the request is refused
    // before any feed is placed.
    EXPECT_FALSE(s.SuggestAddPower(*straight, true, 3, 5));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "NoPowerDefined")});
}

TEST_F(TrimmingTest, TheFeedKindsAreTheUsedStraightsAndTheClosestLengthIsPreselected)
{
    Open();
    const std::vector<TLayoutEditSession::TFeedKind> kinds = session->FeedKinds();
    ASSERT_GE(kinds.size(), 2u);
    // Each entry's text is the track system name, a space, then the kind's name.
    EXPECT_EQ(kinds[0].Text, sys->Name + " " + kinds[0].Kind->Name);
    int s200 = -1;
    int s500 = -1;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // The first index holding `straight` is kept, but the last one holding `straight500`.
        if (kinds[i].Kind == straight && s200 < 0)
            s200 = static_cast<int>(i);
        if (kinds[i].Kind == straight500)
            s500 = static_cast<int>(i);
    }
    ASSERT_GE(s200, 0);
    ASSERT_GE(s500, 0);
    // A length of 210 picks the `straight` entry, while 10000 picks the `straight500` entry.
    EXPECT_EQ(TLayoutEditSession::ClosestFeedKind(kinds, 210), s200);
    EXPECT_EQ(TLayoutEditSession::ClosestFeedKind(kinds, 10000), s500);
}

// ---- annotations ----------------------------------------------------------------------------

TEST_F(TrimmingTest, AnnotationsAreAddedUpToTwentyWithText)
{
    TLayoutEditSession& s = Open();
    TTrackAnnotation a;
    a.Text = "Pit lane";
    a.FontSize = 20;
    // The new annotation is stored at index 1 and becomes the current annotation.
    EXPECT_TRUE(s.AddAnnotation(a, 120, -40));
    ASSERT_EQ(oval->Annotations.Count(), 1);
    EXPECT_EQ(oval->Annotations.Items(1).X, 120);
    EXPECT_EQ(oval->Annotations.Items(1).FontSize, 20);
    EXPECT_EQ(s.Context().CurrentAnnotation, 1);
    a.Text.clear();
    // An annotation with empty text is refused.
    EXPECT_FALSE(s.AddAnnotation(a, 0, 0));
    a.Text = "x";
    while (oval->Annotations.Count() < kMaxAnnotations)
        s.AddAnnotation(a, 0, 0);
    // Once kMaxAnnotations is reached, a further add is refused without any message.
    EXPECT_FALSE(s.AddAnnotation(a, 0, 0));
    EXPECT_EQ(oval->Annotations.Count(), kMaxAnnotations);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_TRUE(s.HasChanges());
}

TEST_F(TrimmingTest, EmptyingAnAnnotationAsksAndOnlyYesRemovesIt)
{
    // The annotation is put into the model before opening, so the session starts with one.
    oval->Annotations.Add("Arial", "Start", 15, false, false, false, 0xFFFFFF, 0, 10, 20);
    TLayoutEditSession& s = Open();
    s.Context().CurrentAnnotation = 1;
    TTrackAnnotation edited = oval->Annotations.Items(1);
    edited.Text.clear();
    ui.Answer(ModalResult::No);
    // Answering No keeps the annotation unchanged, and the edit returns false after asking the
    // RemoveAnno question.
    EXPECT_FALSE(s.EditAnnotation(edited));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "RemoveAnno")});
    EXPECT_EQ(oval->Annotations.Items(1).Text, "Start");
    // A longer text and font name are cut to what an annotation keeps.
    edited.Text = "A text well over twenty characters";
    edited.FontName = std::string(40, 'F');
    edited.Bold = true;
    EXPECT_TRUE(s.EditAnnotation(edited));
    // Text and font name are cut to their capacities, while other fields such as Bold are still
    // applied.
    EXPECT_EQ(oval->Annotations.Items(1).Text.size(), kAnnotationTextCapacity);
    EXPECT_EQ(oval->Annotations.Items(1).FontName.size(), kAnnotationFontNameCapacity);
    EXPECT_TRUE(oval->Annotations.Items(1).Bold);
    ui.Clear();
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(s.RemoveAnnotation());
    EXPECT_EQ(oval->Annotations.Count(), 0);
    // Removing the only annotation leaves none selected.
    EXPECT_EQ(s.SelectedAnnotation(), nullptr);
    EXPECT_FALSE(s.RemoveAnnotation());  // nothing selected: no question
    // The one text left is the question answered Yes; with nothing selected, the second removal
    // asks nothing.
    EXPECT_EQ(ui.Texts().size(), 1u);
}

} // namespace TrimmingTest
