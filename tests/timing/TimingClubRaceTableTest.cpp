/*
 * Tests TTimingClubRaceTable. It builds a plan of heats from a participant list, a set of used
 * lanes, a repeat count and an injected draw function, then serves each run's participants and
 * equipment. Its run list can be reordered, selected and marked done. The helpers keep the draws
 * predictable: Scripted replays a fixed list and InOrder counts up. HeatText writes participants
 * 1, 2, 3 as letters A, B, C so a heat reads as one string. The tests check lane counts, rotation,
 * limits, moves, repeats, equipment lookups and the row and description texts.
 */
#include "timing/TimingClubRaceTable.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace kv {
namespace TimingClubRaceTableTest {

// Draws from a fixed list; the last value repeats once the list is used up.
TClubRaceDraw Scripted(std::vector<int32_t> values)
{
    // The queue sits behind a shared_ptr, so every copy of the returned callable draws from the
    // same list and keeps its place.
    auto left = std::make_shared<std::deque<int32_t>>(values.begin(), values.end());
    return [left](int32_t) {
        const int32_t v = left->front();
        if (left->size() > 1)
            left->pop_front();
        return v;
    };
}

// Participants drawn in list order: draw i gives i - 1.
TClubRaceDraw InOrder()
{
    auto next = std::make_shared<int32_t>(0);
    // The counter is shared by all copies of the callable. With a range of 4 it yields 0, 1, 2, 3,
    // 0, ...
    return [next](int32_t range) { return (*next)++ % range; };
}

// Lanes are given from 1 but stored from 0: UsedLanes({1, 3, 5}) sets indices 0, 2 and 4.
TLaneFlagSet UsedLanes(std::initializer_list<int> used)
{
    TLaneFlagSet flags{};
    for (int lane : used)
        flags[static_cast<size_t>(lane - 1)] = true;
    return flags;
}

std::string HeatText(const TTimingClubRaceTable& plan, int heat, int positions)
{
    std::string text;
    for (int p = 1; p <= positions; ++p) {
        const uint8_t d = plan.GetParticipantOfHeat(heat, p);
        // An empty position (0) shows as '-'. Participant 1 is 'A', 2 is 'B', and so on.
        text += d == 0 ? '-' : static_cast<char>('A' + d - 1);
    }
    return text;
}

std::vector<int> Order(const TTimingClubRaceTable& plan)
{
    std::vector<int> order;
    // Reads RunOrder for places 1 to RunCount, which gives the run list as it currently stands.
    for (int k = 1; k <= plan.RunCount; ++k)
        order.push_back(plan.RunOrder(k));
    return order;
}

TEST(ClubRaceTable, FourParticipantsRotateAsTheExampleShows)
{
    TTimingClubRaceTable plan;
    ASSERT_EQ(plan.BuildClubRaceTable({1, 2, 3, 4}, UsedLanes({1, 2, 3, 4}), 1, InOrder()), TClubRaceBuild::Built);
    EXPECT_EQ(plan.HeatCount, 4);
    EXPECT_EQ(HeatText(plan, 1, 4), "ABCD");
    // Each heat applies the same reordering to the one before. Target positions 1 to 4 take from
    // 3, 1, 4, 2. Applied to CADB this gives D, C, B, A, and applied to DCBA it gives B, D, A, C.
    EXPECT_EQ(HeatText(plan, 2, 4), "CADB");
    EXPECT_EQ(HeatText(plan, 3, 4), "DCBA");
    EXPECT_EQ(HeatText(plan, 4, 4), "BDAC");
}

// The source position of every target position from one heat to the next.
TEST(ClubRaceTable, RotationTakesOddFromTwoOnAndEvenFromTwoBack)
{
    struct Case {
        int heats;
        std::string heat2;
    };
    // Heat 1 is A, B, C, ... in order; heat 2 shows where each came from.
    for (const Case& c : {Case{2, "BA"}, Case{3, "CAB"}, Case{5, "CAEBD"}, Case{6, "CAEBFD"}}) {
        std::vector<uint8_t> participants;
        for (int i = 1; i <= c.heats; ++i)
            participants.push_back(static_cast<uint8_t>(i));
        TTimingClubRaceTable exact;
        TLaneFlagSet lanes{};
        for (int l = 1; l <= c.heats && l <= 8; ++l)
            lanes[static_cast<size_t>(l - 1)] = true;
        exact.BuildClubRaceTable(participants, lanes, 1, InOrder());
        EXPECT_EQ(HeatText(exact, 2, c.heats), c.heat2) << c.heats << " heats";
    }
}

TEST(ClubRaceTable, EveryParticipantDrivesEveryLaneOnce)
{
    struct Case {
        int participants;
        TLaneFlagSet lanes;
        int heats;
        int lanesDriven;  // per participant
    };
    // The heat count is the greater of participants and used lanes, and each participant drives
    // each used lane exactly once. Three participants on four lanes get four heats. Ten
    // participants on eight lanes get ten heats but drive eight each. Five participants on lanes
    // 1, 3 and 5 drive three each.
    const Case cases[] = {
        {2, UsedLanes({1, 2}), 2, 2},
        {3, UsedLanes({1, 2, 3, 4}), 4, 4},
        {10, UsedLanes({1, 2, 3, 4, 5, 6, 7, 8}), 10, 8},
        {5, UsedLanes({1, 3, 5}), 5, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> participants;
        for (int i = 1; i <= c.participants; ++i)
            participants.push_back(static_cast<uint8_t>(10 + i));
        TTimingClubRaceTable plan;
        // A fixed seed keeps the result repeatable while still testing a draw that is not in
        // order.
        ASSERT_EQ(plan.BuildClubRaceTable(participants, c.lanes, 1, SeededClubRaceDraw(7)), TClubRaceBuild::Built);
        EXPECT_EQ(plan.HeatCount, c.heats);
        for (uint8_t d : participants) {
            std::set<int> lanesOfDriver;
            int seats = 0;
            for (int run = 1; run <= plan.RunCount; ++run)
                for (int lane = 1; lane <= 8; ++lane)
                    if (plan.LaneUsed(lane) && plan.GetParticipantOfRun(run, lane) == d) {
                        lanesOfDriver.insert(lane);
                        ++seats;
                    }
            EXPECT_EQ(seats, c.lanesDriven) << c.participants << " participants, driver " << int(d);
            // The seats equal the distinct lanes, so nobody drives a lane twice.
            EXPECT_EQ(static_cast<int>(lanesOfDriver.size()), c.lanesDriven);
        }
    }
}

TEST(ClubRaceTable, HeatsAreTheGreaterOfParticipantsAndUsedLanes)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2, 3, 4, 5, 6}), 2, InOrder());
    // Three participants on six lanes give six heats, and two repeats double that to twelve runs.
    EXPECT_EQ(plan.HeatCount, 6);
    EXPECT_EQ(plan.RunCount, 12);
    plan.BuildClubRaceTable({1, 2, 3, 4, 5, 6, 7}, UsedLanes({1, 2}), 1, InOrder());
    // Seven participants on two lanes give seven heats.
    EXPECT_EQ(plan.HeatCount, 7);
    EXPECT_EQ(plan.RunCount, 7);
}

TEST(ClubRaceTable, LaneGapsShiftRightAndDropPositionEight)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2, 4}), 1, InOrder());
    // Lane 3 is unused, so position 3's participant drives lane 4.
    EXPECT_EQ(plan.GetParticipantOfRun(1, 1), 1);
    EXPECT_EQ(plan.GetParticipantOfRun(1, 2), 2);
    EXPECT_EQ(plan.GetParticipantOfRun(1, 4), 3);

    // Eight drivers, lane 3 unused: whoever stood at position 8 sits out.
    TTimingClubRaceTable full;
    full.BuildClubRaceTable({1, 2, 3, 4, 5, 6, 7, 8}, UsedLanes({1, 2, 4, 5, 6, 7, 8}), 1, InOrder());
    // Entries from position 3 on move one place right, so C to G sit on positions 4 to 8. Position
    // 3 still reads C, and H drops out.
    EXPECT_EQ(HeatText(full, 1, 8), "ABCCDEFG");
}

TEST(ClubRaceTable, HeatOneDrawsAgainUntilTheParticipantIsNew)
{
    TTimingClubRaceTable plan;
    // Each draw indexes the participant list. 2 gives C, the next 2, 2 are refused, 0 gives A, 0
    // is refused, 3 gives D, 2 is refused and 1 gives B: CADB.
    plan.BuildClubRaceTable({1, 2, 3, 4}, UsedLanes({1, 2, 3, 4}), 1, Scripted({2, 2, 2, 0, 0, 3, 2, 1}));
    EXPECT_EQ(HeatText(plan, 1, 4), "CADB");
}

TEST(ClubRaceTable, DuplicateParticipantsAreRefusedAndThePlanStays)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2}, UsedLanes({1, 2}), 1, InOrder());
    // The duplicate 2 is refused, and the earlier plan of 2 heats, 2 runs and 1 repeat stays
    // untouched.
    EXPECT_EQ(plan.BuildClubRaceTable({1, 2, 2}, UsedLanes({1, 2, 3}), 3, InOrder()),
              TClubRaceBuild::DuplicateParticipant);
    EXPECT_EQ(plan.HeatCount, 2);
    EXPECT_EQ(plan.RunCount, 2);
    EXPECT_EQ(plan.RepeatCount, 1);
}

TEST(ClubRaceTable, TooManyParticipantsMakeNoPlanAndSaySo)
{
    std::vector<uint8_t> participants;
    for (int i = 1; i <= 81; ++i)
        participants.push_back(static_cast<uint8_t>(i));
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2}, UsedLanes({1, 2}), 1, InOrder());
    // Unlike a duplicate, too many participants clear the plan. The description then returns the
    // "too many" text and no rows are produced.
    EXPECT_EQ(plan.BuildClubRaceTable(participants, UsedLanes({1, 2, 3, 4}), 1, InOrder()),
              TClubRaceBuild::TooManyParticipants);
    EXPECT_EQ(plan.HeatCount, 0);
    EXPECT_EQ(plan.RunCount, 0);
    EXPECT_EQ(plan.DescriptionText("Heats", "too many"), "too many");
    EXPECT_TRUE(plan.RunListRows([](uint8_t) { return "x"; }, "---", "Yes", "No").empty());

    participants.pop_back();
    EXPECT_EQ(plan.BuildClubRaceTable(participants, UsedLanes({1, 2, 3, 4}), 1, SeededClubRaceDraw(1)),
              TClubRaceBuild::Built);
    // Eighty participants are still accepted. The description is the count, a space, then the
    // caption.
    EXPECT_EQ(plan.HeatCount, 80);
    EXPECT_EQ(plan.DescriptionText("Heats", "too many"), "80 Heats");
}

TEST(ClubRaceTable, FewerThanTwoParticipantsMakeNoPlan)
{
    TTimingClubRaceTable plan;
    // A single participant gives TooFewParticipants and an empty plan with an empty description.
    EXPECT_EQ(plan.BuildClubRaceTable({5}, UsedLanes({1, 2}), 1, InOrder()), TClubRaceBuild::TooFewParticipants);
    EXPECT_EQ(plan.HeatCount, 0);
    EXPECT_EQ(plan.DescriptionText("Heats", "too many"), "");
    EXPECT_TRUE(plan.RunListRows([](uint8_t) { return "x"; }, "---", "Yes", "No").empty());
}

TEST(ClubRaceTable, MovingRunsThreeAndFiveToTheTop)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3, 4, 5, 6}, UsedLanes({1, 2, 3, 4}), 1, InOrder());
    plan.SetSelected(3, true);
    plan.SetSelected(5, true);
    plan.MoveSelectedToTop();
    // The selected runs keep their relative order at the top.
    EXPECT_EQ(Order(plan), (std::vector<int>{3, 5, 1, 2, 4, 6}));
    // Selection belongs to places in the list, so after the move places 1 and 2 are selected and
    // place 3 is not.
    EXPECT_TRUE(plan.Selected(1));
    EXPECT_TRUE(plan.Selected(2));
    EXPECT_FALSE(plan.Selected(3));

    plan.MoveSelectedToBottom();
    // Bottom moves them to places 5 and 6. Up one step moves each selected run past the unselected
    // 6. Down one step puts 6 back in front of them.
    EXPECT_EQ(Order(plan), (std::vector<int>{1, 2, 4, 6, 3, 5}));
    plan.MoveSelectedUpStep();
    EXPECT_EQ(Order(plan), (std::vector<int>{1, 2, 4, 3, 5, 6}));
    plan.MoveSelectedDownStep();
    EXPECT_EQ(Order(plan), (std::vector<int>{1, 2, 4, 6, 3, 5}));
}

TEST(ClubRaceTable, DoneFlagsTravelWithTheirRuns)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2, 3}), 1, InOrder());
    plan.SetDone(3, true);
    plan.SetSelected(3, true);
    plan.MoveSelectedToTop();
    // The done flag set at place 3 moved with its run to place 1, so the first run not done is at
    // place 2.
    EXPECT_TRUE(plan.Done(1));
    EXPECT_EQ(plan.FirstRunNotDone(), 2);
    EXPECT_EQ(plan.CountRunsDone(), 1);
    EXPECT_EQ(plan.CountRunsNotDone(), 2);
}

TEST(ClubRaceTable, RaisedRepeatsAppendInHeatOrderAndKeepDoneFlags)
{
    TTimingClubRaceTable plan;
    // Three heats with two repeats make six runs. The run at place 6 moves to place 1, and places
    // 1 and 4 are marked done.
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2, 3}), 2, InOrder());
    plan.SetSelected(6, true);
    plan.MoveSelectedToTop();
    plan.SetSelected(1, false);
    plan.SetDone(1, true);
    plan.SetDone(4, true);
    const std::vector<int> before = Order(plan);

    plan.AppendRepeats(3);
    EXPECT_EQ(plan.RepeatCount, 3);
    EXPECT_EQ(plan.RunCount, 9);
    const std::vector<int> after = Order(plan);
    // Raising the repeats to three keeps the first six entries as they were and appends the new
    // round as 1, 2, 3 in heat order.
    EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 6), before);
    EXPECT_EQ(std::vector<int>(after.begin() + 6, after.end()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(plan.Done(1));
    EXPECT_TRUE(plan.Done(4));
    EXPECT_EQ(plan.CountRunsDone(), 2);

    plan.AppendRepeats(2);
    // Asking for fewer repeats removes no runs.
    EXPECT_EQ(plan.RunCount, 9);
}

TEST(ClubRaceTable, DriverEquipmentReachesTheLaneBehindAGap)
{
    // Lanes 1, 2 and 4 with three drivers: lane 4 is position 4 while the
    // heat count is 3.
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2, 4}), 1, InOrder());
    ASSERT_EQ(plan.HeatCount, 3);
    // Each driver has seven equipment values. The first is the car and the last the gear: driver 3
    // gives car 21 and gear 27.
    const TClubRaceEquipment of[] = {{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}, {21, 22, 23, 24, 25, 26, 27}};
    for (uint8_t d = 1; d <= 3; ++d)
        plan.SetDriverEquipment(d, of[d - 1]);
    for (int run = 1; run <= plan.RunCount; ++run)
        for (int lane : {1, 2, 4}) {
            const uint8_t d = plan.GetParticipantOfRun(run, lane);
            ASSERT_NE(d, 0);
            // Equipment follows the participant sitting on the lane, including lane 4 behind the
            // gap.
            EXPECT_EQ(plan.GetEquipmentOfRun(run, lane), of[d - 1]) << "run " << run << " lane " << lane;
        }
    EXPECT_EQ(plan.GetParticipantOfRun(1, 4), 3);
    EXPECT_EQ(plan.GetCarOfRun(1, 4), 21);
    EXPECT_EQ(plan.GetGearOfRun(1, 4), 27);
}

TEST(ClubRaceTable, LaneEquipmentReplacesTheKindsThatStayWithTheLane)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2}, UsedLanes({1, 2}), 1, InOrder());
    plan.SetDriverEquipment(1, {1, 2, 3, 4, 5, 6, 7});
    plan.SetDriverEquipment(2, {1, 2, 3, 4, 5, 6, 7});
    TClubRaceLaneEquipment lanes;
    lanes.ControllersStayWithLane = true;
    lanes.Car = {40, 41};
    lanes.Controller = {50, 51};
    plan.SetLaneEquipment(lanes);
    // With controllers kept by the lane, lane 2's controller 51 replaces the sixth value, and the
    // rest still come from the driver.
    EXPECT_EQ(plan.GetEquipmentOfRun(2, 2), (TClubRaceEquipment{1, 2, 3, 4, 5, 51, 7}));

    lanes.CarsStayWithLane = true;
    lanes.ControllersStayWithLane = false;
    lanes.Magnet = {60, 61};
    plan.SetLaneEquipment(lanes);
    // Voltage stays with the driver, the controller as it was last set.
    EXPECT_EQ(plan.GetEquipmentOfRun(1, 1), (TClubRaceEquipment{40, 60, 0, 4, 0, 50, 0}));
    EXPECT_TRUE(plan.CarsStayWithLane);
    EXPECT_FALSE(plan.ControllersStayWithLane);
}

TEST(ClubRaceTable, DriverRunsAndSelection)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2, 3}, UsedLanes({1, 2}), 1, InOrder());
    // Heats: A B C / C A B / B C A on positions 1..3, lanes 1 and 2 used.
    plan.SelectRunsOfDriver(3);
    EXPECT_FALSE(plan.Selected(1));
    EXPECT_TRUE(plan.Selected(2));
    EXPECT_TRUE(plan.Selected(3));
    plan.SetDone(1, true);
    plan.SetDone(2, true);
    // In runs 1 and 2, driver A drives lane 1 and then lane 2, so 2. B drives once in run 1 and C
    // once in run 2.
    EXPECT_EQ(plan.CountDoneRunsOfDriver(1), 2);
    EXPECT_EQ(plan.CountDoneRunsOfDriver(3), 1);
    EXPECT_EQ(plan.CountDoneRunsOfDriver(2), 1);
}

TEST(ClubRaceTable, RunListRowsNameTheLanesInUse)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2}, UsedLanes({1, 2, 4}), 1, InOrder());
    plan.SetDone(2, true);
    // Two participants on lanes 1, 2 and 4 give three heats. Each row holds the run's place, one
    // cell per used lane ("---" when nobody sits there), then the done text.
    const auto rows = plan.RunListRows([](uint8_t d) { return "D" + std::to_string(d); }, "---", "Yes", "No");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "D1", "D2", "---", "No"}));
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[1].back(), "Yes");
    EXPECT_EQ(plan.DescriptionText("Heats", "too many"), "3 Heats");
}

TEST(ClubRaceTable, RunsOutsideThePlanAreRangeErrors)
{
    TTimingClubRaceTable plan;
    plan.BuildClubRaceTable({1, 2}, UsedLanes({1, 2}), 1, InOrder());
    // Run 3 is past the two runs, lane 9 is past the eight lanes, and place 0 comes before the
    // first place; each of these throws ERangeError.
    EXPECT_THROW(plan.GetParticipantOfRun(3, 1), ERangeError);
    EXPECT_THROW(plan.GetParticipantOfRun(1, 9), ERangeError);
    EXPECT_THROW(plan.SwapRuns(0, 1), ERangeError);
}

} // namespace TimingClubRaceTableTest
} // namespace kv
