// Standings: ranking by total with count-back, ties, and the total shown.
#include "results/ChampionshipStandings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ResultsFixture.h"
#include "core/GenericReport.h"

namespace kv::test {
namespace ChampionshipStandingsTest {

struct Place {
    int place;
    const char* driver;
};

class Standings : public ResultsTest {
protected:
    // A completed race with the given places, points from the table.
    TChampionshipRace& Race(std::initializer_list<Place> places, int fastestPlace = 0)
    {
        // The race is named after its number ("R1", "R2", ...) and takes date 1 and track "T".
        // EXPECT_TRUE lets the helper go on and return the race even if adding fails, and a
        // failure still marks the test.
        EXPECT_TRUE(cup.AddRace("R" + std::to_string(cup.RaceCount() + 1), 1, "T", kRaceKindSimple));
        // Races are counted from 1, so the race just added sits at RaceCount().
        TChampionshipRace& r = cup.Races(cup.RaceCount());
        // A place's points come from cup.Points at index place - 1, so Points needs an entry for
        // the highest place any test passes.
        for (const Place& p : places)
            r.SetPlace(p.place, p.driver, cup.Points[static_cast<size_t>(p.place - 1)]);
        // The default 0 gives no driver the fastest-lap points: in the fastest-lap test, Ben's
        // race without it scores only the place's 8.
        r.FastestLapPlace = static_cast<uint8_t>(fastestPlace);
        return r;
    }
    // One text field of every ranked row, in rank order.
    std::vector<std::string> Ranked(std::string TStandingsRow::*field) const
    {
        std::vector<std::string> texts;
        // Standings are built anew from cup on each call, so they show the championship as it
        // stands right then.
        const TChampionshipStandings s(cup);
        for (const TStandingsRow& row : s.Rows())
            texts.push_back(row.*field);
        return texts;
    }
    std::vector<std::string> Order() const { return Ranked(&TStandingsRow::Driver); }
    std::vector<std::string> Positions() const { return Ranked(&TStandingsRow::Position); }

    // The points this fixture relies on are 10, 8 and 6 for the first three places. The tests that
    // need other values set cup.Points themselves.
    TChampionship cup{"Cup"};
};

// Anna and Ben both score 10 + 8 = 18, each with one win and one second. The later of the tied
// pair shows "-", and Cleo keeps rank 3, not 2.
TEST_F(Standings, EqualInTotalAndEveryPlaceIsTied)
{
    Race({{1, "Anna"}, {2, "Ben"}, {3, "Cleo"}});
    Race({{1, "Ben"}, {2, "Anna"}});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Anna", "Ben", "Cleo"}));
    EXPECT_EQ(Positions(), (std::vector<std::string>{"1", "-", "3"}));
}

// Anna: 5 + 3 + 3, plus 2 for the fastest lap in race 3, gives 13. Ben: 3 + 5 + 5 also gives 13.
// Ben's two wins beat Anna's one, so they are not tied and Anna shows "2".
TEST_F(Standings, OfTwoEqualInTotalMoreWinsStandsFirst)
{
    cup.Points = {5, 3};
    cup.FastestLapPoints = 2;
    Race({{1, "Anna"}, {2, "Ben"}});
    Race({{1, "Ben"}, {2, "Anna"}});
    Race({{1, "Ben"}, {2, "Anna"}}, 2);
    const TChampionshipStandings s(cup);
    ASSERT_EQ(s.Rows().size(), 2u);
    EXPECT_EQ(s.Rows()[0].Driver, "Ben");
    EXPECT_EQ(s.Rows()[0].Total, 13);
    EXPECT_EQ(s.Rows()[1].Total, 13);
    EXPECT_EQ(Positions(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(Standings, CountBackSettlesEqualTotalsBelowTheTop)
{
    // Totals D 7, A 5, B 3, C 3; B has a win, C none, and C appears first.
    cup.Points = {3, 2, 1};
    cup.FastestLapPoints = 1;
    Race({{1, "Dan"}, {2, "Cleo"}, {3, "Anna"}});
    Race({{1, "Ben"}, {2, "Dan"}, {3, "Cleo"}});
    Race({{1, "Anna"}, {2, "Dan"}}, 1);
    const TChampionshipStandings s(cup);
    // DriverNames lists the drivers in the order they first appear in the races. Ranking depends
    // on that order only for a full tie.
    EXPECT_EQ(s.DriverNames(), (std::vector<std::string>{"Dan", "Cleo", "Anna", "Ben"}));
    // Ben's single win puts him ahead of Cleo's second and third place, although Cleo appears
    // first.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Dan", "Anna", "Ben", "Cleo"}));
    EXPECT_EQ(Positions(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(Standings, ANameAtTwoPlacesOfARaceIsRankedAndTotalledByTheSameSum)
{
    // Xena is at places 1 and 3 of race 1, so she gets 10 + 6 = 16 there. Yuri gets 8 + 10 = 18,
    // and Zack gets 8.
    Race({{1, "Xena"}, {2, "Yuri"}, {3, "Xena"}});
    Race({{1, "Yuri"}, {2, "Zack"}});
    const TChampionshipStandings s(cup);
    ASSERT_EQ(s.Rows().size(), 3u);
    EXPECT_EQ(s.Rows()[0].Driver, "Yuri");
    EXPECT_EQ(s.Rows()[0].Total, 18);
    EXPECT_EQ(s.Rows()[1].Driver, "Xena");
    EXPECT_EQ(s.Rows()[1].RacePoints, (std::vector<int32_t>{16, 0}));
    EXPECT_EQ(s.Rows()[1].Total, 16);
    EXPECT_EQ(s.Rows()[2].Total, 8);
    // Each row's total must equal the sum of its per-race points.
    for (const TStandingsRow& row : s.Rows()) {
        int32_t sum = 0;
        for (int32_t p : row.RacePoints)
            sum += p;
        EXPECT_EQ(row.Total, sum) << row.Driver;
    }
}

TEST_F(Standings, FastestLapPointsGoToTheDriverAtTheFastestLapPlaceOnly)
{
    cup.FastestLapPoints = 3;
    Race({{1, "Anna"}, {2, "Ben"}}, 2);
    Race({{1, "Anna"}, {2, "Ben"}});
    const TChampionshipStandings s(cup);
    // Ben's place in race 1 is the fastest-lap place, so he gets the place's 8 plus the 3 bonus
    // points.
    EXPECT_EQ(s.RacePoints("Ben", 1), 8 + 3);
    EXPECT_EQ(s.RacePoints("Ben", 2), 8);
    EXPECT_EQ(s.RacePoints("Anna", 1), 10);
    // The championship's value now, not when the race was run.
    cup.FastestLapPoints = 5;
    // The bonus is read when the standings are built and is not kept with the race.
    EXPECT_EQ(TChampionshipStandings(cup).RacePoints("Ben", 1), 8 + 5);
}

TEST_F(Standings, RacesWithoutResultsGiveNoRows)
{
    cup.AddRace("Not run", 1, "T", kRaceKindClub);
    // A race without any places contributes no driver.
    EXPECT_TRUE(TChampionshipStandings(cup).Rows().empty());
}

TEST_F(Standings, EveryDriverOfTwoHundredFullRacesStands)
{
    // Every name is distinct and scores 1 point. So every driver gets a row even at the race and
    // place limits, and the rows number races times places.
    for (int r = 0; r < kMaxChampionshipRaces; ++r) {
        ASSERT_TRUE(cup.AddRace("R", 1, "T", kRaceKindClub));
        for (int p = 1; p <= kChampionshipPlaces; ++p)
            cup.Races(r + 1).SetPlace(p, "D" + std::to_string(r * kChampionshipPlaces + p), 1);
    }
    const TChampionshipStandings s(cup);
    EXPECT_EQ(s.Rows().size(), static_cast<size_t>(kMaxChampionshipRaces * kChampionshipPlaces));
    EXPECT_EQ(s.PlaceCount("D3000", 15), 1);
}

// Random races drawn from few names (so names repeat within a race, totals
// tie and places count back), fastest laps included: every ranked row holds
// what the per-driver queries give, in the order they decide.
TEST_F(Standings, RankedRowsAgreeWithThePerDriverQueries)
{
    // A fixed seed makes the random championship the same on every run.
    std::mt19937 rng(31);
    cup.FastestLapPoints = 3;
    for (int r = 0; r < 60; ++r) {
        ASSERT_TRUE(cup.AddRace("R" + std::to_string(r), 1, "T", kRaceKindSimple));
        TChampionshipRace& race = cup.Races(cup.RaceCount());
        // The number of places filled runs from 0 to kChampionshipPlaces, so some races end up
        // with no places at all.
        const int places = static_cast<int>(rng() % (kChampionshipPlaces + 1));
        for (int p = 1; p <= places; ++p)
            if (rng() % 5 != 0)   // now and then a place left empty
                race.SetPlace(p, "D" + std::to_string(rng() % 9), static_cast<uint8_t>(rng() % 4));
        race.FastestLapPlace = static_cast<uint8_t>(rng() % (kChampionshipPlaces + 1));
    }
    const TChampionshipStandings s(cup);
    // One row per distinct driver name.
    ASSERT_EQ(s.Rows().size(), s.DriverNames().size());
    // These are the driver's counts for places 1 upward. Comparing two such vectors
    // lexicographically is the count-back: wins first, then seconds, and so on.
    const auto counts = [&s](const std::string& name) {
        std::vector<int> c;
        for (int p = 1; p <= kChampionshipPlaces; ++p)
            c.push_back(s.PlaceCount(name, p));
        return c;
    };
    for (size_t i = 0; i < s.Rows().size(); ++i) {
        const TStandingsRow& row = s.Rows()[i];
        SCOPED_TRACE(row.Driver);
        int32_t total = 0;
        for (int r = 1; r <= cup.RaceCount(); ++r) {
            EXPECT_EQ(row.RacePoints[static_cast<size_t>(r - 1)], s.RacePoints(row.Driver, r)) << r;
            total += s.RacePoints(row.Driver, r);
        }
        EXPECT_EQ(row.Total, total);
        // The top row has no row above it to compare with.
        if (i == 0)
            continue;
        const TStandingsRow& above = s.Rows()[i - 1];
        const bool tied = above.Total == row.Total && s.SamePlaces(above.Driver, row.Driver);
        // A tied row shows "-". Any other row shows its 1-based index, so ranks after a tie skip
        // numbers.
        EXPECT_EQ(row.Position, tied ? "-" : std::to_string(i + 1));
        EXPECT_TRUE(above.Total > row.Total ||
                    (above.Total == row.Total && counts(above.Driver) >= counts(row.Driver)));
        if (tied) {   // ties keep the order of first appearance
            const auto& names = s.DriverNames();
            EXPECT_LT(std::find(names.begin(), names.end(), above.Driver),
                      std::find(names.begin(), names.end(), row.Driver));
        }
    }
}

TEST_F(Standings, RaceColumnsAreNumberedOrNamed)
{
    Race({{1, "Anna"}});
    Race({{1, "Ben"}});
    cup.Races(2).Name = "Finale";
    const TChampionshipStandings s(cup);
    // Without names, the race columns are titled by race number.
    EXPECT_EQ(s.RaceTitles(false), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(s.RaceTitles(true), (std::vector<std::string>{"R1", "Finale"}));
}

TEST_F(Standings, ReportHoldsTheRowsAsListed)
{
    Race({{1, "Anna"}, {2, "Ben"}});
    Race({{1, "Ben"}, {2, "Anna"}});
    // "RaceTitles(true)" gives the race names, so "R2" shows as "Finale".
    TGenericReport report(ReportOutput::Printer, "");
    TChampionshipStandings(cup).BuildReport(report, true);
    // The header has two lines: the championship title and a blank line, both bold.
    EXPECT_EQ(report.Header, (std::vector<std::string>{"Championship Cup", ""}));
    EXPECT_EQ(report.HeaderStyles, (std::vector<uint8_t>{ReportStyle::Bold, ReportStyle::Bold}));
    ASSERT_EQ(report.ColumnCount(), 5);
    const char* titles[] = {"Position", "Driver", "R1", "R2", "Total"};
    // Report columns are counted from 1. Position and Driver are left-aligned, and the race and
    // total columns are right-aligned.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(report.Column(c).Title, titles[c - 1]);
        EXPECT_EQ(report.Column(c).Alignment, c <= 2 ? ReportAlign::Left : ReportAlign::Right);
    }
    ASSERT_EQ(report.RowCount(), 2);
    // Row 2 is Ben, tied with Anna at 8 + 10 = 18 with the same places, so he shows "-".
    EXPECT_EQ(report.Column(1).CellText(2), "-");
    EXPECT_EQ(report.Column(2).CellText(2), "Ben");
    EXPECT_EQ(report.Column(3).CellText(2), "8");
    EXPECT_EQ(report.Column(5).CellText(2), "18");
}

} // namespace ChampionshipStandingsTest
} // namespace kv::test
