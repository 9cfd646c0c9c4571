/*
 * Tests the club race. The first group covers the pure scoring helpers: the fraction of the lap in
 * progress, elapsed time across a clock wrap, the order of the standings, and the total and
 * caption texts. The second group runs whole races on ClubRig, where scripted heats feed laps lane
 * by lane and the scripted club forms record every call, dialog and row they are shown. Those
 * checks cover the standings views, the fraction dialogs, restart and cancel, and the timing event
 * stored at the end.
 */
#include "timing/ClubRaceRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "ClubRaceRig.h"
#include "core/MyMath.h"
#include "model/TimingEvents.h"
#include "timinghw/RCFunctions.h"

namespace kv::test {
namespace ClubRaceRunnerTest {

// A list of `count` equal laps; for example, Repeated(3, 6000) is three 6 s laps.
std::vector<int32_t> Repeated(int count, int32_t ms)
{
    return std::vector<int32_t>(static_cast<size_t>(count), ms);
}

// Rounds to two decimals so that computed fractions compare exactly with values such as 12.95.
double TwoDecimals(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// --- Pure parts -------------------------------------------------------------------

TEST(ClubRaceScoring, FractionOfTheLapInProgress)
{
    // laps is the lane's lap count and sinceLastPassMs the time from the last pass to the finish.
    // The 6000 and 7000 cases both expect 0.95, a cap just under a whole lap at the 6 s average,
    // and zero laps expect 0.
    struct Case {
        int32_t laps;
        int32_t sinceLastPassMs;
        double fraction;
    };
    // Average lap 6 s: 3 s gives half a lap, 7 s would be more than a lap.
    for (const Case& c : {Case{12, 3000, 0.5}, Case{12, 7000, 0.95}, Case{12, 6000, 0.95}, Case{0, 3000, 0.0}}) {
        TTimingLaneData lane;
        lane.LapCount = c.laps;
        lane.AverageLap = 6000;
        // Both stamps share one day, so the elapsed time is the plain difference of the stamps.
        lane.LapStartDay = lane.FinishDay = 46000;
        lane.LapStartStamp = 50000000;
        lane.FinishStamp = lane.LapStartStamp + static_cast<uint32_t>(c.sinceLastPassMs);
        // false selects stamps counted as ms of the day, as the random-input case below shows.
        EXPECT_DOUBLE_EQ(ClubRunFraction(lane, false), c.fraction) << c.sinceLastPassMs;
    }
}

TEST(ClubRaceScoring, BoxHeatAcrossMidnightGainsNoDay)
{
    // The last pass 3 s before the box clock wraps, the end at the wrap; the
    // calendar day changed in between.
    TTimingLaneData lane;
    lane.LapCount = 12;
    lane.AverageLap = 6000;
    lane.LapStartDay = 46000;
    // From this stamp, 14400 counts reach the wrap to 0. The expected 3000 ms shows that the box
    // clock's wrap, not the day number one higher, decides the elapsed time.
    lane.LapStartStamp = 0xFFFFFFFFu - 14399u;
    lane.FinishDay = 46001;
    lane.FinishStamp = 0;
    EXPECT_EQ(ClubLapElapsedMs(lane, true), 3000);
    // 3 s at the 6 s average is half a lap.
    EXPECT_DOUBLE_EQ(ClubRunFraction(lane, true), 0.5);

    // The random input's stamps are ms of the day: across midnight too.
    TTimingLaneData random;
    random.LapStartDay = 46000;
    random.LapStartStamp = 86399000;
    random.FinishDay = 46001;
    random.FinishStamp = 2000;
    // 86399000 ms is 1 s before midnight, and 2000 ms into the next day adds 2 s, which makes
    // 3000.
    EXPECT_EQ(ClubLapElapsedMs(random, false), 3000);
}

TEST(ClubRaceScoring, StandingsPutWhoHasNotDrivenLastInBothLimits)
{
    auto standing = [](const char* name, double total, int32_t runs) {
        // The average is total / runs, or 0 when there are no runs.
        return TClubStanding{0, name, total, runs, runs == 0 ? 0.0 : total / runs};
    };
    std::vector<TClubStanding> lapLimited{standing("C", 0, 0), standing("A", 62000, 1), standing("D", 0, 0),
                                          standing("B", 55000, 1)};
    // With false the totals are times, so B's 55000 ranks before A's 62000, and the two without a
    // run come last.
    SortClubStandings(lapLimited, false);
    std::string order;
    for (const auto& s : lapLimited)
        order += s.Name;
    // The exchanges leave the two without a run in this order.
    EXPECT_EQ(order, "BADC");

    std::vector<TClubStanding> timeLimited{standing("C", 0, 0), standing("A", 10.5, 1), standing("B", 12.25, 1)};
    // With true the totals are laps, so B's 12.25 beats A's 10.5, and C without a run is still
    // last.
    SortClubStandings(timeLimited, true);
    EXPECT_EQ(timeLimited[0].Name, "B");
    EXPECT_EQ(timeLimited[2].Name, "C");
}

TEST(ClubRaceScoring, TotalsAsTheStandingsShowThem)
{
    EnglishMessages english;
    // Laps are padded to a width of five, as " 1.00" shows, and wider numbers are not cut.
    EXPECT_EQ(ClubTotalText(12.5, true, "Laps"), "12.50 Laps");
    EXPECT_EQ(ClubTotalText(1.0, true, "Laps"), " 1.00 Laps");
    EXPECT_EQ(ClubTotalText(123456.789, true, "Laps"), "123456.79 Laps");
    // Times in ms become minutes, seconds and ms: 65123.4 is 1 min 5 s 123 ms, or 01:05:123.
    EXPECT_EQ(ClubTotalText(65123.4, false, "Laps"), "01:05:123");
    // Two runs of a lane that ran dry carry the mark twice.
    EXPECT_EQ(ClubTotalText(2.0 * kOutOfFuelTotal, false, "Laps"), MsToLongTimeText64(2LL * kOutOfFuelTotal));

    const TClubStanding s{1, "Driver 1", 25.0, 2, 12.5};
    EXPECT_EQ(ClubStandingLine(s, true), "Driver 1.....25.00 Laps..... 2 Races ..... Average: 12.50 Laps");
    const TClubStanding longName{1, "Abcdefghijklmnopqrst", 25.0, 2, 12.5};
    // Five dots follow the name whatever its length, as the 20-character name shows.
    EXPECT_EQ(ClubStandingLine(longName, true).substr(0, 27), "Abcdefghijklmnopqrst.....25");
    // The caption counts from one: false with 2 gives race 3 of 12, and true with 11 gives the
    // final 12 of 12.
    EXPECT_EQ(ClubStandingsCaption(false, 2, 12), "Standings 3 of 12 Races");
    EXPECT_EQ(ClubStandingsCaption(true, 11, 12), "Final standings 12 of 12 Races");
}

// --- Whole races -------------------------------------------------------------------

class ClubRaces : public testing::Test {
protected:
    // Held for each test so that the captions and lines compared below come out in English.
    EnglishMessages english;
};

TEST_F(ClubRaces, StartAtStartFinishShowsTheFractionsOfTheLapInProgress)
{
    ClubRig rig(2);
    // true starts each run at the start/finish, so a Fractions dialog follows every run and no
    // EndFractions appears, as the counts below check.
    rig.TimeRace(2, true);
    // Two minutes: lane 1's last pass 3 s before the end, lane 2's 7 s,
    // both at 6 s a lap after 12 laps.
    rig.AddHeat({{1, 45000, Repeated(12, 6000)}, {2, 41000, Repeated(12, 6000)}});
    rig.AddHeat({{1, 1000, Repeated(10, 6000)}, {2, 1000, Repeated(11, 6000)}});
    ASSERT_TRUE(rig.Run());

    // There is one Fractions showing per run, two runs in all.
    ASSERT_EQ(rig.clubUi.fractionsShown.size(), 2u);
    const TFractionRows& first = rig.clubUi.fractionsShown[0];
    EXPECT_TRUE(first[0].Shown);
    EXPECT_EQ(first[0].Driver, rig.Name(1));
    // Lane 1: 45000 + 12 x 6000 = 117000 ms, 3 s before the 120 s limit, which gives 12.5. Lane 2:
    // 41000 + 72000 = 113000 ms, 7 s before the limit, capped at 12.95.
    EXPECT_DOUBLE_EQ(TwoDecimals(first[0].Laps), 12.5);
    EXPECT_DOUBLE_EQ(TwoDecimals(first[1].Laps), 12.95);
    // The third row belongs to lane 3, which ClubRig leaves unchecked on a two-lane track, so it
    // is not shown.
    EXPECT_FALSE(first[2].Shown);

    // Run 2: driver 2 on lane 1 (10 laps), driver 1 on lane 2 (11 laps),
    // both ended mid-lap.
    const TTimingEvent& event = rig.LastEvent();
    ASSERT_EQ(event.CompetitorCount(), 2);
    EXPECT_EQ(event.Competitors(1).Material.Driver, 1);
    // Driver 1 has 12.5 after run 1 and adds 11 whole laps plus part of a lap in run 2, so the
    // result is above 23.5.
    EXPECT_GT(event.Competitors(1).Result, 23.5);
    EXPECT_LT(event.Competitors(2).Result, event.Competitors(1).Result);
    EXPECT_EQ(rig.clubUi.Count("EndFractions"), 0);
}

TEST_F(ClubRaces, ContinuingAddsTheLapTheFirstPassCompletes)
{
    ClubRig rig(2);
    // false means the first pass of the next run completes the lap in progress; one EndFractions
    // dialog at the end takes the place of a Fractions dialog per run.
    rig.TimeRace(1, false);
    rig.AddHeat({{1, 1000, Repeated(10, 5000)}, {2, 1000, Repeated(9, 5500)}});
    // Run 2 puts driver 1 on lane 2: 8 laps after 10.0 make 19.0.
    rig.AddHeat({{1, 1000, Repeated(7, 5000)}, {2, 1000, Repeated(8, 5000)}});
    // The scripted end dialog overwrites its rows with these values, and these are what gets
    // stored.
    rig.clubUi.endValues = {19.25, 17.5};
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.clubUi.Count("Fractions"), 0);
    ASSERT_EQ(rig.clubUi.endFractionsShown.size(), 1u);
    const TEndFractionRows& end = rig.clubUi.endFractionsShown[0];
    EXPECT_EQ(end.Drivers, (std::vector<std::string>{rig.Name(1), rig.Name(2)}));
    ASSERT_EQ(end.Values.size(), 2u);
    EXPECT_DOUBLE_EQ(end.Values[0], 19.0);
    // Driver 2 has 9 laps on lane 2 in run 1, then 7 laps on lane 1 in run 2, plus the lap its
    // first pass completes: 17.
    EXPECT_DOUBLE_EQ(end.Values[1], 9.0 + 7.0 + 1.0);

    // The grid's values are the ones stored.
    const TTimingEvent& event = rig.LastEvent();
    EXPECT_DOUBLE_EQ(event.Competitors(1).Result, 19.25);
    EXPECT_DOUBLE_EQ(event.Competitors(2).Result, 17.5);
}

TEST_F(ClubRaces, LapLimitedStandingsAfterHeatOneKeepWhoHasNotDrivenLast)
{
    ClubRig rig(4);
    rig.LapRace(3);
    rig.AddHeat({{1, 1000, Repeated(3, 6000)}, {2, 1000, Repeated(3, 5000)}});
    // Run 1 is driven and then the set-up is closed, so the race ends after one of its four runs.
    rig.clubUi.setupAnswers = {1, -1};
    EXPECT_FALSE(rig.Run());

    ASSERT_EQ(rig.clubUi.clubShown.size(), 1u);
    const TClubResultView& view = rig.clubUi.clubShown[0];
    EXPECT_EQ(view.Caption, "Standings 1 of 4 Races");
    EXPECT_TRUE(view.CancelEnabled);
    ASSERT_EQ(view.Lines.size(), 4u);
    // Driver 2 drove lane 2 in 1 s to the line and 3 x 5 s, driver 1
    // lane 1 in 1 s and 3 x 6 s.
    EXPECT_EQ(view.Lines[0].substr(0, rig.Name(2).size()), rig.Name(2));
    // Driver 2's 1000 + 3 x 5000 = 16000 ms shows as 00:16:000, ahead of driver 1's 1000 + 3 x
    // 6000 = 19000.
    EXPECT_NE(view.Lines[0].find("00:16:000"), std::string::npos) << view.Lines[0];
    EXPECT_NE(view.Lines[1].find("00:19:000"), std::string::npos) << view.Lines[1];
    EXPECT_EQ(view.Lines[1].substr(0, rig.Name(1).size()), rig.Name(1));
    // Drivers 3 and 4 have no run yet, so they come last with 0 races.
    EXPECT_NE(view.Lines[2].find("0 Races"), std::string::npos) << view.Lines[2];
    EXPECT_NE(view.Lines[3].find("0 Races"), std::string::npos);
    // Nothing is stored when the race ends before its last run.
    EXPECT_EQ(rig.StoredEvents(), 0);
}

TEST_F(ClubRaces, RestartRepeatsTheRunWithoutTheLaneSetUpOrItsFirstAttempt)
{
    ClubRig rig(2);
    rig.LapRace(2);
    rig.AddHeat({{1, 1000, Repeated(2, 9000)}, {2, 1000, Repeated(2, 9000)}});
    rig.AddHeat({{1, 1000, Repeated(2, 4000)}, {2, 1000, Repeated(2, 5000)}});
    rig.AddHeat({{1, 1000, Repeated(2, 6000)}, {2, 1000, Repeated(2, 7000)}});
    // Restart at the first standings, confirmed with Yes, discards the heat of 9 s laps. The
    // second heat is the repeated run 1 and the third is run 2.
    rig.clubUi.clubChoices = {TClubResultChoice::Restart};
    rig.ui.Answer(ModalResult::Yes);
    ASSERT_TRUE(rig.Run());

    EXPECT_EQ(rig.clubUi.Count("Heat"), 3);
    // The repeat reuses the lane set-up, so three heats go with only two lane set-ups.
    EXPECT_EQ(rig.clubUi.Count("LaneSetup1"), 2);
    EXPECT_EQ(rig.ui.Texts().front(), "Really repeat last run ?");
    // Each time includes the 1 s to the line. Driver 1: 9 s in the
    // repeated run 1 and 15 s on lane 2 in run 2; driver 2: 11 s and 13 s.
    const TTimingEvent& event = rig.LastEvent();
    EXPECT_EQ(event.Competitors(1).Material.Driver, 1);
    EXPECT_DOUBLE_EQ(event.Competitors(1).Result, 9000.0 + 15000.0);
    EXPECT_EQ(event.Competitors(2).Material.Driver, 2);
    EXPECT_DOUBLE_EQ(event.Competitors(2).Result, 11000.0 + 13000.0);
}

TEST_F(ClubRaces, TheLastRunShowsFinalStandingsWithCancelDisabled)
{
    ClubRig rig(2);
    rig.LapRace(1);
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    ASSERT_TRUE(rig.Run());

    ASSERT_EQ(rig.clubUi.clubShown.size(), 2u);
    EXPECT_EQ(rig.clubUi.clubShown[0].Caption, "Standings 1 of 2 Races");
    EXPECT_TRUE(rig.clubUi.clubShown[0].CancelEnabled);
    EXPECT_EQ(rig.clubUi.clubShown[1].Caption, "Final standings 2 of 2 Races");
    EXPECT_FALSE(rig.clubUi.clubShown[1].CancelEnabled);
    // The set-up is shown once with init and the pages are hidden once. Each run then has its lane
    // set-up, heat, standings and row restore, and RefillHeats and the set-up come before every
    // run except the first.
    EXPECT_EQ(rig.clubUi.calls,
              (std::vector<std::string>{"ClubSetupInit", "HidePages", "LaneSetup1", "Heat", "ClubResult",
                                        "RestoreRows", "RefillHeats", "ClubSetup", "LaneSetup1", "Heat",
                                        "ClubResult", "RestoreRows"}));
    // After the race the main window is enabled again, and the chosen track and layout names are
    // kept in the settings.
    EXPECT_TRUE(rig.clubUi.mainEnabled);
    EXPECT_EQ(rig.settings.LastUsedTrack, "Home");
    EXPECT_EQ(rig.settings.ClubRaceLayoutName, "Club layout");
}

TEST_F(ClubRaces, StoredCompetitorsAreRankedByTotalWithTheirOwnEquipment)
{
    ClubRig rig(3, 4);
    rig.LapRace(1);
    rig.setup.SetSwap(true, false);   // controllers stay with the lanes
    // Every run has lanes 1 to 4 taking 4, 5, 6 and 7 s, so each driver's total is 4 x 1 s to the
    // line plus 22 s, which is 26000 ms.
    for (int run = 1; run <= 4; ++run)
        rig.AddHeat({{1, 1000, {4000}}, {2, 1000, {5000}}, {3, 1000, {6000}}, {4, 1000, {7000}}});
    ASSERT_TRUE(rig.Run());

    const TTimingEvent& event = rig.LastEvent();
    ASSERT_EQ(event.CompetitorCount(), 3);
    double previous = 0.0;
    for (int k = 1; k <= 3; ++k) {
        const TTimingEventCompetitor& c = event.Competitors(k);
        EXPECT_TRUE(c.Active);
        // Results must never fall, so the competitors come in ascending order of total; in a lap
        // race the smaller time is first.
        EXPECT_GE(c.Result, previous);
        previous = c.Result;
        EXPECT_EQ(c.Material.Car, c.Material.Driver);
        EXPECT_EQ(c.Material.Tyre, 1);
        EXPECT_EQ(c.Material.Controller, 0);
        EXPECT_EQ(c.Material.Voltage, 0);
        EXPECT_EQ(c.TotalTime, 0);
    }
    // Three drivers on four lanes: each drove every lane once, 1 s to the
    // line and one lap each time.
    for (int k = 1; k <= 3; ++k)
        EXPECT_DOUBLE_EQ(event.Competitors(k).Result, 4 * 1000.0 + 4000 + 5000 + 6000 + 7000);
}

TEST_F(ClubRaces, CancelledHeatLaneSetUpEndsTheRaceOnYesAndRunsTheHeatOnNo)
{
    {
        ClubRig rig(2);
        rig.LapRace(1);
        // The heat's lane set-up is cancelled and Yes confirms the end, so no heat runs and
        // nothing is stored, yet the rows are still restored once.
        rig.clubUi.clubLaneAnswers = {false};
        rig.ui.Answer(ModalResult::Yes);
        EXPECT_FALSE(rig.Run());
        EXPECT_EQ(rig.ui.Texts(), (std::vector<std::string>{"Really end club race ?"}));
        EXPECT_EQ(rig.clubUi.Count("Heat"), 0);
        EXPECT_EQ(rig.clubUi.Count("RestoreRows"), 1);
        EXPECT_TRUE(rig.clubUi.mainEnabled);
        EXPECT_EQ(rig.StoredEvents(), 0);
    }
    {
        ClubRig rig(2);
        rig.LapRace(1);
        rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
        rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
        rig.clubUi.clubLaneAnswers = {false};
        // No keeps the race going: the heat runs despite the cancelled lane set-up, and both runs
        // are driven.
        rig.ui.Answer(ModalResult::No);
        EXPECT_TRUE(rig.Run());
        EXPECT_EQ(rig.clubUi.Count("Heat"), 2);
    }
}

TEST_F(ClubRaces, TheParticipantsAreThoseChosenInTheFirstSetUp)
{
    // No participants at construction; onInit picks drivers 1 and 2 at the first set-up showing
    // and redraws the plan, which the two stored competitors confirm.
    ClubRig rig(0);
    rig.LapRace(1);
    rig.clubUi.onInit = [&rig](TClubRaceSetup& setup) {
        setup.SetParticipant(1, true);
        setup.SetParticipant(2, true);
        rig.Redraw();
    };
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    ASSERT_TRUE(rig.Run());
    ASSERT_EQ(rig.LastEvent().CompetitorCount(), 2);
    // Each driver drove both lanes once: 2 x 1 s to the line, plus 5 s and 6 s.
    EXPECT_DOUBLE_EQ(rig.LastEvent().Competitors(1).Result, 2 * 1000.0 + 5000 + 6000);
}

TEST_F(ClubRaces, AbortFromTheStandingsOrCloseOfTheSetUpStoresNothing)
{
    ClubRig rig(2);
    rig.LapRace(1);
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    // Cancel on the standings, confirmed with Yes, ends the race before run 1 is marked done.
    rig.clubUi.clubChoices = {TClubResultChoice::Cancel};
    rig.ui.Answer(ModalResult::Yes);
    EXPECT_FALSE(rig.Run());
    EXPECT_EQ(rig.StoredEvents(), 0);
    EXPECT_TRUE(rig.clubUi.mainEnabled);
    // The run is not marked done: the race ended before.
    EXPECT_EQ(rig.setup.Plan.CountRunsDone(), 0);

    ClubRig closed(2);
    closed.LapRace(1);
    closed.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    // Closing the set-up after run 1 also stores nothing, yet here run 1 counts as done.
    closed.clubUi.setupAnswers = {1, -1};
    EXPECT_FALSE(closed.Run());
    EXPECT_EQ(closed.StoredEvents(), 0);
    EXPECT_EQ(closed.setup.Plan.CountRunsDone(), 1);
}

TEST_F(ClubRaces, TheHeatLanesCarryThePlansDriversAndEquipment)
{
    // Lanes 1, 2 and 4 of a 4-lane track with three drivers: lane 4 gets
    // its driver's own equipment.
    ClubRig rig(3, 4);
    // With lane 3 unchecked and the plan redrawn, the three drivers take lanes 1, 2 and 4.
    rig.setup.SetLaneChecked(3, false);
    rig.Redraw();
    rig.LapRace(1);
    rig.clubUi.setupAnswers = {1, -1};
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}, {4, 1000, {7000}}});
    EXPECT_FALSE(rig.Run());

    ASSERT_EQ(rig.clubUi.heatLanes.size(), 1u);
    const TLaneSetupValues& lanes = rig.clubUi.heatLanes[0];
    // The lane values are indexed from 0: index 3 is lane 4 and index 2 is lane 3.
    EXPECT_TRUE(lanes[3].Valid);
    EXPECT_EQ(lanes[3].Material, (TMaterialSet{3, 3, 1, 1, 3, 1, 2, 1}));
    EXPECT_FALSE(lanes[2].Valid);
    // The unused lane keeps a material of all ones.
    EXPECT_EQ(lanes[2].Material, (TMaterialSet{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(rig.session.Lanes(4).Active);
    EXPECT_FALSE(rig.session.Lanes(3).Active);
    EXPECT_EQ(rig.session.Lanes(4).Material.Driver, 3);
    EXPECT_EQ(rig.session.Lanes(4).Material.Controller, 2);
}

} // namespace ClubRaceRunnerTest
} // namespace kv::test
