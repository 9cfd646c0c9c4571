// Optimising the room a layout needs, balancing its lane lengths, copying
// another layout and the part-list text, on small layouts in the editor.
#include "planner/LayoutOperations.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <utility>

#include "EditorFixture.h"
#include "planner/LaneLengths.h"
#include "planner/LayoutEditSession.h"

namespace LayoutOperationsTest {

using namespace kv;
using namespace kv::test;

using Texts = std::vector<std::string>;

// The balance written plainly: one recalculation for every pair. The quick
// search must choose exactly what this chooses.
TBalanceResult BalanceEveryPair(TTrackLayout& layout, const TTrackSystems& catalogue)
{
    struct Candidate {
        int Index;
        uint8_t ChangeoverId, ChangeoverSystem, SectionId, SystemId;
    };
    TTrackLayoutSectionList& chain = layout.Track1();
    if (chain.GetCount() < kMinBalancePieces)
        return TBalanceResult::NotEnoughSections;
    TTrackLayout backup;
    backup.CopyFrom(layout);
    std::optional<std::pair<Candidate, Candidate>> chosen;
    const auto set = [&](const Candidate& c, bool changeover) {
        TTrackLayoutSection& s = *chain.GetSection(c.Index);
        s.SectionId = changeover ? c.ChangeoverId : c.SectionId;
        s.SystemId = changeover ? c.ChangeoverSystem : c.SystemId;
    };
    float best = LaneLengthSpread(layout, catalogue);
    const float shown = DrawnLaneLengthSpread(layout, catalogue);
    std::vector<Candidate> candidates;
    for (int i = 1; i <= chain.GetCount(); ++i) {
        TTrackLayoutSection& p = *chain.GetSection(i);
        const TTrackSection* kind = catalogue.GetSection(p.SystemId, p.SectionId);
        if (!kind)
            continue;
        uint8_t systemId = 0;
        if (kind->Kind == SectionKind::Straight) {
            const TTrackSection* co =
                catalogue.FindChangeoverByDimensions(kind->Width, kind->LaneSpacing, kind->Length, systemId);
            if (co && candidates.size() < 500)
                candidates.push_back({i, co->Id, systemId, p.SectionId, p.SystemId});
        } else if (kind->Kind == SectionKind::StraightChangeover) {
            if (const TTrackSection* s =
                    catalogue.FindStraightByDimensions(kind->Width, kind->LaneSpacing, kind->Length, systemId)) {
                p.SectionId = s->Id;
                p.SystemId = systemId;
            }
        }
    }
    const bool enough = candidates.size() >= 2;
    for (size_t i = 0; enough && i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            set(candidates[i], true);
            set(candidates[j], true);
            const float spread = LaneLengthSpread(layout, catalogue);
            if (spread < best) {
                best = spread;
                chosen = std::make_pair(candidates[i], candidates[j]);
            }
            set(candidates[i], false);
            set(candidates[j], false);
        }
    if (!enough || !chosen) {
        layout.CopyFrom(backup);
        return enough ? TBalanceResult::NoBetterPair : TBalanceResult::NotEnoughStraights;
    }
    // What was measured: the old changeovers as straights, and the pair.
    for (const Candidate& c : {chosen->first, chosen->second}) {
        set(c, true);
        chain.GetSection(c.Index)->AddPower = LaneCode::None;
    }
    layout.RecalcLayout(catalogue);
    if (!(DrawnLaneLengthSpread(layout, catalogue) < shown)) {
        layout.CopyFrom(backup);
        return TBalanceResult::NoBetterPair;
    }
    return TBalanceResult::Balanced;
}

// Kind, system and feed of every piece of chain 1.
std::vector<std::array<int, 3>> Pieces(const TTrackLayout& layout)
{
    std::vector<std::array<int, 3>> v;
    for (int i = 1; i <= layout.Track1().GetCount(); ++i) {
        const TTrackLayoutSection& s = *layout.Track1().GetSection(i);
        v.push_back({s.SectionId, s.SystemId, s.AddPower});
    }
    return v;
}

// A balance makes the spread a drawing measures strictly smaller, or
// leaves every piece as it was: taken before it, checked after it.
struct NeverWider {
    NeverWider(TTrackLayout& l, const TTrackSystems& c) : layout(l), catalogue(c), pieces(Pieces(l))
    {
        spread = DrawnLaneLengthSpread(layout, catalogue);
        for (int i = 1; i <= layout.Track1().GetCount(); ++i)
            if (const TTrackSection* k = layout.Track1().GetSection(i)->GetTrackSection(catalogue))
                hadChangeovers = hadChangeovers || k->Kind == SectionKind::StraightChangeover;
    }
    void After(TBalanceResult result) const
    {
        if (result == TBalanceResult::Balanced)
            EXPECT_LT(DrawnLaneLengthSpread(layout, catalogue), spread);
        else
            EXPECT_EQ(Pieces(layout), pieces);
    }
    TTrackLayout& layout;
    const TTrackSystems& catalogue;
    std::vector<std::array<int, 3>> pieces;
    float spread = 0;
    bool hadChangeovers = false;
};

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

// The quick search against every pair recalculated: the same result and
// the same two pieces, on layouts full of equal spreads (ovals where many
// pairs balance alike), with changeovers already placed, curved
// changeovers, both directions, four lanes and sums too long to be exact.
TEST_F(LayoutOperationsTest, TheQuickBalanceChoosesWhatEveryPairRecalculatedChooses)
{
    TTrackSection* hugeStraight = Kind(SectionKind::Straight, 0, 1, 9000000, "S9000000");
    Kind(SectionKind::StraightChangeover, 0, 1, 9000000, "X9000000");
    Kind(SectionKind::StraightChangeover, 0, 1, 500, "X500");
    TTrackSection* r1Changeover = curvedChangeover;
    struct Case {
        const char* name;
        std::vector<std::pair<const TTrackSection*, bool>> pieces;   // kind, left
        uint8_t lanes;
    };
    const auto ring = [&](int straights, int curves, bool left) {
        std::vector<std::pair<const TTrackSection*, bool>> v;
        for (int half = 0; half < 2; ++half) {
            for (int i = 0; i < straights; ++i)
                v.push_back({straight, false});
            for (int i = 0; i < curves; ++i)
                v.push_back({r1, left});
        }
        return v;
    };
    std::vector<Case> cases{
        {"long oval", ring(1, 6, false), 2},
        {"oval with many straights: ties everywhere", ring(6, 6, false), 2},
        {"left-hand oval", ring(3, 6, true), 2},
        {"already balanced", {}, 2},
        {"four lanes", ring(3, 6, false), 4},
        {"sums too long to be exact", {}, 2},
    };
    // A figure eight with a changeover already in place.
    cases[3].pieces = {{changeover200, false}, {straight, false}, {straight500, false}};
    for (int i = 0; i < 6; ++i)
        cases[3].pieces.push_back({r1, false});
    cases[3].pieces.push_back({changeover200, false});
    for (int i = 0; i < 6; ++i)
        cases[3].pieces.push_back({r1, true});
    cases[3].pieces.push_back({straight, false});
    cases[5].pieces = ring(2, 6, false);
    cases[5].pieces.push_back({hugeStraight, false});
    cases[5].pieces.push_back({hugeStraight, false});

    int balancedOverChangeovers = 0;
    // Random layouts: pieces drawn from straights, curves both ways and
    // lane crossings, so that the spreads of many pairs come out equal.
    std::mt19937 rng(45);
    const std::vector<const TTrackSection*> pool{straight, straight, straight500, r1, r1, r2, r1Changeover,
                                                 changeover200, terminal};
    for (int n = 0; n < 60; ++n) {
        Case c{"random", {}, static_cast<uint8_t>(n % 7 == 6 ? 4 : 2)};
        const int count = 8 + static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i)
            c.pieces.push_back({pool[rng() % pool.size()], rng() % 2 == 0});
        cases.push_back(c);
    }

    int balanced = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(n));
        TTrackLayout quick;
        quick.Lanes = c.lanes;
        for (const auto& [kind, left] : c.pieces)
            quick.AddSectionToTrack(1, kind->SystemId, 3, left, false, false, false, false, kind->Id);
        quick.Track1().GetSection(1)->AddPower = LaneCode::Both;
        quick.RecalcLayout(systems);
        TTrackLayout reference;
        reference.CopyFrom(quick);
        const TBalanceResult expected = BalanceEveryPair(reference, systems);
        const NeverWider check(quick, systems);
        EXPECT_EQ(BalanceLaneLengths(quick, systems), expected);
        EXPECT_EQ(Pieces(quick), Pieces(reference));
        check.After(expected);
        balanced += expected == TBalanceResult::Balanced ? 1 : 0;
        balancedOverChangeovers += expected == TBalanceResult::Balanced && check.hadChangeovers ? 1 : 0;
    }
    // The table must exercise the choice itself, not only the refusals,
    // also where changeovers were placed before.
    EXPECT_GT(balanced, 20);
    EXPECT_GT(balancedOverChangeovers, 5);
}

// Four, six and eight lanes with the further chains laid beside chain 1:
// only chain 1 is tried, the other lanes keep their lengths and may decide
// the spread. Changeovers in every chain cross their lanes; those of chain
// 1 are taken back to straights first, those of the further chains stay.
TEST_F(LayoutOperationsTest, TheQuickBalanceOfManyLanesChoosesWhatEveryPairRecalculatedChooses)
{
    TTrackSystem* wide = systems.AddSystem({"Wide", 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
    const TTrackSection* wideStraight = Kind(SectionKind::Straight, 0, 1, 200, "WS", wide);
    const TTrackSection* wideChangeover = Kind(SectionKind::StraightChangeover, 0, 1, 200, "WX", wide);
    // Classes 1 to 5: a curve of class 3 finds its neighbours two classes
    // inwards and outwards, whichever way it turns; eight lanes need curves
    // of class 1 that all turn away from the further chains.
    std::array<const TTrackSection*, 6> curve{};
    for (uint8_t r = 1; r <= 5; ++r)
        curve[r] = Kind(SectionKind::Curve, r, 6, 0, "WC" + std::to_string(r), wide);
    wide->MarkUsed();

    std::mt19937 rng(8);
    int balanced = 0;
    int refused = 0;
    int balancedOverChangeovers = 0;
    for (int n = 0; n < 48; ++n) {
        const auto lanes = static_cast<uint8_t>(4 + 2 * (n % 3));
        const TTrackSection* bend = lanes == 8 ? curve[1] : curve[3];
        const bool oneWay = lanes == 8;
        const bool way = rng() % 2 == 0;
        const std::vector<const TTrackSection*> pool{wideStraight, wideStraight, wideStraight, bend, bend,
                                                     wideChangeover};
        const int count = 8 + static_cast<int>(rng() % 30);
        TTrackLayout quick;
        quick.Lanes = lanes;
        for (int i = 0; i < count; ++i) {
            const TTrackSection* kind = pool[rng() % pool.size()];
            // Mostly one way round, so that the lanes differ.
            const bool left = oneWay ? way : kind == bend && rng() % 4 == 0;
            quick.AddSectionToTrack(1, kind->SystemId, 3, left, false, false, false, false, kind->Id);
        }
        bool side = (n / 3) % 2 == 1;
        if (!quick.CanConvertLanes(systems, side, lanes))
            side = !side;
        SCOPED_TRACE("layout #" + std::to_string(n) + ", " + std::to_string(lanes) + " lanes, side " +
                     std::to_string(side));
        ASSERT_TRUE(quick.ConvertLanes(systems, side));
        ASSERT_EQ(quick.TrackCount(), lanes / 2);
        quick.RecalcLayout(systems);
        TTrackLayout reference;
        reference.CopyFrom(quick);
        const TBalanceResult expected = BalanceEveryPair(reference, systems);
        const NeverWider check(quick, systems);
        EXPECT_EQ(BalanceLaneLengths(quick, systems), expected);
        EXPECT_EQ(Pieces(quick), Pieces(reference));
        EXPECT_EQ(DrawnLaneLengthSpread(quick, systems), DrawnLaneLengthSpread(reference, systems));
        check.After(expected);
        balanced += expected == TBalanceResult::Balanced ? 1 : 0;
        refused += expected == TBalanceResult::NoBetterPair ? 1 : 0;
        balancedOverChangeovers += expected == TBalanceResult::Balanced && check.hadChangeovers ? 1 : 0;
    }
    // Both outcomes must come up: pairs that help, also beside changeovers
    // placed before, and outer lanes that no pair of chain 1 can bring closer.
    EXPECT_GT(balanced, 10);
    EXPECT_GT(balancedOverChangeovers, 3);
    EXPECT_GT(refused, 0);
}

} // namespace LayoutOperationsTest
