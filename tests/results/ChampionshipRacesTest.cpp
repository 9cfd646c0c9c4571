// Taking a race's result into the championship, for each kind of race.
#include "results/ChampionshipRaces.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ResultsFixture.h"
#include "core/Clock.h"
#include "model/TimingEvents.h"
#include "model/Tracks.h"

namespace kv::test {
namespace ChampionshipRacesTest {

constexpr int32_t kToday = 738000;

// Maps driver numbers to names for the functions under test: 0 to 8 have fixed names, and any
// other number becomes "D" followed by the number, for example "D20".
std::string DriverName(int index)
{
    static const char* const kNames[] = {"Unknown", "Anna", "Ben", "Cleo", "Dan", "Eve", "Finn", "Gus", "Hal"};
    return index >= 0 && index <= 8 ? kNames[index] : "D" + std::to_string(index);
}

// Reads places from 1 upward and stops at the first empty one, so a gap hides every later place.
std::vector<std::string> Places(const TChampionshipRace& r)
{
    std::vector<std::string> names;
    for (int p = 1; p <= kChampionshipPlaces && !r.DriverAt(p).empty(); ++p)
        names.push_back(r.DriverAt(p));
    return names;
}

std::vector<int> PointsOf(const TChampionshipRace& r, int places)
{
    std::vector<int> points;
    for (int p = 1; p <= places; ++p)
        points.push_back(r.PointsAt(p));
    return points;
}

// An event of competitors (driver, result) in this order.
TTimingEvent Event(std::initializer_list<std::pair<uint8_t, double>> competitors)
{
    TTimingEvent e;
    for (const auto& [driver, result] : competitors) {
        TTimingEventCompetitor* c = e.AddCompetitor();
        c->Material.Driver = driver;
        c->Result = result;
    }
    return e;
}

// A finished session: lanes 1.. as given, the lane count the number of
// lanes unless told.
TSessionStandings Session(std::initializer_list<TSessionStandings::Lane> lanes, std::initializer_list<uint8_t> standings,
                          std::initializer_list<uint8_t> bestLapOrder, int laneCount = 0)
{
    TSessionStandings s;
    // A lane count of 0 counts every lane given; a smaller count leaves the later lanes out of the
    // standings.
    s.LaneCount = laneCount ? laneCount : static_cast<int>(lanes.size());
    std::copy(lanes.begin(), lanes.end(), s.Lanes.begin());
    std::copy(standings.begin(), standings.end(), s.Standings.begin());
    std::copy(bestLapOrder.begin(), bestLapOrder.end(), s.BestLapOrder.begin());
    return s;
}

class RaceResults : public ResultsTest {
protected:
    // Under the CART table the first four places score 20, 16, 14 and 12, as the expectations
    // show.
    RaceResults() : race("Round 1", 1, kRaceKindSimple, "Old track") { cup.Points = kCARTPoints; }
    TChampionship cup{"Cup"};
    TChampionshipRace race;
};

TEST_F(RaceResults, SimpleRaceTakesTheStandingsAndTheFastestLap)
{
    // Standings hold lane numbers: lanes 2, 4, 1 and 3 carry drivers Ben, Dan, Anna and Cleo. Lane
    // 2 leads the best-lap order, so its 5900 is the fastest lap and its driver holds place 1.
    const TSessionStandings s =
        Session({{1, 20, 6100}, {2, 22, 5900}, {3, 0, 0}, {4, 21, 6000}}, {2, 4, 1, 3}, {2, 4, 1, 0});
    // A leftover place 6 shows that taking a result also clears the places it does not fill.
    race.SetPlace(6, "Stale", 1);
    ASSERT_TRUE(TakeSimpleRaceResult(cup, race, s, "Club track", kToday, DriverName));
    EXPECT_EQ(Places(race), (std::vector<std::string>{"Ben", "Dan", "Anna", "Cleo"}));
    EXPECT_EQ(PointsOf(race, 4), (std::vector<int>{20, 16, 14, 12}));
    EXPECT_EQ(race.DriverAt(6), "") << "a result replaces every place";
    EXPECT_EQ(race.FastestLap, 5900);
    EXPECT_EQ(race.FastestLapPlace, 1);
    EXPECT_EQ(race.Date, kToday);
    EXPECT_EQ(race.TrackName, "Club track");
}

TEST_F(RaceResults, SimpleRaceWithoutALapTakesNothing)
{
    const TSessionStandings s = Session({{1, 0, 0}, {2, 0, 0}}, {1, 2}, {1, 2});
    const TChampionshipRace before = race;
    // No lane has a lap, so the result is refused and the race stays exactly as it was.
    EXPECT_FALSE(TakeSimpleRaceResult(cup, race, s, "Club track", kToday, DriverName));
    EXPECT_EQ(race, before);
}

TEST_F(RaceResults, FastestLapOfADriverWithoutAPlaceKeepsPlaceZero)
{
    // Lane 3 is not in the standings (a lane count of 2), but drove the best lap.
    const TSessionStandings s = Session({{1, 10, 6000}, {2, 9, 6200}, {5, 12, 5500}}, {1, 2, 3}, {3, 1, 2}, 2);
    // Only two standings count, so lane 3's driver gets no place even though lane 3 leads the
    // best-lap order; that lap is kept with place 0.
    ASSERT_TRUE(TakeSimpleRaceResult(cup, race, s, "Club track", kToday, DriverName));
    EXPECT_EQ(Places(race), (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_EQ(race.FastestLap, 5500);
    EXPECT_EQ(race.FastestLapPlace, 0);
}

TEST_F(RaceResults, KnockOutRanksByResultAndEqualResultsShareTheBetterPoints)
{
    struct Case {
        const char* what;
        TTimingEvent event;
        std::vector<std::string> places;
        std::vector<int> points;
    };
    // Places go by result, highest first. In the first case, 7, 5, 5, 3 give Ben; then Dan and
    // Cleo both get 16, the points of the better place; then Anna gets 12, the points of place 4.
    // Driver 0 is skipped entirely.
    const Case cases[] = {
        {"two equal at places 2 and 3",
         Event({{1, 3}, {2, 7}, {3, 5}, {4, 5}}),
         {"Ben", "Dan", "Cleo", "Anna"},
         {20, 16, 16, 12}},
        {"a chain of three equals",
         Event({{1, 4}, {2, 4}, {3, 4}, {4, 9}}),
         {"Dan", "Ben", "Cleo", "Anna"},
         {20, 16, 16, 16}},
        {"competitors without a driver take no place",
         Event({{0, 99}, {1, 2}, {2, 1}}),
         {"Anna", "Ben"},
         {20, 16}},
    };
    for (const Case& c : cases) {
        TChampionshipRace r("R", 1, kRaceKindElimination, "Old");
        r.FastestLap = 4000;
        r.FastestLapPlace = 1;
        // A knock-out result also clears the fastest lap the race held before.
        TakeKnockOutResult(cup, r, c.event, "Club track", kToday, DriverName);
        EXPECT_EQ(Places(r), c.places) << c.what;
        EXPECT_EQ(PointsOf(r, static_cast<int>(c.points.size())), c.points) << c.what;
        EXPECT_EQ(r.FastestLap, 0) << c.what;
        EXPECT_EQ(r.FastestLapPlace, 0) << c.what;
        EXPECT_EQ(r.Date, kToday) << c.what;
        EXPECT_EQ(r.TrackName, "Club track") << c.what;
    }
}

TEST_F(RaceResults, KnockOutTiesFollowTheExchangeSort)
{
    // Equal results end where the exchange sort leaves them: with results
    // 5 (Anna), 5 (Ben), 3 (Cleo), 9 (Dan) the sort exchanges Anna and Dan
    // first, which puts Ben ahead of Anna.
    TakeKnockOutResult(cup, race, Event({{1, 5}, {2, 5}, {3, 3}, {4, 9}}), "T", kToday, DriverName);
    EXPECT_EQ(Places(race), (std::vector<std::string>{"Dan", "Ben", "Anna", "Cleo"}));
}

TEST_F(RaceResults, MoreThanFifteenCompetitorsFillFifteenPlaces)
{
    TTimingEvent e;
    // Driver d has result d, so the knock-out puts driver 20 first and driver 6 at place 15, while
    // the club race keeps event order, drivers 1 to 15.
    for (int d = 1; d <= 20; ++d) {
        TTimingEventCompetitor* c = e.AddCompetitor();
        c->Material.Driver = static_cast<uint8_t>(d);
        c->Result = d;
    }
    TChampionshipRace ko("KO", 1, kRaceKindElimination, "T");
    TakeKnockOutResult(cup, ko, e, "T", kToday, DriverName);
    EXPECT_EQ(ko.DriverAt(1), "D20");
    EXPECT_EQ(ko.DriverAt(15), "Finn") << "driver 6";
    TChampionshipRace club("Club", 1, kRaceKindClub, "T");
    TakeClubRaceResult(cup, club, e, "T", kToday, DriverName);
    EXPECT_EQ(club.DriverAt(1), "Anna");
    EXPECT_EQ(club.DriverAt(15), "D15");
    // Under the CART table place 12 still scores 1, while place 13 scores nothing.
    EXPECT_EQ(club.PointsAt(12), 1);
    EXPECT_EQ(club.PointsAt(13), 0);
}

TEST_F(RaceResults, ClubRaceTakesTheEventOrder)
{
    race.FastestLap = 4000;
    race.FastestLapPlace = 2;
    // The results 1, 9 and 4 are ignored: a club race keeps the event order and clears the fastest
    // lap.
    TakeClubRaceResult(cup, race, Event({{3, 1}, {1, 9}, {2, 4}}), "Club track", kToday, DriverName);
    EXPECT_EQ(Places(race), (std::vector<std::string>{"Cleo", "Anna", "Ben"}));
    EXPECT_EQ(PointsOf(race, 3), (std::vector<int>{20, 16, 14}));
    EXPECT_EQ(race.FastestLap, 0);
    EXPECT_EQ(race.FastestLapPlace, 0);
}

// A runner that records its calls and gives a scripted outcome; it can also
// store an event on the chosen track as the knock-out and club runners do.
class ScriptedRunner final : public IChampionshipRaceRunner {
public:
    explicit ScriptedRunner(TTracks& tracks) : m_tracks(tracks) {}

    bool CanRun(uint8_t) const override { return true; }
    TRaceRunOutcome Run(uint8_t kind, int32_t preselected) override
    {
        calls.push_back({kind, preselected});
        TRaceRunOutcome ran = outcome;
        if (outcome.Ran && storeEvent) {
            // TrackIndex selects the track in the shared TTracks, so RunChampionshipRace finds the
            // new event there.
            m_tracks.Items(outcome.TrackIndex).Events.AddEvent() = *storeEvent;
            ran.Event = *storeEvent;
        }
        return ran;
    }

    TRaceRunOutcome outcome;
    std::optional<TTimingEvent> storeEvent;
    std::vector<std::pair<uint8_t, int32_t>> calls;

private:
    TTracks& m_tracks;
};

class RunRace : public RaceResults {
protected:
    RunRace()
    {
        ui.defaultAnswer = ModalResult::OK;
        EXPECT_NE(tracks.AddTrack("Default", 2), nullptr);
        EXPECT_NE(tracks.AddTrack("Old track", 4), nullptr);
        EXPECT_NE(tracks.AddTrack("Club track", 4), nullptr);
        // Track 2, Old track, already holds an event with driver 5, so a run that stores nothing
        // must not pick it up.
        tracks.Items(2).Events.AddEvent() = Event({{5, 1}});
        cup.AddRace("KO", 1, "Old track", kRaceKindElimination);
    }
    // Set installed to null before calling to test a missing runner.
    TRaceRunResult Run() { return RunChampionshipRace(cup, 1, tracks, installed, kToday, DriverName); }

    TTracks tracks;
    ScriptedRunner runner{tracks};
    IChampionshipRaceRunner* installed = &runner;
};

TEST_F(RunRace, KnockOutTakesTheEventItStoredOnTheTrackChosenInTheSetUp)
{
    // The run happens on track 3, Club track, which the race then takes as its track name.
    runner.outcome = {true, 3, std::nullopt, std::nullopt};
    runner.storeEvent = Event({{1, 2}, {2, 6}});
    EXPECT_EQ(Run(), TRaceRunResult::Taken);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0], (std::pair<uint8_t, int32_t>{kRaceKindElimination, 2})) << "preselects the race's track";
    EXPECT_EQ(Places(cup.Races(1)), (std::vector<std::string>{"Ben", "Anna"}));
    EXPECT_EQ(cup.Races(1).TrackName, "Club track");
}

TEST_F(RunRace, AnOlderEventOnTheChosenTrackIsNeverTakenForTheRace)
{
    runner.outcome = {true, 2, std::nullopt, std::nullopt};
    // The run used track 2 without storing an event, so the older event there is ignored and
    // nothing is taken.
    EXPECT_EQ(Run(), TRaceRunResult::NothingTaken);
    EXPECT_FALSE(cup.Races(1).IsCompleted());
}

TEST_F(RunRace, ARunnerThatRanNothingTakesNothing)
{
    runner.outcome = {false, 2, std::nullopt, std::nullopt};
    const TChampionshipRace before = cup.Races(1);
    EXPECT_EQ(Run(), TRaceRunResult::NotRun);
    EXPECT_EQ(cup.Races(1), before);
}

TEST_F(RunRace, AMissingTrackIsReportedAndNothingRuns)
{
    // No track has this name, so the runner is never called and NoTrack is shown.
    cup.Races(1).TrackName = "Gone";
    EXPECT_EQ(Run(), TRaceRunResult::NoTrack);
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{Text("NoTrack")}));
}

TEST_F(RunRace, WithoutARunnerNothingRuns)
{
    installed = nullptr;
    EXPECT_EQ(Run(), TRaceRunResult::NoRunner);
    EXPECT_FALSE(cup.Races(1).IsCompleted());
}

TEST_F(RunRace, SimpleRaceTakesTheSessionTheRunnerHandsBack)
{
    cup.Races(1).Kind = kRaceKindSimple;
    TSessionStandings s = Session({{1, 5, 5000}, {2, 6, 4900}}, {2, 1}, {2, 1});
    runner.outcome = {true, 2, s, std::nullopt};
    EXPECT_EQ(Run(), TRaceRunResult::Taken);
    EXPECT_EQ(Places(cup.Races(1)), (std::vector<std::string>{"Ben", "Anna"}));
    EXPECT_EQ(cup.Races(1).FastestLapPlace, 1);
    // With zero laps in both lanes the second run takes nothing; ClearResult first undoes the
    // first run's result.
    s.Lanes[0].LapCount = s.Lanes[1].LapCount = 0;
    cup.Races(1).ClearResult();
    runner.outcome = {true, 2, s, std::nullopt};
    EXPECT_EQ(Run(), TRaceRunResult::NothingTaken);
    EXPECT_FALSE(cup.Races(1).IsCompleted());
}

TEST_F(RaceResults, ResultTextListsPlacesPointsAndTheFastestLap)
{
    race.Date = 730120;
    race.SetPlace(1, "Anna", 10);
    // Place 3 is left empty, and the listing skips it.
    race.SetPlace(2, "Ben", 1);
    race.SetPlace(4, "Dan", 0);
    race.FastestLap = 65123;
    race.FastestLapPlace = 2;
    // Only points above 1 read "Points", while 1 and 0 read "Point". The fastest lap names the
    // driver at FastestLapPlace, Ben at 2, with 65123 shown as 1:05:123.
    const std::vector<std::string> expected{
        "Race Result Round 1",
        "===================================",
        "",
        "Type Simple Race",
        "Track Old track",
        "Sat, 1.1.2000",
        "",
        "1. Anna 10 Points",
        "2. Ben 1 Point",
        "4. Dan 0 Point",
        "",
        "Fastest Lap: Ben 1:05:123",
    };
    EXPECT_EQ(RaceResultLines(race), expected);
    race.Kind = kRaceKindClub;
    // A club race drops the blank line and the fastest-lap line, two lines in all.
    EXPECT_EQ(RaceResultLines(race).size(), expected.size() - 2) << "no fastest lap for a club race";
}

} // namespace ChampionshipRacesTest
} // namespace kv::test
