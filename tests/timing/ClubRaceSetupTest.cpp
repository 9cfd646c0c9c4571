/*
 * Tests the club-race set-up model without any widgets: duration parsing, which lanes count as in
 * use, how participant, lane and repeat changes rebuild the heat plan, the 80-participant limit,
 * when a single heat may start, and how equipment set per driver or per lane reaches each run.
 * Each test builds a TClubRaceSetup with a counting draw, so drivers land on the same lanes every
 * time, and reads results back through Plan's run accessors.
 */
#include "timing/ClubRaceSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv {
namespace ClubRaceSetupTest {

TClubRaceDraw Counting()
{
    // A shared counter, so every copy of the draw continues the same 0, 1, 2, ... sequence modulo
    // the range.
    auto next = std::make_shared<int32_t>(0);
    return [next](int32_t range) { return (*next)++ % range; };
}

TEST(ClubRaceSetup, DurationMustBeAWholeNumberFromOneTo15000)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Both bounds are accepted; just outside them, negative, fractional, empty, wordy and
    // too-large-for-int32 texts all give nullopt.
    for (const Case& c : {Case{"1", 1}, Case{"15000", 15000}, Case{"0", std::nullopt}, Case{"15001", std::nullopt},
                          Case{"-3", std::nullopt}, Case{"2.5", std::nullopt}, Case{"", std::nullopt},
                          Case{"ten", std::nullopt}, Case{"99999999999", std::nullopt}})
        EXPECT_EQ(ParseClubRaceDuration(c.text), c.value) << c.text;
}

TEST(ClubRaceSetup, LanesAboveTheTracksCountAreNotInUseEvenWhenChecked)
{
    TClubRaceSetup setup(Counting());
    // Lanes 5 to 8 start checked but lie above the track's count, so they are not in use.
    setup.SetTrackLaneCount(4);
    EXPECT_TRUE(setup.LaneCheckEnabled(1));
    EXPECT_TRUE(setup.LaneCheckEnabled(4));
    EXPECT_FALSE(setup.LaneCheckEnabled(5));
    EXPECT_TRUE(setup.LaneChecked(5));
    EXPECT_EQ(setup.LanesInUseCount(), 4);

    // Lanes 1 and 2 count when checked, whatever the track.
    setup.SetTrackLaneCount(1);
    EXPECT_FALSE(setup.LaneCheckEnabled(2));
    EXPECT_EQ(setup.LanesInUse(), (TLaneFlagSet{true, true, false, false, false, false, false, false}));
}

TEST(ClubRaceSetup, ParticipantsLanesAndLoweredRepeatsRebuildThePlan)
{
    TClubRaceSetup setup(Counting());
    setup.SetTrackLaneCount(4);
    // One participant builds no heats and cannot run; a second gives four heats on the four lanes.
    setup.SetParticipant(3, true);
    EXPECT_EQ(setup.Plan.HeatCount, 0);
    EXPECT_FALSE(setup.RunNextEnabled());
    setup.SetParticipant(7, true);
    EXPECT_EQ(setup.Plan.HeatCount, 4);
    EXPECT_EQ(setup.Participants(), (std::vector<uint8_t>{3, 7}));
    EXPECT_TRUE(setup.RunNextEnabled());

    // Two repeats of four heats give 8 runs, three give 12, and run 1 keeps its done mark.
    setup.SetRepeats(2);
    setup.Plan.SetDone(1, true);
    setup.SetRepeats(3);   // appended: the done run stays
    EXPECT_EQ(setup.Plan.RunCount, 12);
    EXPECT_TRUE(setup.Plan.Done(1));
    setup.SetRepeats(2);   // lowered: built afresh
    EXPECT_EQ(setup.Plan.RunCount, 8);
    EXPECT_FALSE(setup.Plan.Done(1));

    setup.Plan.SetDone(1, true);
    // Unchecking lane 4 rebuilds the plan: three heats on three lanes, with done marks cleared.
    setup.SetLaneChecked(4, false);
    EXPECT_EQ(setup.Plan.HeatCount, 3);
    EXPECT_FALSE(setup.Plan.Done(1));
}

TEST(ClubRaceSetup, MoreThan80ParticipantsDisableTheRunButtons)
{
    TClubRaceSetup setup(Counting());
    // 81 is over the limit: LastBuild reports it, the plan stays empty, and neither run button is
    // enabled.
    setup.SetAllParticipants(81, true);
    EXPECT_EQ(setup.LastBuild, TClubRaceBuild::TooManyParticipants);
    EXPECT_EQ(setup.Plan.HeatCount, 0);
    EXPECT_FALSE(setup.RunNextEnabled());
    EXPECT_FALSE(setup.RunHeatEnabled({1}));

    // The per-driver tables reach driver 250.
    setup.SetAllParticipants(250, false);
    setup.SetParticipant(250, true);
    setup.SetParticipant(249, true);
    setup.SetEquipment(250, {9, 9, 9, 9, 9, 9, 9});
    EXPECT_TRUE(setup.RunNextEnabled());
    EXPECT_EQ(setup.Equipment(250).Car, 9);
}

TEST(ClubRaceSetup, TheHeatButtonStartsOneSelectedRunNotDoneTheFirstRowToo)
{
    TClubRaceSetup setup(Counting());
    setup.SetAllParticipants(3, true);
    EXPECT_TRUE(setup.RunHeatEnabled({1}));
    EXPECT_TRUE(setup.RunHeatEnabled({3}));
    EXPECT_FALSE(setup.RunHeatEnabled({}));
    EXPECT_FALSE(setup.RunHeatEnabled({1, 2}));
    setup.Plan.SetDone(1, true);
    EXPECT_FALSE(setup.RunHeatEnabled({1}));
}

TEST(ClubRaceSetup, EquipmentReachesThePlanAsTheSwapChecksSay)
{
    TClubRaceSetup setup(Counting());
    setup.SetTrackLaneCount(4);
    setup.SetLaneChecked(3, false);
    setup.SetAllParticipants(3, true);
    // Lanes 1, 2 and 4 in use with three drivers: lane 4 is the plan's
    // position 4 although the heat count is 3.
    ASSERT_EQ(setup.Plan.HeatCount, 3);
    // Car (first slot) 10+d and controller (sixth slot) 20+d, so each expected value identifies
    // its driver.
    for (uint8_t d = 1; d <= 3; ++d)
        setup.SetEquipment(d, {static_cast<uint8_t>(10 + d), 2, 3, 4, 5, static_cast<uint8_t>(20 + d), 7});
    for (int run = 1; run <= 3; ++run) {
        const uint8_t d = setup.Plan.GetParticipantOfRun(run, 4);
        EXPECT_EQ(setup.Plan.GetCarOfRun(run, 4), 10 + d);
        EXPECT_EQ(setup.Plan.GetControllerOfRun(run, 4), 20 + d);
    }

    TClubRaceLaneEquipment lanes;
    lanes.Car = {31, 32, 33, 34};
    lanes.Controller = {41, 42, 43, 44};
    setup.SetLaneEquipment(lanes);
    // The car on lane 4 now comes from the lane table (34, its fourth entry), while the controller
    // still follows the driver.
    setup.SetSwap(false, true);
    EXPECT_EQ(setup.Plan.GetCarOfRun(1, 4), 34);
    EXPECT_EQ(setup.Plan.GetControllerOfRun(1, 4), 20 + setup.Plan.GetParticipantOfRun(1, 4));
    EXPECT_TRUE(setup.LaneSetupEnabled());

    // The lane set-up shows the blocks of lanes 1, 2 and 4 with their car rows.
    const auto rows = setup.LaneSetupRows();
    EXPECT_TRUE(rows[3].Block);
    EXPECT_TRUE(rows[3].Car);
    EXPECT_FALSE(rows[3].Controller);
    EXPECT_FALSE(rows[2].Block);
    EXPECT_TRUE(rows[1].Block);

    setup.SetSwap(true, true);
    EXPECT_FALSE(setup.LaneSetupEnabled());
}

TEST(ClubRaceSetup, OneKindChangedReachesThePlanAndTheDriverKindChangesNothing)
{
    TClubRaceSetup setup(Counting());
    setup.SetAllParticipants(2, true);
    // Only the tyre slot changes and the others keep their default 1; the Driver kind is ignored
    // and reads back as 0.
    setup.SetEquipmentOf(2, TMasterDataKind::Tyre, 6);
    setup.SetEquipmentOf(2, TMasterDataKind::Driver, 9);
    EXPECT_EQ(setup.Equipment(2), (TClubRaceEquipment{1, 1, 1, 1, 6, 1, 1}));
    EXPECT_EQ(setup.EquipmentOf(2, TMasterDataKind::Tyre), 6);
    EXPECT_EQ(setup.EquipmentOf(2, TMasterDataKind::Driver), 0);
    for (int run = 1; run <= setup.Plan.RunCount; ++run)
        for (int lane = 1; lane <= 8; ++lane)
            if (setup.Plan.GetParticipantOfRun(run, lane) == 2) {
                EXPECT_EQ(setup.Plan.GetTyreOfRun(run, lane), 6);
            }
}

} // namespace ClubRaceSetupTest
} // namespace kv
