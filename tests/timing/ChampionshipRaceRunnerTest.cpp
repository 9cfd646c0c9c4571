/*
 * Tests running one championship race through TChampionshipRaceRunner. ChampionshipRace scripts
 * the race port's set-ups and heats on a RaceRig. ChampionshipClubRace sends club races to
 * RunClubRaceOn with the scripted club forms. Each test checks the result of RunChampionshipRace,
 * the preselected track, and the places and points stored in the cup.
 */
#include <gtest/gtest.h>

#include "ClubRaceRig.h"
#include "results/Championships.h"
#include "timing/ChampionshipRaceRunner.h"

namespace kv::test {
namespace ChampionshipRaceRunnerTest {

class ChampionshipRace : public testing::Test {
protected:
    ChampionshipRace()
    {
        rig.settings.UseStandardTrack = true;
        cup.Name = "Cup";
    }
    TRaceRunResult Run(uint8_t kind)
    {
        // Each Run adds a new race and runs that last one, so Places reads the race just added.
        cup.AddRace("Race", 1, rig.Track().Name, kind);
        return RunChampionshipRace(cup, cup.RaceCount(), rig.tracks, &runner, 739000,
                                   [this](int d) { return rig.master.Drivers().Items(d).Name; });
    }
    std::vector<std::string> Places() const
    {
        std::vector<std::string> names;
        // Stops at kChampionshipPlaces or at the first empty driver name, so a race without
        // results gives an empty list.
        for (int p = 1; p <= kChampionshipPlaces && !cup.Races(cup.RaceCount()).DriverAt(p).empty(); ++p)
            names.push_back(cup.Races(cup.RaceCount()).DriverAt(p));
        return names;
    }

    RaceRig rig;
    TChampionship cup;
    // Only a context source is given here; the club fixture below passes a second function for
    // club races.
    TChampionshipRaceRunner runner{[this] { return std::optional<TRaceRunnerContext>(rig.Context()); }};
};

TEST_F(ChampionshipRace, AKnockOutRaceRunsWithItsTrackPreselectedAndItsWinsAreTaken)
{
    TKORaceSetupValues ko;
    ko.Limited = true;
    ko.RaceCount = 1;
    ko.EndLaps = 3;
    // One knock-out set-up limited to one race with 3 end laps, plus two scripted heats; the
    // expected places put Driver 2 ahead of Driver 1.
    rig.raceUi.koSetups = {ko};
    rig.raceUi.heats = {TwoLaneHeat(2, 1), TwoLaneHeat(2, 1)};
    EXPECT_EQ(Run(kRaceKindElimination), TRaceRunResult::Taken);
    // The track of the cup's race is preselected with tag 1.
    EXPECT_EQ(rig.raceUi.preselected, (std::vector<int32_t>{1}));
    EXPECT_EQ(Places(), (std::vector<std::string>{"Driver 2", "Driver 1"}));
    // First place gets the cup's first points value.
    EXPECT_EQ(cup.Races(1).PointsAt(1), cup.Points[0]);
}

TEST_F(ChampionshipRace, ASimpleRaceIsTakenFromTheSessionStandings)
{
    TSimpleRaceSetupValues simple;
    simple.DurationKind = 1;
    simple.Duration = 3;
    rig.raceUi.simpleSetups = {simple};
    rig.raceUi.heats = {TwoLaneHeat(2, 1)};
    EXPECT_EQ(Run(kRaceKindSimple), TRaceRunResult::Taken);
    EXPECT_EQ(Places(), (std::vector<std::string>{"Driver 2", "Driver 1"}));
    // The fastest lap is credited to place 1.
    EXPECT_EQ(cup.Races(1).FastestLapPlace, 1);
}

TEST_F(ChampionshipRace, ACancelledRaceTakesNothingAndAClubRaceHasNoRunnerHere)
{
    // No set-up is scripted, so the race does not run and the cup keeps no places.
    EXPECT_EQ(Run(kRaceKindSimple), TRaceRunResult::NotRun);
    EXPECT_TRUE(Places().empty());
    EXPECT_FALSE(runner.CanRun(kRaceKindClub));
}

// A club race of a championship on the scripted club forms: two drivers on
// two lanes, one lap a run.
class ChampionshipClubRace : public testing::Test {
protected:
    ChampionshipClubRace()
    {
        rig.LapRace(1);
        cup.Name = "Cup";
        cup.AddRace("Race", 1, rig.Track().Name, kRaceKindClub);
    }
    TRaceRunResult Run()
    {
        // Race 1 is the club race added in the constructor.
        return RunChampionshipRace(cup, 1, rig.tracks, &runner, 739000, [this](int d) { return rig.Name(static_cast<uint8_t>(d)); });
    }

    EnglishMessages english;
    ClubRig rig{2};
    TChampionship cup;
    // The second function runs club races on the scripted club forms, which is what makes CanRun
    // true for kRaceKindClub.
    TChampionshipRaceRunner runner{[this] { return std::optional<TRaceRunnerContext>(rig.Race()); },
                                   [this](const TRaceRunnerContext& race) { return RunClubRaceOn(race, rig.clubUi); }};
};

TEST_F(ChampionshipClubRace, RunsOnItsSetUpFormAndTakesTheEventsOrder)
{
    // Driver 2 is faster on both lanes: first in the stored event.
    rig.AddHeat({{1, 1000, {6000}}, {2, 1000, {5000}}});
    // Run 1 puts driver 1 on lane 1 and driver 2 on lane 2, and run 2 swaps them. With the 1 s to
    // the line, the totals are 12 s for driver 2 and 14 s for driver 1.
    rig.AddHeat({{1, 1000, {5000}}, {2, 1000, {6000}}});
    ASSERT_TRUE(runner.CanRun(kRaceKindClub));
    EXPECT_EQ(Run(), TRaceRunResult::Taken);
    EXPECT_EQ(rig.clubUi.preselected, (std::vector<int32_t>{1}));
    EXPECT_EQ(cup.Races(1).DriverAt(1), rig.Name(2));
    EXPECT_EQ(cup.Races(1).DriverAt(2), rig.Name(1));
    EXPECT_EQ(cup.Races(1).PointsAt(1), cup.Points[0]);
    // The heats view is reset once after the race, whether or not it ran, as the next test checks
    // too.
    EXPECT_EQ(rig.clubUi.Count("ResetHeats"), 1);
}

TEST_F(ChampionshipClubRace, AClosedSetUpTakesNothingAndStillResetsTheHeatsView)
{
    // -1 answers Close at the first showing of the set-up.
    rig.clubUi.setupAnswers = {-1};
    EXPECT_EQ(Run(), TRaceRunResult::NotRun);
    EXPECT_TRUE(cup.Races(1).DriverAt(1).empty());
    EXPECT_EQ(rig.clubUi.Count("ResetHeats"), 1);
}

} // namespace ChampionshipRaceRunnerTest
} // namespace kv::test
