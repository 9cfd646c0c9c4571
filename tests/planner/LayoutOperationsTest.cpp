// Optimising the room a layout needs, balancing its lane lengths, copying
// another layout and the part-list text, on small layouts in the editor.
#include "planner/LayoutOperations.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "planner/LaneLengths.h"
#include "planner/LayoutEditSession.h"

using namespace kv;
using namespace kv::test;

namespace {

using Texts = std::vector<std::string>;

class LayoutOperationsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        changeover200 = Kind(SectionKind::StraightChangeover, 0, 1, 200, "X200");
        SetConfiguration(1, 0);
    }
    std::string LastLabel() { return session->UndoRing().Label(session->UndoRing().Current()); }
    // Two straights, six right curves, two straights, six right curves: the
    // outer lane is the longer one all the way round.
    void BuildLongOval()
    {
        PutO(straight);
        PutON(r1, 6);
        PutON(straight, 2);
        PutON(r1, 6);
        PutO(straight);
    }
    float Spread() { return LaneLengthSpread(O(), systems); }

    TTrackSection* changeover200 = nullptr;
};

} // namespace

TEST_F(LayoutOperationsTest, ALayoutThatNeedsTheLeastRoomAtAngleZeroKeepsZero)
{
    PutON(straight500, 4);
    O().StartAngle = 30.0f;
    Open();
    ASSERT_TRUE(session->OptimizeSpace());
    EXPECT_EQ(O().StartAngle, 0.0f);
    EXPECT_EQ(LastLabel(), GMA().GetMessage("Main", "OptimizeSpace"));
}

TEST_F(LayoutOperationsTest, OptimisingFindsTheAngleOfTheSmallestBox)
{
    // A straight run with a 45 degree bend: the least room lies where the
    // box's area is smallest, none of the other whole angles is smaller.
    PutON(straight500, 2);
    PutO(r4);
    PutON(straight500, 2);
    const float best = OptimizeSpaceNeeded(O(), systems);
    const double bestArea = LayoutArea(O(), systems);
    for (int a = 0; a <= 360; ++a) {
        O().StartAngle = static_cast<float>(a);
        O().RecalcLayout(systems);
        EXPECT_GE(LayoutArea(O(), systems), bestArea) << a;
    }
    EXPECT_NE(best, 0.0f);
}

TEST_F(LayoutOperationsTest, BalancingSevenPiecesReportsNotEnoughSections)
{
    PutO(straight);
    PutON(r1, 6);
    Open();
    ui.messages.clear();
    EXPECT_FALSE(session->BalanceLengths());
    EXPECT_EQ(ui.Texts(), Texts{"Not enough track sections."});
    EXPECT_EQ(Chain(), (Texts{"S200", "C1/30", "C1/30", "C1/30", "C1/30", "C1/30", "C1/30"}));
}

TEST_F(LayoutOperationsTest, BalancingWithoutChangeoversOfTheStraightsSizeReportsNotEnoughStraights)
{
    PutON(straight500, 2);
    PutON(r1, 6);
    PutON(straight500, 2);
    Open();
    ui.messages.clear();
    EXPECT_FALSE(session->BalanceLengths());
    EXPECT_EQ(ui.Texts(), Texts{"Not enough straights used."});
}

TEST_F(LayoutOperationsTest, AFailedBalanceLeavesTheExistingChangeoversAsTheyWere)
{
    PutO(changeover200);
    PutO(straight);
    PutON(r1, 6);
    const uint8_t before = P(1).SectionId;
    EXPECT_EQ(BalanceLaneLengths(O(), systems), TBalanceResult::NotEnoughStraights);
    EXPECT_EQ(P(1).SectionId, before);
    EXPECT_EQ(Chain().front(), "X200");
}

TEST_F(LayoutOperationsTest, BalancingTurnsExactlyTwoStraightsIntoChangeoversWithoutExtraFeed)
{
    BuildLongOval();
    P(8).AddPower = LaneCode::Both;
    const float spreadBefore = Spread();
    Open();
    ASSERT_TRUE(session->BalanceLengths());
    Texts expected{"X200"};
    for (int i = 0; i < 6; ++i)
        expected.push_back("C1/30");
    expected.insert(expected.end(), {"X200", "S200"});
    for (int i = 0; i < 6; ++i)
        expected.push_back("C1/30");
    expected.push_back("S200");
    EXPECT_EQ(Chain(), expected);
    EXPECT_EQ(P(1).AddPower, LaneCode::None);
    EXPECT_EQ(P(8).AddPower, LaneCode::None);
    EXPECT_LT(Spread(), spreadBefore);
    EXPECT_EQ(LastLabel(), GMA().GetMessage("Main", "BalanceLengths"));
}

TEST_F(LayoutOperationsTest, ABalancedLayoutStaysAsItIs)
{
    BuildLongOval();
    ASSERT_EQ(BalanceLaneLengths(O(), systems), TBalanceResult::Balanced);
    const Texts balanced = Chain();
    // The changeovers are taken back to straights while trying, and put
    // back: no other pair is better.
    EXPECT_EQ(BalanceLaneLengths(O(), systems), TBalanceResult::NoBetterPair);
    EXPECT_EQ(Chain(), balanced);
}

TEST_F(LayoutOperationsTest, CopyingALayoutTakesItsPiecesAndAnnotationsButNotTheFloorPlan)
{
    PutON(straight, 2);
    TTrack& other = *tracks.AddTrack("Other", 2);
    for (const TTrackSection* k : {r1, r1, straight500})
        other.Layout.AddSectionToTrack(1, sys->Id, 3, false, false, false, false, false, k->Id);
    other.Annotations.Add("Arial", "Pit", 10, false, false, false, 0, 0, 100, 100);
    other.FloorPlan.AddPolygon(kFloorPlanU);
    Open();
    EXPECT_EQ(CopyableLayouts(tracks, systems, 2), std::vector<int32_t>{3});
    EXPECT_FALSE(session->CopyLayoutFrom(2));
    ASSERT_TRUE(session->CopyLayoutFrom(3));
    EXPECT_EQ(Chain(), (Texts{"C1/30", "C1/30", "S500"}));
    EXPECT_EQ(oval->Annotations.Count(), 1);
    EXPECT_FALSE(oval->FloorPlan.HasPolygons());
    EXPECT_EQ(session->CurrentSection(), 3);
    EXPECT_EQ(LastLabel(), GMA().GetMessage("Main", "CopyingTrack"));
}

TEST_F(LayoutOperationsTest, OnlyLayoutsOfExactlyTheUsedSystemsCanBeCopied)
{
    TTrackSystem& h = *systems.AddSystem({"H", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    TTrackSection* hs = Kind(SectionKind::Straight, 0, 1, 200, "HS", &h);
    TTrack& other = *tracks.AddTrack("Other", 2);
    other.Layout.AddSectionToTrack(1, h.Id, 3, false, false, false, false, false, hs->Id);
    EXPECT_TRUE(CopyableLayouts(tracks, systems, 2).empty());
    h.MarkUsed();
    EXPECT_TRUE(CopyableLayouts(tracks, systems, 2).empty());  // G is marked too
    sys->UsedByLayout = 0;
    EXPECT_EQ(CopyableLayouts(tracks, systems, 2), std::vector<int32_t>{3});
}

TEST_F(LayoutOperationsTest, ThePartListTextCountsTheEditedLayout)
{
    PutON(straight, 3);
    Open();
    const Texts text = session->PartListText(false);
    ASSERT_GE(text.size(), 7u);
    EXPECT_EQ(text[0], GMA().GetMessage("ListView", "PartListForTrack") + " Oval");
    EXPECT_EQ(text[6].substr(0, 4), "S200");
    EXPECT_EQ(text[6].substr(text[6].size() - 2), " 3");
}
