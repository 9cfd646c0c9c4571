#include <gtest/gtest.h>

#include "RaceRig.h"
#include "results/Championships.h"
#include "timing/ChampionshipRaceRunner.h"

namespace kv::test {
namespace {

class ChampionshipRace : public testing::Test {
protected:
    ChampionshipRace()
    {
        rig.settings.UseStandardTrack = true;
        cup.Name = "Cup";
    }
    TRaceRunResult Run(uint8_t kind)
    {
        cup.AddRace("Race", 1, rig.Track().Name, kind);
        return RunChampionshipRace(cup, cup.RaceCount(), rig.tracks, &runner, 739000,
                                   [this](int d) { return rig.master.Drivers().Items(d).Name; });
    }
    std::vector<std::string> Places() const
    {
        std::vector<std::string> names;
        for (int p = 1; p <= kChampionshipPlaces && !cup.Races(cup.RaceCount()).DriverAt(p).empty(); ++p)
            names.push_back(cup.Races(cup.RaceCount()).DriverAt(p));
        return names;
    }

    RaceRig rig;
    TChampionship cup;
    TChampionshipRaceRunner runner{[this] { return std::optional<TRaceRunnerContext>(rig.Context()); }};
};

TEST_F(ChampionshipRace, AKnockOutRaceRunsWithItsTrackPreselectedAndItsWinsAreTaken)
{
    TKORaceSetupValues ko;
    ko.Limited = true;
    ko.RaceCount = 1;
    ko.EndLaps = 3;
    rig.raceUi.koSetups = {ko};
    rig.raceUi.heats = {TwoLaneHeat(2, 1), TwoLaneHeat(2, 1)};
    EXPECT_EQ(Run(kRaceKindElimination), TRaceRunResult::Taken);
    EXPECT_EQ(rig.raceUi.preselected, (std::vector<int32_t>{1}));
    EXPECT_EQ(Places(), (std::vector<std::string>{"Driver 2", "Driver 1"}));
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
    EXPECT_EQ(cup.Races(1).FastestLapPlace, 1);
}

TEST_F(ChampionshipRace, ACancelledRaceTakesNothingAndAClubRaceHasNoRunnerHere)
{
    EXPECT_EQ(Run(kRaceKindSimple), TRaceRunResult::NotRun);
    EXPECT_TRUE(Places().empty());
    EXPECT_FALSE(runner.CanRun(kRaceKindClub));
}

} // namespace
} // namespace kv::test
