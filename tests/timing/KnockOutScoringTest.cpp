#include <gtest/gtest.h>

#include <vector>

#include "timing/KnockOutScoring.h"

namespace kv {
namespace KnockOutScoringTest {

TLaneFlagSet Active(const std::vector<int>& lanes)
{
    TLaneFlagSet a{};
    for (int n : lanes)
        a[static_cast<size_t>(n - 1)] = true;
    return a;
}

TEST(KnockOutScoring, ActiveLanesScoreByTheirRankAmongActiveLanesOthersScoreTheLastPlace)
{
    TKOScoring s;
    s.Points = {0, 1, 2, 3, 4, 5, 6, 7};
    // Lane 2 is inactive yet stands first; lanes 3, 1 and 4 rank 1, 2, 3.
    const TKOLanePoints heat = KOHeatPoints({2, 3, 1, 4, 0, 0, 0, 0}, Active({1, 3, 4}), s);
    EXPECT_EQ(heat, (TKOLanePoints{1, 2, 0, 2, 2, 2, 2, 2}));
}

TEST(KnockOutScoring, TheEndBonusGoesToPlacesOneAndTwoOfAHeatEndedByTheEndLaps)
{
    TKOScoring s;
    s.Points = {0, 1, 2, 3, 4, 5, 6, 7};
    s.EndPoints = -1;
    const std::array<uint8_t, 8> standings{2, 1, 0, 0, 0, 0, 0, 0};
    const TKOLanePoints heat = KOHeatPoints(standings, Active({1, 2}), s);
    TKOLanePoints byLaps{};
    KOAddHeat(byLaps, heat, standings, true, s);
    EXPECT_EQ(byLaps[0], 0);    // 1 - 1
    EXPECT_EQ(byLaps[1], -1);   // 0 - 1
    TKOLanePoints plain{};
    KOAddHeat(plain, heat, standings, false, s);
    EXPECT_EQ(plain[0], 1);
    EXPECT_EQ(plain[1], 0);
}

struct DecisionCase {
    const char* name;
    TKOLanePoints totals;
    std::vector<int> active;
    int heatsRun;
    std::array<int32_t, 8> points;
    int32_t endPoints;
    bool decided;
    int leader;
};

class KnockOutDecision : public testing::TestWithParam<DecisionCase> {};

TEST_P(KnockOutDecision, Decides)
{
    const DecisionCase& c = GetParam();
    TKOScoring s;
    s.Points = c.points;
    s.EndPoints = c.endPoints;
    const TKODecision d = DecideKORace(c.totals, Active(c.active), c.heatsRun, s);
    EXPECT_EQ(d.Decided, c.decided);
    EXPECT_EQ(d.Leader, c.leader);
}

constexpr std::array<int32_t, 8> kDefaultPoints{0, 1, 2, 3, 4, 5, 6, 7};
constexpr std::array<int32_t, 8> kEqualPoints{3, 3, 3, 3, 3, 3, 3, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, KnockOutDecision,
    testing::Values(
        // Two lanes, points 0 and 1, E = -1: after heat 1 by the end laps
        // (-1 and 0) the other lane's best -1 is below the leader's worst 0.
        DecisionCase{"AfterOneOfTwoHeatsStillOpen", {-1, 0}, {1, 2}, 1, kDefaultPoints, -1, false, 1},
        DecisionCase{"AfterTwoHeatsDecided", {-2, 0}, {1, 2}, 2, kDefaultPoints, -1, true, 1},
        // A tie after A heats brings one more heat; after it the lower lane wins.
        DecisionCase{"TieAfterAHeatsIsOpen", {1, 1}, {1, 2}, 2, kDefaultPoints, -1, false, 1},
        DecisionCase{"TieAfterOneMoreHeatGoesToTheLowerLane", {1, 1}, {1, 2}, 3, kDefaultPoints, -1, true, 1},
        // Equal points for every place and lane 1 unused: only an active lane leads or wins.
        DecisionCase{"InactiveLaneNeverWins", {9, 9, 9, 0, 0, 0, 0, 0}, {2, 3}, 3, kEqualPoints, 0, true, 2},
        DecisionCase{"InactiveLaneNeverTies", {6, 6, 9, 9, 9, 9, 9, 9}, {1, 3}, 2, kEqualPoints, 0, true, 1},
        DecisionCase{"NoActiveLaneNoLeader", {}, {}, 1, kDefaultPoints, -1, false, 0},
        // Three lanes: lane 2 far ahead after two heats, but lane 3 can still win the last heat.
        DecisionCase{"ThreeLanesOpenWhileReachable", {2, 0, 2}, {1, 2, 3}, 2, kDefaultPoints, -1, false, 2},
        DecisionCase{"ThreeLanesDecidedWhenOutOfReach", {4, 0, 4}, {1, 2, 3}, 2, kDefaultPoints, 0, true, 2}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

} // namespace KnockOutScoringTest
} // namespace kv
