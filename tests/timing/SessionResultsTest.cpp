/*
 * Tests what the end of a session stores: lap tables, fast laps, averages, event records, and rows
 * exported through the rig's in-memory database. The fixture prepares four practice lanes and an
 * empty database file. Drive writes a lane's laps and splits straight into the session data,
 * ExportTo sets the export parameters, and Finish calls FinishSession for the chosen lanes.
 * Free-standing tests cover SessionStandingsOf, how ExportTargetOf reads the command line, and how
 * SetLapExportTimes refills a reused lap row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/FastLaps.h"
#include "model/LapTables.h"
#include "model/TimingEvents.h"
#include "support/TempDir.h"
#include "SessionRig.h"

namespace kv::test {
namespace SessionResultsTest {

class FinishSessionTest : public ::testing::Test {
protected:
    FinishSessionTest()
    {
        rig.Setup(kModePractice, 4);
        rig.settings.MinLapsForAvg = 3;
        database = dir.File("club.db");
        // An empty file is enough, because the export only asks whether the file exists.
        std::ofstream(database) << "";
    }

    // Lane n with these laps, optionally split times at split points 1..3.
    void Drive(int n, const std::vector<int32_t>& laps, const std::vector<std::array<int32_t, 3>>& splits = {})
    {
        TTimingLaneData& lane = rig.Lane(n);
        lane.LapCount = static_cast<int32_t>(laps.size());
        for (size_t j = 0; j < laps.size(); ++j) {
            // Laps and split times are numbered from 1. A lap with no entry in splits gets 0 at
            // every split point.
            lane.Laps.Times(static_cast<int32_t>(j + 1)) = laps[j];
            for (size_t k = 0; k < 3; ++k)
                lane.Splits[k].Times(static_cast<int32_t>(j + 1)) = j < splits.size() ? splits[j][k] : 0;
        }
        lane.TotalTime = static_cast<int32_t>(lane.StartDelay + TTimingSessionData::SumOfLaps(lane));
    }
    void ExportTo(std::vector<std::string> parameters)
    {
        rig.exporter = TSessionDatabaseExport(&rig.database, std::move(parameters));
    }
    void Finish(std::initializer_list<int> lanes)
    {
        TLaneFlagSet store{};
        // Lane n sets flag n - 1.
        for (const int n : lanes)
            store[static_cast<size_t>(n - 1)] = true;
        rig.results.FinishSession(store);
    }
    int FastLapsOf(int lane, uint8_t type) const
    {
        int count = 0;
        const TFastLaps& f = const_cast<SessionRig&>(rig).Track().FastLaps;
        for (int32_t i = 1; i <= f.Count(); ++i)
            count += f.Records(i).Lane == lane && f.Records(i).Type == type;
        return count;
    }
    static const TExportValue* Column(const TExportRow& row, int ordinal)
    {
        // Columns are matched by ordinal, not by position. A column the row does not write gives
        // nullptr.
        for (const TExportColumn& c : row)
            if (c.Ordinal == ordinal)
                return &c.Value;
        return nullptr;
    }

    SessionRig rig;
    TempDir dir;
    std::string database;
};

TEST_F(FinishSessionTest, ALaneWithTwoLapsGetsNoLapTableNorRowsButStoresFastLaps)
{
    ExportTo({"+msdbm", database});
    Drive(1, {5100, 5000});
    Drive(2, {6100, 6000, 6200});
    Finish({1, 2});
    ASSERT_EQ(rig.Track().LapTables.ShownCount(), 1);
    EXPECT_EQ(rig.Track().LapTables.Shown(1).Lane, 2);
    // Lane 1's two laps fall below the three needed, so it gets neither a lap table nor rows, yet
    // its single laps still count as fast laps.
    ASSERT_EQ(rig.database.rows.size(), 4u);   // three laps and the average of lane 2
    // In the average row, column 13 is the lap count and column 4 is the mean: (6100+6000+6200)/3
    // = 6100.
    EXPECT_EQ(*Column(rig.database.rows[3], 13), TExportValue::Number(3));
    EXPECT_EQ(*Column(rig.database.rows[3], 4), TExportValue::Number(6100));
    // Both lanes share one table, opened once under the default name and closed once.
    EXPECT_EQ(rig.database.opened, (std::vector<TExportTarget>{{database, "Report"}}));
    EXPECT_EQ(rig.database.closes, 1);
    EXPECT_EQ(FastLapsOf(1, kFastLapSingle), 2);
    EXPECT_EQ(FastLapsOf(1, kFastLapAverage), 0);
    EXPECT_EQ(FastLapsOf(2, kFastLapSingle), 3);
    EXPECT_EQ(FastLapsOf(2, kFastLapAverage), 1);
    EXPECT_TRUE(rig.ui.messages.empty());
}

TEST_F(FinishSessionTest, TheBestLapsOnlyOrAllLapsEachWithItsOwnSplits)
{
    std::vector<int32_t> laps;
    std::vector<std::array<int32_t, 3>> splits;
    for (int32_t j = 1; j <= 12; ++j) {
        // Because 37 mod 12 is 1, lap j is 5000 + (j mod 12) * 10. That gives 5010, 5020 and so on
        // up to 5110, then 5000 for the twelfth lap, all distinct.
        laps.push_back(5000 + (j * 37) % 12 * 10);
        splits.push_back({j, 0, 0});
    }
    for (const bool all : {false, true}) {
        rig.Track().FastLaps.Clear();
        rig.settings.SaveAllLaps = all;
        rig.settings.SaveBestLapsNo = 5;
        Drive(1, laps, splits);
        Finish({1});
        const TFastLaps& f = rig.Track().FastLaps;
        // Only the five best single laps are kept unless all laps are saved.
        EXPECT_EQ(FastLapsOf(1, kFastLapSingle), all ? 12 : 5);
        for (int32_t i = 1; i <= f.Count(); ++i) {
            const TFastLap& r = f.Records(i);
            if (r.Type != kFastLapSingle)
                continue;
            // Split 1 holds the lap's number in the driven order.
            EXPECT_EQ(r.LapTime, laps[static_cast<size_t>(r.Splits[0] - 1)]);
            EXPECT_EQ(r.SplitCount, 1);
        }
        if (!all) {
            std::vector<int32_t> sorted = laps;
            std::sort(sorted.begin(), sorted.end());
            // The fifth record is the fifth fastest lap, 5040.
            EXPECT_EQ(f.Records(5).LapTime, sorted[4]);
        }
    }
}

TEST_F(FinishSessionTest, AnAverageNeedsMinLapsForAvgAndIsTheTruncatedMean)
{
    ExportTo({"+msdbm", database});
    rig.settings.MinLapsForAvg = 10;
    // Nine laps fall one short of MinLapsForAvg 10, so lane 1 gets no average, though its laps are
    // still exported.
    Drive(1, std::vector<int32_t>(9, 5000));
    std::vector<int32_t> ten(10, 5000);
    ten[0] = 5009;
    Drive(2, ten);
    Finish({1, 2});
    EXPECT_EQ(FastLapsOf(1, kFastLapAverage), 0);
    ASSERT_EQ(FastLapsOf(2, kFastLapAverage), 1);
    // The mean is truncated: 5000.9 becomes 5000.
    EXPECT_EQ(rig.Track().FastLaps.GetBestAverageTime(), 5000);   // 50009 / 10
    int averageRows = 0;
    for (const TExportRow& row : rig.database.rows)
        averageRows += Column(row, 13) != nullptr;
    EXPECT_EQ(averageRows, 1);
    // Nine lap rows, ten lap rows and one average row.
    EXPECT_EQ(rig.database.rows.size(), 9u + 10u + 1u);
}

TEST_F(FinishSessionTest, AskingBeforeStoringFastLaps)
{
    ExportTo({"+msdbm", database});
    rig.settings.SaveLapsMode = 2;
    Drive(1, {5000, 5100, 5200});
    rig.ui.Answer(ModalResult::No);
    Finish({1});
    EXPECT_EQ(rig.Track().FastLaps.Count(), 0);
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 1);
    // Declining keeps out only the fast laps. The lap table and the four rows are still made.
    EXPECT_EQ(rig.database.rows.size(), 4u);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_EQ(rig.ui.messages[0].text, "Save best laptimes ?");

    rig.ui.Answer(ModalResult::Yes);
    Finish({1});
    // Three single laps and the average.
    EXPECT_EQ(rig.Track().FastLaps.Count(), 4);

    rig.settings.SaveLapsMode = 1;
    Finish({1});
    // Mode 1 asks nothing, and the count stays at 4.
    EXPECT_EQ(rig.Track().FastLaps.Count(), 4);
    EXPECT_EQ(rig.ui.messages.size(), 2u);
}

TEST_F(FinishSessionTest, SplitsRecordedOnlyAtSplitOneGiveOneSectorList)
{
    Drive(1, {5000, 5100, 5200}, {{1500, 0, 0}, {0, 0, 0}, {1600, 0, 0}});
    Finish({1});
    const TLapTable& table = rig.Track().LapTables.Shown(1);
    // Splits exist only at point 1, so the lap table gets one extra list, in which lap 3 holds
    // 1600.
    EXPECT_EQ(table.ExtraCount(), 1);
    EXPECT_EQ(table.GetExtra(1, 3), 1600);
    EXPECT_EQ(table.Mode, kModePractice);
    EXPECT_EQ(table.Driver, "Driver 1");
    EXPECT_EQ(rig.Track().FastLaps.Records(1).SplitCount, 1);
}

TEST_F(FinishSessionTest, TenShownLapTablesSkipTheTablesButNotTheRows)
{
    ExportTo({"+msdbm", database});
    for (int i = 0; i < kMaxShownLapTables; ++i)
        rig.Track().LapTables.AddShown(1, 0, "", "", "", "", "", "", "", "", 1, 0, 0);
    Drive(1, {5000, 5100, 5200});
    Drive(2, {6000, 6100, 6200});
    Finish({1, 2});
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), kMaxShownLapTables);
    // Rows still go out for both lanes, three laps and an average each, while one message tells
    // that no more tables are shown.
    EXPECT_EQ(rig.database.rows.size(), 8u);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_NE(rig.ui.messages[0].text.find("Ten lap tables"), std::string::npos);
    EXPECT_EQ(rig.Track().FastLaps.Count(), 8);
}

TEST_F(FinishSessionTest, ADatabaseErrorStopsOnlyTheExportKeepingTheRowsWritten)
{
    ExportTo({"+msdbm", database, "Laps"});
    // The in-memory table throws on the third append, lane 1's third lap. The two rows before it
    // are committed when the table is closed.
    rig.database.failAtRow = 3;
    Drive(1, {5000, 5100, 5200});
    Drive(2, {6000, 6100, 6200});
    Finish({1, 2});
    EXPECT_EQ(rig.database.rows.size(), 2u);
    EXPECT_EQ(rig.database.closes, 1);
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    EXPECT_NE(rig.ui.messages[0].text.find("disk I/O error"), std::string::npos);
    EXPECT_EQ(rig.ui.messages[0].kind, TMsgDlgType::Error);
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 2);
    // Lap tables and fast laps are stored whatever the export does.
    EXPECT_EQ(rig.Track().FastLaps.Count(), 8);
}

TEST_F(FinishSessionTest, ADatabaseThatCannotBeOpenedIsReportedOnce)
{
    ExportTo({"+msdbm", database, "Laps"});
    rig.database.failOpen = true;
    Drive(1, {5000, 5100, 5200});
    Drive(2, {6000, 6100, 6200});
    Finish({1, 2});
    ASSERT_EQ(rig.ui.messages.size(), 1u);
    // The open failure is shown once for the whole session, not once per lane.
    EXPECT_NE(rig.ui.messages[0].text.find("no such table: Laps"), std::string::npos);
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 2);
    EXPECT_EQ(rig.Track().FastLaps.Count(), 8);
}

TEST_F(FinishSessionTest, TheExportIsDecidedAnewAtEveryCall)
{
    const std::string later = dir.File("later.db");
    ExportTo({"+msdbm", later});
    Drive(1, {5000, 5100, 5200});
    Finish({1});
    // The target is decided when FinishSession runs. later.db does not exist yet, so nothing is
    // opened, no message appears and the file is not created.
    EXPECT_TRUE(rig.database.opened.empty());
    EXPECT_TRUE(rig.ui.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(later));
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 1);

    std::ofstream(later) << "";
    Finish({1});
    // Once the file exists, the same exporter opens it.
    EXPECT_EQ(rig.database.opened.size(), 1u);
}

TEST_F(FinishSessionTest, RowsHoldTheColumnsByPosition)
{
    ExportTo({"+msdbm", database});
    rig.master.Voltages().Add(14.8f, false);
    // Selects voltage 1, the 14.8 entry just added, which the row prints as 14.80 V.
    rig.Lane(1).Material.Voltage = 1;
    Drive(1, {9000, 9100, 9200}, {{3000, 6500, 0}, {0, 0, 0}, {0, 0, 0}});
    Finish({1});
    ASSERT_EQ(rig.database.rows.size(), 4u);
    const TExportRow& lap = rig.database.rows[0];
    std::vector<int> ordinals;
    for (const TExportColumn& c : lap)
        ordinals.push_back(c.Ordinal);
    // Lap rows leave ordinals 1, 2, 13, 21 and 23 unwritten. Ordinal 13 is the lap count that only
    // average rows carry.
    EXPECT_EQ(ordinals, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 22}));
    EXPECT_EQ(*Column(lap, 3), TExportValue::String("Driver 1"));
    EXPECT_EQ(*Column(lap, 4), TExportValue::Number(9000));
    EXPECT_EQ(*Column(lap, 5), TExportValue::Number(3000));
    // The sectors are differences of the splits: 3000, then 6500 - 3000 = 3500, then 0 for the
    // missing third split, then 9000 - 6500 = 2500 to the line.
    EXPECT_EQ(*Column(lap, 6), TExportValue::Number(3500));
    EXPECT_EQ(*Column(lap, 7), TExportValue::Number(0));
    EXPECT_EQ(*Column(lap, 8), TExportValue::Number(2500));
    EXPECT_EQ(*Column(lap, 9), TExportValue::Date(rig.time.base.TodayDayNumber()));
    EXPECT_EQ(*Column(lap, 10), TExportValue::String("1"));
    EXPECT_EQ(*Column(lap, 11), TExportValue::String("Practice"));
    EXPECT_EQ(*Column(lap, 12), TExportValue::String("Lap Time"));
    EXPECT_EQ(*Column(lap, 14), TExportValue::String("Car 1"));
    EXPECT_EQ(*Column(lap, 15), TExportValue::String("14.80 V"));
    EXPECT_EQ(*Column(lap, 22), TExportValue::String(rig.Track().Name));
    // A lap without splits: sectors 0, 0, 0 and the lap.
    EXPECT_EQ(*Column(rig.database.rows[1], 8), TExportValue::Number(9100));
    const TExportRow& average = rig.database.rows[3];
    EXPECT_EQ(Column(average, 5), nullptr);
    // The average row has no sector columns. Column 4 holds (9000+9100+9200)/3 = 9100.
    EXPECT_EQ(*Column(average, 4), TExportValue::Number(9100));
    EXPECT_EQ(*Column(average, 12), TExportValue::String("Average"));
    EXPECT_EQ(*Column(average, 13), TExportValue::Number(3));
}

TEST_F(FinishSessionTest, EventsHoldEightCompetitorsInLaneOrder)
{
    rig.Setup(kModeSimpleRace, 2);
    Drive(1, {5000, 5100});
    Drive(2, {5200});
    rig.Lane(1).PitStops = 2;
    rig.Lane(1).TotalTime = 10200;
    rig.session.SortStandingsByLaps();
    // Standings and averages are computed before the event records are filled.
    rig.session.ComputeOrdersAndAverages();
    for (const bool race : {false, true}) {
        TTimingEvent& event = rig.results.CreateEventRecord(8);
        if (race)
            rig.results.FillRaceEventRecord(event);
        else
            rig.results.FillPracticeEventRecord(event);
        EXPECT_EQ(event.CompetitorCount(), 8);
        EXPECT_EQ(event.Kind, kModeSimpleRace);
        EXPECT_TRUE(event.Limited);
        EXPECT_EQ(event.FinishOrder[0], 1);
        EXPECT_EQ(event.BestLapOrder[0], 1);
        EXPECT_EQ(event.BestAverageOrder[0], 1);
        EXPECT_EQ(event.FinishOrder[2], 0);
        // Lane 1 leads with two laps, and its best average is (5000+5100)/2 = 5050. Only the race
        // fill copies pit stops.
        EXPECT_EQ(event.Competitors(1).Result, 2.0);
        EXPECT_EQ(event.Competitors(1).BestAverage, 5050);
        EXPECT_EQ(event.Competitors(1).TotalTime, 10200);
        EXPECT_EQ(event.Competitors(1).PitStops, race ? 2 : 0);
        EXPECT_EQ(event.Competitors(2).Material.Driver, 2);
        // Competitor 5 has no lane in this two-lane session.
        EXPECT_FALSE(event.Competitors(5).Active);
        EXPECT_EQ(event.Competitors(5).Result, 0.0);
    }
    EXPECT_EQ(rig.Track().Events.Count(), 2);
}

TEST(SessionStandingsOf, TakesWhatAChampionshipReads)
{
    SessionRig rig;
    rig.Setup(kModeSimpleRace, 2);
    rig.Lane(2).LapCount = 4;
    rig.Lane(2).BestLap = 4100;
    rig.session.Standings[0] = 2;
    rig.session.BestLapOrder[0] = 2;
    const TSessionStandings s = SessionStandingsOf(rig.session);
    EXPECT_EQ(s.LaneCount, 2);
    // Lanes is indexed from 0, so Lanes[1] is lane 2, whose driver is 2 from Setup.
    EXPECT_EQ(s.Lanes[1].Driver, 2);
    EXPECT_EQ(s.Lanes[1].LapCount, 4);
    EXPECT_EQ(s.Lanes[1].BestLap, 4100);
    EXPECT_EQ(s.Standings[0], 2);
    EXPECT_EQ(s.BestLapOrder[0], 2);
}

TEST(ExportTargetOf, TheCommandLineAsksForAnExistingFileAndNamesTheTable)
{
    const auto exists = [](const std::string& f) { return f == "club.db"; };
    struct Case {
        std::vector<std::string> parameters;
        std::optional<TExportTarget> target;
    };
    const Case cases[] = {
        {{"+msdbm", "club.db"}, TExportTarget{"club.db", "Report"}},
        {{"+msdbm", "club.db", "Laps"}, TExportTarget{"club.db", "Laps"}},
        {{"+msdbm", "club.db", "Laps", "more"}, TExportTarget{"club.db", "Report"}},
        {{"+MSDBM", "club.db"}, std::nullopt},
        {{"+msdbm", "missing.db"}, std::nullopt},
        {{"+msdbm"}, std::nullopt},
        {{}, std::nullopt},
    };
    // The switch must read exactly +msdbm, and the file must exist according to the given
    // predicate. The third parameter names the table only when there are exactly three parameters;
    // otherwise the table is Report.
    for (const Case& c : cases)
        EXPECT_EQ(ExportTargetOf(c.parameters, exists), c.target) << c.parameters.size();
}

// The end of a session makes one lap row per lane and gives it each lap's
// times: every row must be the one made afresh for that lap.
TEST(LapExportRow, ALaneRowGivenALapsTimesIsTheRowOfThatLap)
{
    TExportLane lane;
    lane.Driver = "A driver with a name too long for a short string";
    lane.Car = "Car";
    lane.Voltage = "12.0";
    lane.Lane = 3;
    lane.ModeText = "Practice";
    lane.TrackName = "Club track";
    lane.Today = 739000;
    struct Case {
        int32_t lap, split1, split2, split3;
    };
    const Case cases[] = {
        {5000, 0, 0, 0}, {5000, 1700, 0, 0}, {5000, 1700, 3400, 0}, {6100, 2000, 3900, 5100}, {4000, 4500, 0, 0},
    };
    // One row is made once and refilled for each case. After every refill it must equal a row made
    // afresh with the same times, so no value from an earlier lap may survive.
    TExportRow row = LapExportRow(lane, "0:05:000", 0, 0, 0, 0);
    for (const Case& c : cases) {
        SetLapExportTimes(row, c.lap, c.split1, c.split2, c.split3);
        EXPECT_EQ(row, LapExportRow(lane, "0:05:000", c.lap, c.split1, c.split2, c.split3)) << c.lap << " " << c.split1;
    }
}

} // namespace SessionResultsTest
} // namespace kv::test
