#include "model/TrackLayout.h"

#include "LayoutFixture.h"
#include "core/Errors.h"

namespace TrackLayoutTest {

using namespace kv;

class TrackLayoutTest : public test::LayoutTest {
protected:
    // Ids of track 1 in order.
    std::vector<int> Ids(int track = 1)
    {
        std::vector<int> v;
        for (int i = 1; i <= layout.GetTrack(track).GetCount(); ++i)
            v.push_back(S(i, track).SectionId);
        return v;
    }

    // The reference oval, numbered as the tests below use it:
    //   1 power terminal 200, 2-3 straights 200, 4-9 six 30-degree curves
    //   turning left, 10-12 straights 200, 13-18 six curves.
    // Curves carry a border on their outer (right) side.
    void BuildOval()
    {
        Add(terminal)->PowerTerminal = LaneCode::Both;
        AddN(straight, 2);
        for (int i = 0; i < 6; ++i)
            Add(r1, true, true);
        AddN(straight, 3);
        for (int i = 0; i < 6; ++i)
            Add(r1, true, true);
        for (int i = 1; i <= 18; ++i)
            S(i).FenceRight = true;
    }
};

TEST_F(TrackLayoutTest, NewLayoutDefaults)
{
    TTrackLayout l;
    EXPECT_EQ(l.Lanes, 2);
    EXPECT_TRUE(l.Side);
    EXPECT_FLOAT_EQ(l.StartAngle, 270.0f);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(l.GetTrack(k).IsEmpty());
    EXPECT_EQ(l.RecalcLayout(systems, 6), 0);
    EXPECT_EQ(l.GetScale(systems, 43), 43);
}

// Lane lengths by hand: a straight's mean lane length is its length, 200. A
// 30-degree curve of diameter 600 in a system of width 100 has lanes
// round((300 - 50 + 25) pi / 6) = 144 and round((300 - 50 - 25) pi / 6) = 118,
// mean 131. The oval: 6 x 200 + 12 x 131 = 2772.
TEST_F(TrackLayoutTest, LengthOfTheReferenceOval)
{
    BuildOval();
    EXPECT_EQ(r1->LaneLength1, 144);
    EXPECT_EQ(r1->LaneLength2, 118);
    EXPECT_EQ(layout.GetLength(systems), 2772);
    // It closes: two 600 straights and two half circles.
    layout.RecalcLayout(systems, 6);
    EXPECT_NEAR(Last().EndX, 0, 1.0);
    EXPECT_NEAR(Last().EndY, 0, 1.0);
}

// Power feeds by hand. Centre lengths: straights and the terminal 200, a
// curve round(250 pi / 6) = 131. Walking on from the terminal (section 1,
// 200): 2 -> 400, 3 -> 600, 4..9 -> 1386, 10 -> 1586, 11 -> 1786,
// 12 -> 1986, 13..18 -> 2772 = the lap. Two feeds on straights aim at
// round(2772 / 3) = 924 (nearest: section 3 at 600) and 1848 (section 11 at 1786).
TEST_F(TrackLayoutTest, PowerFeedsSpreadOverTheLap)
{
    BuildOval();
    ASSERT_TRUE(layout.DistributePowerFeeds(systems, 1, 2, sys->Id, straight->Id));
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(S(i).AddPower, (i == 3 || i == 11) ? LaneCode::Lane1 : LaneCode::None) << i;
    EXPECT_TRUE(ui.messages.empty());

    // Six feeds need six straights; there are five: refused, nothing changed.
    EXPECT_FALSE(layout.DistributePowerFeeds(systems, 2, 6, sys->Id, straight->Id));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    for (int i = 1; i <= 18; ++i)
        EXPECT_FALSE(S(i).HasAddPower(2));
    // No terminal for the lane: false without a message.
    S(1).PowerTerminal = LaneCode::Lane1;
    EXPECT_FALSE(layout.DistributePowerFeeds(systems, 2, 1, sys->Id, straight->Id));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(TrackLayoutTest, PowerTerminals)
{
    Add(straight);
    Add(terminal);
    Add(terminal);
    S(1).PowerTerminal = LaneCode::Both;  // not a terminal piece: left alone
    EXPECT_EQ(layout.FindPowerTerminal(systems, 1), 0);
    EXPECT_FALSE(layout.HasPowerTerminals(systems, LaneChoice::Lane1));
    layout.EnsurePowerTerminals(systems);
    EXPECT_EQ(S(2).PowerTerminal, LaneCode::Both);
    EXPECT_TRUE(layout.HasPowerTerminals(systems, LaneChoice::Both));
    S(3).PowerTerminal = LaneCode::Lane2;
    S(3).AddPower = LaneCode::Both;
    layout.SetDefaultPowerTerminal(systems, LaneChoice::Lane2, true);
    EXPECT_EQ(S(2).PowerTerminal, LaneCode::Both);
    EXPECT_EQ(S(3).PowerTerminal, LaneCode::None);
    EXPECT_EQ(S(3).AddPower, LaneCode::Lane1);
    EXPECT_EQ(S(1).PowerTerminal, LaneCode::Both);
    EXPECT_EQ(TTrackLayout::RemovePowerLane(2, 1), 1);
    EXPECT_EQ(TTrackLayout::RemovePowerLane(1, 2), 3);
}

// Curb ends by hand: the curb-end length is 20 + 60 = 80. The straights next
// to a bordered curve get a curb end on that (right) side, and their fence
// there goes: section 3 (before curves 4-9) and 12 (before 13-18) at their
// end, 10 (after 9) and 1 (after 18: the lap is closed) at their start.
TEST_F(TrackLayoutTest, CurbEndsOfTheReferenceOval)
{
    BuildOval();
    layout.AutoCurbEnds(systems);
    for (int i = 1; i <= 18; ++i) {
        const TTrackLayoutSection& s = S(i);
        EXPECT_EQ(s.CurbEndRightAtEnd, i == 3 || i == 12) << i;
        EXPECT_EQ(s.CurbEndRightAtStart, i == 1 || i == 10) << i;
        EXPECT_FALSE(s.CurbEndLeftAtEnd || s.CurbEndLeftAtStart) << i;
        EXPECT_EQ(s.FenceRight, !(i == 1 || i == 3 || i == 10 || i == 12)) << i;
    }
    layout.ClearCurbEnds();
    EXPECT_FALSE(S(3).CurbEndRightAtEnd || S(1).CurbEndRightAtStart);
}

TEST_F(TrackLayoutTest, ShortPiecesGetOneCurbEndOrNone)
{
    const TTrackSection* s100 = Kind(1, 0, 1, 100, "S100");
    const TTrackSection* s60 = Kind(1, 0, 1, 60, "S60");
    Add(r1, true, true);
    Add(s100);  // 100 / 2 < 80: a start curb end only
    Add(r1, true, true);
    Add(s60);  // shorter than a curb end
    Add(r1, true, true);
    layout.AutoCurbEnds(systems);
    EXPECT_TRUE(S(2).CurbEndRightAtStart);
    EXPECT_FALSE(S(2).CurbEndRightAtEnd);
    EXPECT_FALSE(S(4).CurbEndRightAtStart || S(4).CurbEndRightAtEnd);
    EXPECT_FALSE(S(1).CurbEndRightAtStart || S(3).CurbEndRightAtEnd);  // curves are left alone
}

TEST_F(TrackLayoutTest, ReverseDirection)
{
    Add(straight);
    Add(r1, true, false, true);
    Add(chicane);
    layout.ReverseDirection(systems);
    EXPECT_FLOAT_EQ(layout.StartAngle, 90.0f);
    EXPECT_EQ(Ids(), (std::vector<int>{chicane->Id, r1->Id, straight->Id}));
    EXPECT_FALSE(S(2).Direction);
    EXPECT_TRUE(S(2).CurbRight);
    EXPECT_FALSE(layout.Side);
    layout.ReverseDirection(systems);
    EXPECT_FLOAT_EQ(layout.StartAngle, 270.0f);
    EXPECT_EQ(Ids(), (std::vector<int>{straight->Id, r1->Id, chicane->Id}));
    EXPECT_TRUE(S(2).Direction && S(2).CurbLeft);
}

TEST_F(TrackLayoutTest, AddSectionAtStartKeepsItsOwnSides)
{
    Add(straight);
    Add(chicane);
    TTrackLayoutSection* s = layout.AddSectionAtStart(systems, sys->Id, 2, true, true, false, false, true, r1->Id);
    EXPECT_EQ(s, &S(1));
    EXPECT_EQ(Ids(), (std::vector<int>{r1->Id, straight->Id, chicane->Id}));
    EXPECT_TRUE(s->Direction && s->FenceRight && !s->FenceLeft && s->CurbLeft && !s->CurbRight);
    EXPECT_FLOAT_EQ(layout.StartAngle, 270.0f);
}

TEST_F(TrackLayoutTest, SetStartSectionTakesItsPointAndAngle)
{
    layout.StartAngle = 90;
    AddN(straight, 2);
    Add(r1, true);
    Add(chicane);
    Add(shunt);
    layout.RecalcLayout(systems, 6);
    layout.SetStartSection(2);
    EXPECT_EQ(layout.StartX, 400);
    EXPECT_EQ(layout.StartY, 0);
    EXPECT_FLOAT_EQ(layout.StartAngle, 90);
    EXPECT_EQ(Ids(), (std::vector<int>{r1->Id, chicane->Id, shunt->Id, straight->Id, straight->Id}));
    layout.SetStartSection(9);  // out of range: nothing
    EXPECT_EQ(layout.StartX, 400);
}

TEST_F(TrackLayoutTest, InsertAndDeleteGroups)
{
    Add(straight);
    Add(r1, true);
    Add(chicane);
    TTrackLayoutSection* s = layout.InsertSectionAfter(1);
    EXPECT_EQ(s, &S(2));
    EXPECT_EQ(s->SectionId, 1);
    EXPECT_FALSE(s->Direction);
    EXPECT_EQ(Ids(), (std::vector<int>{straight->Id, 1, r1->Id, chicane->Id}));
    EXPECT_TRUE(S(3).Direction);
    S(2).GroupAfter = 1;
    S(3).GroupBefore = 1;
    layout.DeleteSectionGroup(3);
    EXPECT_EQ(Ids(), (std::vector<int>{straight->Id, chicane->Id}));
    EXPECT_THROW(layout.DeleteSectionGroup(3), ERangeError);
}

TEST_F(TrackLayoutTest, DeleteSectionKindTakesWholeGroups)
{
    Add(straight);
    Add(chicane);
    Add(r1);
    Add(chicane);
    S(2).GroupAfter = 1;  // a group of chicane and curve
    S(3).GroupBefore = 1;
    layout.DeleteSectionKind(sys->Id, r1->Id);
    EXPECT_EQ(Ids(), (std::vector<int>{straight->Id, chicane->Id}));
    EXPECT_TRUE(layout.UsesSection(sys->Id, chicane->Id));
    EXPECT_FALSE(layout.UsesSection(sys->Id, r1->Id));
    EXPECT_TRUE(layout.UsesSystem(sys->Id));
    EXPECT_FALSE(layout.UsesSystem(9));
}

TEST_F(TrackLayoutTest, TransitionPartnersPairInOrder)
{
    const TTrackSection* t = OwnDimensions("narrowing", 100, 80, 50, 50);
    Add(straight);
    Add(t);  // 2: first
    Add(straight);
    Add(t);  // 4: second
    Add(t);  // 5: third
    Add(t);  // 6: fourth
    EXPECT_FALSE(layout.IsTransitionSection(systems, 1));
    EXPECT_FALSE(layout.IsTransitionSection(systems, 7));
    EXPECT_EQ(layout.FindTransitionPartner(systems, 2), 4);
    EXPECT_EQ(layout.FindTransitionPartner(systems, 4), 2);
    EXPECT_EQ(layout.FindTransitionPartner(systems, 5), 6);
    EXPECT_EQ(layout.FindTransitionPartner(systems, 6), 5);
}

TEST_F(TrackLayoutTest, ConcaveStretchesAndRuns)
{
    Add(straight);   // 1
    Add(concave);    // 2 opens
    Add(straight);   // 3
    Add(concave);    // 4 closes
    Add(r1);         // 5
    Add(r1);         // 6
    Add(straight);   // 7
    EXPECT_TRUE(layout.HasConcaveSection(systems));
    EXPECT_FALSE(layout.IsInConcave(systems, 1));
    EXPECT_TRUE(layout.IsInConcave(systems, 3));
    EXPECT_TRUE(layout.IsConcaveStart(systems, 2));
    EXPECT_TRUE(layout.IsConcaveEnd(systems, 4));
    EXPECT_EQ(layout.FindConcaveStart(systems, 3), 2);
    EXPECT_EQ(layout.FindConcaveEnd(systems, 3), 4);
    EXPECT_EQ(layout.FindConcaveEnd(systems, 4), 4);
    EXPECT_EQ(layout.FindCurveRunStart(systems, 6), 5);
    EXPECT_EQ(layout.FindCurveRunEnd(systems, 5), 6);
    EXPECT_EQ(layout.FindRunBoundary(systems, 6), 4);
    EXPECT_EQ(layout.FindRunBoundary(systems, 2), 4);
    int first = 0, last = 0;
    layout.GetSameSectionRun(5, first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 6);
}

TEST_F(TrackLayoutTest, LaneOrderSwapsAtChangeovers)
{
    layout.Lanes = 4;
    Add(straight);
    Add(changeover);
    Add(straight);
    EXPECT_TRUE(layout.IsLaneOrderSwapped(systems, 1, 2));
    EXPECT_FALSE(layout.IsLaneOrderSwapped(systems, 1, 3));
    EXPECT_EQ(layout.GetExtraLanesSide1(), 2);
    EXPECT_EQ(layout.GetExtraLanesSide0(), 0);
}

TEST_F(TrackLayoutTest, ScaleFallsBackToTheSetting)
{
    EXPECT_EQ(layout.GetScale(systems, 32), 32);  // empty track 1
    Add(straight);
    EXPECT_EQ(layout.GetScale(systems, 32), 24);
    sys->Scale = 0;
    EXPECT_EQ(layout.GetScale(systems, 32), 32);
    layout.Track1().GetSection(1)->SystemId = 99;
    EXPECT_EQ(layout.GetScale(systems, 40), 40);
}

TEST_F(TrackLayoutTest, ChangeStrandNeverLosesTrack1)
{
    AddN(straight, 2);
    EXPECT_FALSE(layout.ChangeStrand());  // two lanes
    layout.Lanes = 4;
    EXPECT_FALSE(layout.ChangeStrand());  // track 2 not built
    EXPECT_EQ(layout.Track1().GetCount(), 2);
    ASSERT_TRUE(layout.ConvertLanes(systems, true));
    layout.RecalcLayout(systems, 6);
    S(1, 2).PowerTerminal = LaneCode::Lane2;
    ASSERT_TRUE(layout.ChangeStrand());
    EXPECT_EQ(layout.StartX, 0);
    EXPECT_EQ(layout.StartY, -100);
    EXPECT_FALSE(layout.Side);
    EXPECT_EQ(layout.Track1().GetCount(), 2);
    EXPECT_EQ(S(1).PowerTerminal, LaneCode::Lane2);
}

TEST_F(TrackLayoutTest, ReplaceSystemByIdOrByMatch)
{
    TTrackSystem* other = systems.AddSystem({"H", 100, 50, 20, 600, 30.0f, 0, 1, 0, 32});
    const TTrackSection* pad = Kind(1, 0, 1, 999, "pad", other);
    const TTrackSection* s200 = Kind(1, 0, 1, 200, "S200", other);
    Add(straight);
    Add(chicane);
    EXPECT_TRUE(layout.ReplaceSystem(systems, 5, other->Id, false));  // nothing of system 5
    // By match: the straight finds its twin, the chicane has none.
    EXPECT_FALSE(layout.ReplaceSystem(systems, sys->Id, other->Id, false));
    EXPECT_EQ(S(1).SystemId, other->Id);
    EXPECT_EQ(S(1).SectionId, s200->Id);
    EXPECT_EQ(S(2).SystemId, sys->Id);
    (void)pad;
    std::vector<TTrackSystem*> used = layout.GetUsedSystems(systems);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0], other);
    layout.MarkUsedSystems(systems);
    EXPECT_EQ(sys->UsedByLayout, 1);
}

TEST_F(TrackLayoutTest, CopyAndCompare)
{
    Add(straight);
    Add(r1, true);
    layout.Lanes = 4;
    layout.StartX = 7;
    layout.SpaceWidth = 99;
    TTrackLayout copy;
    copy.CopyFrom(layout);
    EXPECT_TRUE(copy.SameAs(layout, systems));
    EXPECT_EQ(copy.StartX, 7);
    EXPECT_EQ(copy.SpaceWidth, 0);
    copy.Side = false;
    EXPECT_FALSE(copy.SameAs(layout, systems));
    copy.Lanes = 2;
    layout.Lanes = 2;
    EXPECT_TRUE(copy.SameAs(layout, systems));
}

TEST_F(TrackLayoutTest, RemapOldSectionIds)
{
    sys->OldNumber = 2;
    sys->OldSectionMap[5] = straight->Id;
    sys->OldSectionMap[7] = 200;  // names no kind of the system
    const struct {
        uint8_t system;
        uint8_t number;
    } pieces[] = {{2, 5}, {3, 5} /* no system 3 */, {0, 5} /* no old number 0 */, {2, 6} /* made nothing */,
                  {2, 7}, {2, 48} /* beyond the old numbers */, {2, 5}};
    for (const auto& p : pieces)
        layout.AddSectionToTrack(1, p.system, 0, false, false, false, false, false, p.number);
    // Dropped, never left naming whatever kind holds that id.
    EXPECT_EQ(layout.RemapOldSectionIds(systems), 5);
    ASSERT_EQ(layout.Track1().GetCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(S(i).SystemId, sys->Id);
        EXPECT_EQ(S(i).SectionId, straight->Id);
    }
}

} // namespace TrackLayoutTest
