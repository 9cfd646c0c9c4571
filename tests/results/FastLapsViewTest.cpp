// The fast-lap viewer without its window: filters, limits, cells, speeds,
// and the change and delete scopes on small tables.
#include "results/FastLapsView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/DateText.h"
#include "core/MyMath.h"
#include "model/SectionStyle.h"
#include "model/TrackSection.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "ResultsFixture.h"

namespace kv::test {
namespace FastLapsViewTest {

// Base day number for the records; the filter table adds 1 and 2 days to get three distinct dates.
constexpr int32_t kDay = 739000;

// A lap of driver d on lane l in session mode m, every material 1.
TFastLap Lap(int32_t time, uint8_t driver = 1, uint8_t lane = 1, uint8_t mode = 1, int32_t date = kDay)
{
    // Every material reference is set to 1 so that each filter test changes only the field it
    // checks. Driver is then overwritten with the given value.
    TFastLap r;
    r.Type = kFastLapSingle;
    r.Mode = mode;
    r.Date = date;
    r.LapTime = time;
    r.Material.Car = r.Material.Driver = r.Material.Magnet = r.Material.Weight = r.Material.Voltage = r.Material.Tyre =
        r.Material.Controller = r.Material.Gear = 1;
    r.Material.Driver = driver;
    r.Lane = lane;
    return r;
}

TFastLap Average(int32_t time, int32_t laps, uint8_t lane = 1)
{
    // Averages are Anna's laps on mode 1 at kDay. Only the type and the lap count differ from a
    // single lap.
    TFastLap r = Lap(time, 1, lane);
    r.Type = kFastLapAverage;
    r.Laps = laps;
    return r;
}

class FastLapsViewTest : public ResultsTest {
protected:
    FastLapsViewTest()
    {
        // Speed texts depend on the unit system, so it is fixed to metric before anything is
        // built.
        GMA().SetUnitSystem(kUnitMetric);
        InitKVGlobals();
        FastLapTableSeq().SetDefault();
        // Drivers, cars and car types are added in this order, so the tests refer to them by
        // position: Anna 1, Ben 2, Carl 3; Blue 1, Green 2, Red 3; F1 1, GT 2.
        for (const char* name : {"Anna", "Ben", "Carl"})
            EXPECT_TRUE(Drivers().Add(name));
        for (const char* name : {"Blue", "Green", "Red"})
            EXPECT_TRUE(Cars().Add(name, "", "", false));
        for (const char* name : {"F1", "GT"})
            EXPECT_TRUE(CarTypes().Add(name));
        // Blue and Red are GT cars, Green an F1 car.
        Cars().Items(Cars().FindByName("Blue")).CarType = static_cast<uint8_t>(CarTypes().FindByName("GT"));
        Cars().Items(Cars().FindByName("Red")).CarType = static_cast<uint8_t>(CarTypes().FindByName("GT"));
        Cars().Items(Cars().FindByName("Green")).CarType = static_cast<uint8_t>(CarTypes().FindByName("F1"));
        EXPECT_NE(tracks.AddTrack("Default", 2), nullptr);
        EXPECT_NE(tracks.AddTrack("Club", 4), nullptr);
        // The view starts on track 1, "Default".
        view.SetTrack(1);
    }
    // The fixture changes global tables and options, so resetting them again keeps later tests
    // from seeing them.
    ~FastLapsViewTest() override { InitKVGlobals(); }

    TFastLaps& Table(int32_t track = 1) { return tracks.Items(track).FastLaps; }
    // Sort keeps the rows in ascending lap time, which every expected list below follows.
    // FillDates rebuilds the view's date list that the Date filter rows index into.
    void Fill(const std::vector<TFastLap>& records, int32_t track = 1)
    {
        for (const TFastLap& r : records)
            Table(track).Append(r);
        Table(track).Sort();
        view.FillDates();
    }
    // Only the listed records, by their lap times.
    std::vector<int32_t> Listed()
    {
        std::vector<int32_t> times;
        for (int row = 0; row < view.RowCount(); ++row)
            times.push_back(Table().Records(view.RecordOfRow(row)).LapTime);
        return times;
    }
    std::vector<int32_t> Stored(int32_t track = 1)
    {
        std::vector<int32_t> times;
        for (int32_t i = 1; i <= Table(track).Count(); ++i)
            times.push_back(Table(track).Records(i).LapTime);
        return times;
    }
    static int Car(const char* name) { return Cars().FindByName(name); }
    static int Driver(const char* name) { return Drivers().FindByName(name); }
    static int CarType(const char* name) { return CarTypes().FindByName(name); }
    void ShowOnly(std::vector<uint8_t> columns)
    {
        FastLapTableSeq().ClearAll();
        for (uint8_t c : columns)
            FastLapTableSeq().Append(c);
    }

    TTracks tracks;
    TLaneLengths laneLengthsAsked{};
    int lengthCalls = 0;
    // Lane lengths come through this callback, which counts its calls. Tests can then check that
    // an Update asks for the lengths once, and only when a speed column is shown.
    TFastLapsView view{tracks, [this](int32_t) {
                           ++lengthCalls;
                           return laneLengthsAsked;
                       }};
    TFastLapFilterInput input;
};

// --- Filters ---------------------------------------------------------------

struct FilterCase {
    const char* name;
    std::function<void(TFastLapFilterInput&)> choose;
    std::vector<int32_t> listed;
};

class FastLapsFilter : public FastLapsViewTest, public ::testing::WithParamInterface<FilterCase> {};

// Seven records: drivers 1-3 (Anna, Ben, Carl by table position), lanes,
// modes, dates and cars chosen so every filter keeps a different set.
std::vector<TFastLap> FilterTable()
{
    // Modes 1 to 4 appear as event types. Dates are kDay for records 1, 2, 6 and 7, kDay + 1 for
    // records 3 and 4, and kDay + 2 for record 5. The averages have 12 and 4 laps on lanes 2 and
    // 3.
    std::vector<TFastLap> r{Lap(5000, 1, 1, 1, kDay),     Lap(5100, 2, 2, 2, kDay),     Lap(5200, 3, 3, 3, kDay + 1),
                            Lap(5300, 1, 3, 4, kDay + 1), Lap(5400, 2, 1, 1, kDay + 2), Average(5500, 12, 2),
                            Average(5600, 4, 3)};
    // Cars by table position: Blue 1, Green 2, Red 3.
    const uint8_t cars[] = {1, 2, 3, 1, 2, 3, 1};
    for (size_t i = 0; i < r.size(); ++i)
        r[i].Material.Car = cars[i];
    return r;
}

TEST_P(FastLapsFilter, ListsTheMatchingRecordsInTableOrder)
{
    Fill(FilterTable());
    GetParam().choose(input);
    view.Update(input);
    EXPECT_EQ(Listed(), GetParam().listed);
    // With no rows the count text is "---"; otherwise it is the number of rows followed by the
    // Records message.
    EXPECT_EQ(view.NumberText(), GetParam().listed.empty()
                                     ? std::string("---")
                                     : std::to_string(GetParam().listed.size()) + " " +
                                           GMA().GetMessage("FastLapsDlg", "Records"));
}

// Event-type rows count from 1 as modes, so {2, 4} keeps modes 2 and 4 (5100 and 5300). Date row 0
// is "Any", so row 2 is the second distinct day, kDay + 1 (5200 and 5300).
INSTANTIATE_TEST_SUITE_P(
    Cases, FastLapsFilter,
    ::testing::Values(
        FilterCase{"NothingChosen", [](TFastLapFilterInput&) {}, {5000, 5100, 5200, 5300, 5400, 5500, 5600}},
        FilterCase{"OneDriver", [](TFastLapFilterInput& i) { i.Rows(TFastLapList::Driver) = {2}; }, {5100, 5400}},
        FilterCase{"AnyRowAmongChosenMeansAny",
                   [](TFastLapFilterInput& i) { i.Rows(TFastLapList::Driver) = {2, 0}; },
                   {5000, 5100, 5200, 5300, 5400, 5500, 5600}},
        FilterCase{"TwoDriversOnOneLane",
                   [](TFastLapFilterInput& i) {
                       // Lists combine as an intersection: driver 1 or 3 and lane 3 keeps 5200
                       // (Carl), 5300 (Anna) and the average 5600 (Anna).
                       i.Rows(TFastLapList::Driver) = {1, 3};
                       i.Rows(TFastLapList::Lane) = {3};
                   },
                   {5200, 5300, 5600}},
        FilterCase{"EventTypes", [](TFastLapFilterInput& i) { i.Rows(TFastLapList::EventType) = {2, 4}; },
                   {5100, 5300}},
        FilterCase{"DateRow", [](TFastLapFilterInput& i) { i.Rows(TFastLapList::Date) = {2}; }, {5200, 5300}},
        FilterCase{"SingleLapsOnly", [](TFastLapFilterInput& i) { i.RaceFlag = kFastLapSingle; },
                   {5000, 5100, 5200, 5300, 5400}},
        FilterCase{"AveragesOfAtLeastTenLaps",
                   [](TFastLapFilterInput& i) {
                       // The laps text is left at its default, and these cases expect it to act as
                       // ten: the 12-lap average passes "at least", the 4-lap average passes "at
                       // most".
                       i.RaceFlag = kFastLapAverage;
                       i.LapsRelation = kLapsAtLeast;
                   },
                   {5500}},
        FilterCase{"AveragesOfAtMostTenLaps",
                   [](TFastLapFilterInput& i) {
                       i.RaceFlag = kFastLapAverage;
                       i.LapsRelation = kLapsAtMost;
                   },
                   {5600}},
        FilterCase{"OneCar", [](TFastLapFilterInput& i) { i.Rows(TFastLapList::Car) = {2}; }, {5100, 5400}},
        FilterCase{"CarTypeWithoutCarTakesEveryCarOfTheType",
                   [](TFastLapFilterInput& i) { i.Rows(TFastLapList::CarType) = {2}; },   // GT: Blue, Red
                   {5000, 5200, 5300, 5500, 5600}},
        FilterCase{"CarTypeWithOneOfItsCars",
                   [](TFastLapFilterInput& i) {
                       // A car chosen within the type narrows it: only Red's records 3 and 6
                       // remain.
                       i.Rows(TFastLapList::CarType) = {2};
                       i.Rows(TFastLapList::Car) = {3};
                   },
                   {5200, 5500}},
        FilterCase{"CarTypeWithOnlyACarOfAnotherTypeListsNothing",
                   [](TFastLapFilterInput& i) {
                       i.Rows(TFastLapList::CarType) = {2};
                       // The car list and the type list both apply, so no record can satisfy both
                       // and nothing is listed.
                       i.Rows(TFastLapList::Car) = {2};   // Green is an F1 car
                   },
                   {}},
        FilterCase{"CarTypeAnyRowLeavesTheCarList",
                   [](TFastLapFilterInput& i) {
                       // Row 0 among the chosen rows switches the type filter off, so only car 2
                       // (Green) filters.
                       i.Rows(TFastLapList::CarType) = {0, 2};
                       i.Rows(TFastLapList::Car) = {2};
                   },
                   {5100, 5400}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(FastLapsViewTest, AHiddenMaterialListFiltersNothing)
{
    Fill(FilterTable());
    Table().Records(1).Material.Magnet = 2;
    input.Rows(TFastLapList::Magnet) = {2};
    // While magnets are marked unused, the Magnet list is ignored even though a row is chosen.
    BasicDataUsage().SetMagnetsUsed(false);
    view.Update(input);
    EXPECT_EQ(view.RowCount(), 7);
    BasicDataUsage().SetMagnetsUsed(true);
    view.Update(input);
    // Marked used again, the same choice keeps only record 1, the one with magnet 2.
    EXPECT_EQ(Listed(), (std::vector<int32_t>{5000}));
}

TEST_F(FastLapsViewTest, DatesAreTheDistinctDaysAscending)
{
    Fill({Lap(5000, 1, 1, 1, kDay + 5), Lap(5100, 1, 1, 1, kDay), Lap(5200, 1, 1, 1, kDay + 5),
          Lap(5300, 1, 1, 1, kDay + 2)});
    // Three distinct days from four records, sorted ascending however the records are ordered.
    EXPECT_EQ(view.Dates(), (std::vector<int32_t>{kDay, kDay + 2, kDay + 5}));
    const std::vector<std::string> rows = TFastLapsView::ListRows(TFastLapList::Date, view.Dates());
    // ListRows puts "Any" in front, so there is one row more than dates and row 2 is the second
    // date.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], GMA().GetMessage("FastLapsDlg", "Any"));
    EXPECT_EQ(rows[2], DayNumberToDateText(kDay + 2));
}

TEST_F(FastLapsViewTest, TheLapsValueOutsideItsRangeBecomesTen)
{
    Fill({Average(5000, 9), Average(5100, 10), Average(5200, 11)});
    input.RaceFlag = kFastLapAverage;
    input.LapsRelation = kLapsEqual;
    // "2" and "20000" lie outside the accepted range, "ten" does not parse, and "" is empty. Each
    // is written back into the input as "10" and filtered as ten laps, so only the 10-lap average
    // matches.
    for (const char* text : {"2", "20000", "ten", ""}) {
        input.LapsText = text;
        view.Update(input);
        EXPECT_EQ(input.LapsText, "10") << text;
        EXPECT_EQ(Listed(), (std::vector<int32_t>{5100})) << text;
    }
    input.LapsText = "11";
    view.Update(input);
    EXPECT_EQ(input.LapsText, "11");
    EXPECT_EQ(Listed(), (std::vector<int32_t>{5200}));
}

// --- Limits ----------------------------------------------------------------

struct RangeCase {
    const char* name;
    TFastLapLimits limits;
    int32_t first;
    int32_t last;
};

class FastLapsRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FastLapsRange, KeepsAtLeastOneRecord)
{
    const std::vector<int32_t> laps{5000, 5100, 5200, 5300, 5400};
    // The records are passed by a 1-based index. The limits are count, upper time and lower time,
    // with -1 meaning off; First and Last are 1-based.
    const TFastLapRange r =
        LimitRange(5, GetParam().limits, [&laps](int32_t k) { return laps[static_cast<size_t>(k - 1)]; });
    EXPECT_EQ(r.First, GetParam().first);
    EXPECT_EQ(r.Last, GetParam().last);
}

// Upper 5200 stops before the first time of 5200 or more, record 3, so the last is 2. Upper 4000
// cuts everything but still keeps record 1. Lower 5300 starts at record 4. With count 1 and lower
// 5300, the count cut to one record wins. With count 4 then upper 5150, the first four are taken
// and cut again after 5100.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastLapsRange,
    ::testing::Values(RangeCase{"NoLimit", {}, 1, 5}, RangeCase{"Count", {3, -1, -1}, 1, 3},
                      RangeCase{"CountAboveTheMatches", {9, -1, -1}, 1, 5},
                      RangeCase{"UpperCutsAtTheFirstSlowerOrEqual", {-1, 5200, -1}, 1, 2},
                      RangeCase{"UpperFasterThanTheRecordStillListsIt", {-1, 4000, -1}, 1, 1},
                      RangeCase{"LowerStartsAtTheFirstSlowerOrEqual", {-1, -1, 5300}, 4, 5},
                      RangeCase{"LowerSlowerThanEveryRecordListsAll", {-1, -1, 9000}, 1, 5},
                      RangeCase{"LowerAtTheLastKeepsOne", {-1, -1, 5400}, 5, 5},
                      RangeCase{"LowerBeyondTheCountListsTheCounted", {1, -1, 5300}, 1, 1},
                      RangeCase{"CountThenUpper", {4, 5150, -1}, 1, 2}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(FastLapsViewTest, ABadCountTurnsTheLimitOffAndShowsFifty)
{
    Fill({Lap(5000), Lap(5100), Lap(5200)});
    input.CountOn = true;
    // A count that is zero, negative or does not parse is replaced by "50" in the input, and the
    // count limit is switched off, so all three records show.
    for (const char* text : {"0", "-3", "x", ""}) {
        input.CountText = text;
        view.Update(input);
        EXPECT_EQ(input.CountText, "50") << text;
        EXPECT_EQ(view.RowCount(), 3) << text;
        EXPECT_FALSE(view.Limits().Any()) << text;
    }
    input.CountText = "2";
    view.Update(input);
    EXPECT_EQ(view.RowCount(), 2);
    // A valid count turns the limit on with that value.
    EXPECT_EQ(view.Limits().Count, 2);
    input.CountOn = false;
    view.Update(input);
    EXPECT_EQ(view.RowCount(), 3);
}

TEST_F(FastLapsViewTest, ABadTimeTurnsTheLimitOffAndOffersTheRecordPlusSevenPercent)
{
    Fill({Lap(5000), Lap(5100), Lap(5400)});
    // The offered time is the best lap plus 7 percent: 5000 × 1.07 = 5350 ms.
    EXPECT_EQ(view.RestrictTimeText(), "0:05:350");
    input.TimeOn = true;
    // The first two have the wrong form or milliseconds above 999, the third does not parse, and
    // the fourth is too large. Each is replaced by the offered time, and the limit is off.
    for (const char* text : {"5:1", "0:05:1000", "abc", "99999999999:00:000"}) {
        input.TimeText = text;
        view.Update(input);
        EXPECT_EQ(input.TimeText, "0:05:350") << text;
        EXPECT_EQ(view.RowCount(), 3) << text;
    }
    input.TimeText = "0:05:200";
    view.Update(input);
    // As an upper limit 5200 stops at the first time not below it, so 5000 and 5100 remain.
    EXPECT_EQ(Listed(), (std::vector<int32_t>{5000, 5100}));
    input.TimeIsUpper = false;
    view.Update(input);
    // As a lower limit the list starts at the first record of 5200 or more, 5400.
    EXPECT_EQ(Listed(), (std::vector<int32_t>{5400}));
}

TEST_F(FastLapsViewTest, TheOfferedTimeOfAnEmptyTableIsFiveSeconds)
{
    // With no record the offer falls back to 5000 ms, and the best lap shows "---".
    EXPECT_EQ(view.RestrictTimeText(), "0:05:000");
    EXPECT_EQ(view.BestLapText(), "---");
    Fill({Lap(4321)});
    EXPECT_EQ(view.BestLapText(), "0:04:321");
    // round(1.07 x 4321) = round(4623.47)
    EXPECT_EQ(view.RestrictTimeText(), "0:04:623");
}

// --- Cells -----------------------------------------------------------------

TEST_F(FastLapsViewTest, RankAndPercentNameTheTablePlaceWhenTheListSkipsRecords)
{
    // Ben holds table places 2 and 4 (5500 and 6600).
    Fill({Lap(5000, 1), Lap(5500, 2), Lap(6000, 1), Lap(6600, 2)});
    ShowOnly({FastLapColumn::Rank, FastLapColumn::Percent, FastLapColumn::Driver, FastLapColumn::Time});
    input.Rows(TFastLapList::Driver) = {2};
    view.Update(input);
    ASSERT_EQ(view.RowCount(), 2);
    EXPECT_EQ(view.Cell(0, 0), "1 (2)");
    // In a filtered list both numbers are shown. Rank gives the list place, then the table place
    // in brackets. Percent compares with the first listed lap, then with the table's best: 5500 /
    // 5500 = 100 and 5500 / 5000 = 110.
    EXPECT_EQ(view.Cell(0, 1), "100 (110)");
    EXPECT_EQ(view.Cell(1, 0), "2 (4)");
    // 6600 / 5500 = 120 and 6600 / 5000 = 132.
    EXPECT_EQ(view.Cell(1, 1), "120 (132)");
    EXPECT_EQ(view.Cell(1, 2), "Ben");
    EXPECT_EQ(view.Cell(1, 3), "0:06:600");
    input.Rows(TFastLapList::Driver) = {};
    view.Update(input);
    // Without a filter, list and table places agree and the bracketed part is left out.
    EXPECT_EQ(view.Cell(1, 0), "2");
    EXPECT_EQ(view.Cell(1, 1), "110");
}

TEST_F(FastLapsViewTest, SectorsComeFromTheSplitsTheRecordHolds)
{
    TFastLap twoSplits = Lap(6000);
    twoSplits.SplitCount = 2;
    twoSplits.Splits = {1500, 3500, 9999};   // the third is not held
    TFastLap none = Lap(7000);
    Fill({twoSplits, none});
    ShowOnly({FastLapColumn::Sector1, FastLapColumn::Sector2, FastLapColumn::Sector3, FastLapColumn::Sector4});
    view.Update(input);
    // Sector 1 is the first split (1500) and sector 2 is the difference 3500 - 1500 = 2000. The
    // unheld third sector shows 0, and sector 4 is the lap minus the last held split, 6000 - 3500
    // = 2500.
    EXPECT_EQ(view.Cell(0, 0), "0:01:500");
    EXPECT_EQ(view.Cell(0, 1), "0:02:000");
    EXPECT_EQ(view.Cell(0, 2), "0:00:000");
    EXPECT_EQ(view.Cell(0, 3), "0:02:500");
    // With no splits, sector 4 is the whole lap.
    EXPECT_EQ(view.Cell(1, 3), "0:07:000");
}

TEST_F(FastLapsViewTest, TextsOfModeTypeLapsDateAndMaterial)
{
    TFastLap lap = Lap(5000, 3, 4, 4, kDay);
    lap.Material.Car = 2;
    TFastLap unknownMode = Average(6000, 7);
    unknownMode.Mode = 0;
    TFastLap noLaps = Average(7000, 0);
    Fill({lap, unknownMode, noLaps});
    ShowOnly({FastLapColumn::Mode, FastLapColumn::Type, FastLapColumn::Laps, FastLapColumn::Date,
              FastLapColumn::Lane, FastLapColumn::Car});
    view.Update(input);
    const auto msg = [](const char* g, const char* k) { return GMA().GetMessage(g, k); };
    // Mode 4 takes its text from the championship dialog's club race. A single lap's type reads as
    // lap time, and its laps cell is Unknown.
    EXPECT_EQ(view.Cell(0, 0), msg("ChampionshipsDlg", "Clubrace"));
    EXPECT_EQ(view.Cell(0, 1), msg("FastLapsDlg", "LapTime"));
    EXPECT_EQ(view.Cell(0, 2), msg("FastLapsDlg", "Unknown"));
    EXPECT_EQ(view.Cell(0, 3), DayNumberToDateText(kDay));
    EXPECT_EQ(view.Cell(0, 4), "4");
    EXPECT_EQ(view.Cell(0, 5), "Green");
    // Mode 0 has no text and shows Unknown. An average shows its lap count, except an average with
    // 0 laps, which shows Unknown.
    EXPECT_EQ(view.Cell(1, 0), msg("FastLapsDlg", "Unknown"));
    EXPECT_EQ(view.Cell(1, 1), msg("FastLapsDlg", "Avg"));
    EXPECT_EQ(view.Cell(1, 2), "7");
    EXPECT_EQ(view.Cell(2, 2), msg("FastLapsDlg", "Unknown"));
}

TEST_F(FastLapsViewTest, AReferenceTheTablesDoNotHoldShowsTheirEntryZero)
{
    TFastLap lap = Lap(5000, 200);
    Fill({lap});
    ShowOnly({FastLapColumn::Driver});
    view.Update(input);
    // Driver 200 is outside the drivers table, so the cell shows the DisplayText of entry 0.
    EXPECT_EQ(view.Cell(0, 0), Drivers().Items(0).DisplayText());
}

// --- Speeds ----------------------------------------------------------------

struct SpeedCase {
    const char* name;
    TFastLap record;
    int32_t laneLength;
    int32_t scale;
    uint8_t units;
    std::string text;
};

class FastLapsSpeed : public ResultsTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FastLapsSpeed, IsLengthOverTimeAndAtTheModelScale)
{
    GMA().SetUnitSystem(GetParam().units);
    // Lane lengths are in millimetres and lap times in ms. For example, 20000 mm in 5000 ms is 4
    // m/s = 14.4 km/h, and at scale 32 that gives 460.8 km/h in brackets. The number in front of
    // the point is padded to width 4.
    EXPECT_EQ(FastLapSpeedText(GetParam().record, GetParam().laneLength, GetParam().scale), GetParam().text);
    GMA().SetUnitSystem(kUnitMetric);
}

// 10000 mm in 10 s is 1 m/s = 3.6 km/h, ×24 = 86.4. The average case shows 100 m/s = 360 km/h and
// 360 × 32 = 11520, whose width goes beyond the padding. An average without laps or a lap of time
// 0 gives 0.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastLapsSpeed,
    ::testing::Values(SpeedCase{"Lap", Lap(5000), 20000, 32, kUnitMetric, "14.4 km/h (460.8 km/h)"},
                      SpeedCase{"PaddedToFour", Lap(10000), 10000, 24, kUnitMetric, " 3.6 km/h (86.4 km/h)"},
                      // 14.4 km/h is 8.948 mph.
                      SpeedCase{"Imperial", Lap(5000), 20000, 32, kUnitImperial, " 8.9 mph (286.3 mph)"},
                      SpeedCase{"AverageCountsEveryLap", Average(5000, 16000), 500000, 32, kUnitMetric,
                                "360.0 km/h (11520.0 km/h)"},
                      SpeedCase{"AverageWithoutLaps", Average(5000, 0), 20000, 32, kUnitMetric,
                                " 0.0 km/h ( 0.0 km/h)"},
                      SpeedCase{"NoTime", Lap(0), 20000, 32, kUnitMetric, " 0.0 km/h ( 0.0 km/h)"}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(FastLapsViewTest, SpeedsTakeTheRecordsLaneAndTheTracksScale)
{
    laneLengthsAsked = {20000, 10000, 0, 0, 0, 0, 0, 0};
    KVGlobals().Scale = 24;
    Fill({Lap(5000, 1, 1), Lap(5000, 1, 2), Lap(5000, 1, 9)});
    ShowOnly({FastLapColumn::Lane, FastLapColumn::Speed});
    view.Update(input);
    // One Update asks for the lane lengths once, for the shown track, however many rows need a
    // speed.
    EXPECT_EQ(lengthCalls, 1);
    EXPECT_EQ(view.Cell(0, 1), "14.4 km/h (345.6 km/h)");
    // Lane 2 is 10000 mm: 2 m/s = 7.2 km/h, ×24 = 172.8. Lane 9 lies past the eight lengths and
    // gives 0.0.
    EXPECT_EQ(view.Cell(1, 1), " 7.2 km/h (172.8 km/h)");
    EXPECT_EQ(view.Cell(2, 1), " 0.0 km/h ( 0.0 km/h)");
    // Without the speed column the lane lengths are not asked for.
    ShowOnly({FastLapColumn::Lane});
    view.Update(input);
    EXPECT_EQ(lengthCalls, 1);
}

TEST_F(FastLapsViewTest, TrackOneTakesTheLaneLengthsOfTheTimingOptions)
{
    KVGlobals().LaneLengths = {11000, 12000, 13000, 14000, 15000, 16000, 17000, 18000};
    // For track 1 the lane lengths are the global timing options.
    EXPECT_EQ(TrackLaneLengths(tracks, TrackSystems(), 1), KVGlobals().LaneLengths);
    // Built without a callback, the view measures lanes with TrackLaneLengths and uses the
    // program's scale.
    TFastLapsView programs(tracks);
    Fill({Lap(5000, 1, 2)});
    ShowOnly({FastLapColumn::Speed});
    // 12000 mm in 5 s is 2.4 m/s = 8.64 km/h, shown as 8.6; ×32 = 276.48, shown as 276.5.
    programs.Update(input);
    // 12000 mm in 5 s at the program's scale 32.
    EXPECT_EQ(programs.Cell(0, 0), " 8.6 km/h (276.5 km/h)");
}

// A track laid out of straights in a catalogue of its own: every lane is
// as long as the pieces together.
class FastLapsLaidOut : public FastLapsViewTest {
protected:
    FastLapsLaidOut()
    {
        TEStyles().Clear();
        TEStyles().Add("Screen");
        // The fixed numbers set up the system. Later speed texts show its scale as 24.
        TTrackSystem* sys = systems.AddSystem({"G", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
        TSectionKindValues v;
        v.Name = "S500";
        v.Kind = 1;
        v.PiecesPer180 = 1;
        // Every lane of the straight is 500 mm, so ten pieces make 5000 mm per lane.
        v.Length = v.LaneLength1 = v.LaneLength2 = 500;
        v.LaneSpacing = sys->LaneSpacing;
        const TTrackSection* straight = sys->AddTrackSectionKind(v);
        EXPECT_NE(laidOut.AddTrack("Default", 2), nullptr);
        TTrack* track = laidOut.AddTrack("Straights", 2);
        // Ten straights go onto the "Straights" track, index 2; "Default" at index 1 stays without
        // a layout.
        for (int i = 0; i < 10; ++i)
            track->Layout.AddSectionToTrack(1, straight->SystemId, 0, false, false, false, false, false, straight->Id);
    }
    // The styles are global, so the ones added here are cleared again.
    ~FastLapsLaidOut() override { TEStyles().Clear(); }

    TTrackSystems systems;
    TTracks laidOut{&systems};
};

TEST_F(FastLapsLaidOut, OtherTracksTakeTheirMeasuredLayout)
{
    // The lengths are measured from the layout: 10 × 500 = 5000 mm on both lanes.
    const TLaneLengths lengths = TrackLaneLengths(laidOut, systems, 2);
    EXPECT_EQ(lengths[0], 5000);
    EXPECT_EQ(lengths[1], 5000);
    TFastLapsView onLayout(laidOut, [this](int32_t track) { return TrackLaneLengths(laidOut, systems, track); });
    onLayout.SetTrack(2);
    laidOut.Items(2).FastLaps.Append(Lap(5000, 1, 1));
    FastLapTableSeq().ClearAll();
    FastLapTableSeq().Append(FastLapColumn::Speed);
    onLayout.Update(input);
    // 5000 mm in 5000 ms is 1 m/s = 3.6 km/h; at the system's scale 24, 86.4 km/h.
    EXPECT_EQ(onLayout.Cell(0, 0), " 3.6 km/h (86.4 km/h)");
}

TEST_F(FastLapsViewTest, ChoosingAnotherTrackDropsTheRows)
{
    Fill({Lap(5000), Lap(5100)});
    view.Update(input);
    ASSERT_EQ(view.RowCount(), 2);
    view.SetTrack(1);
    // Choosing the track already shown keeps the rows.
    EXPECT_EQ(view.RowCount(), 2);
    view.SetTrack(2);
    // Another track drops the rows until the next Update, and the count text falls back to "---".
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_EQ(view.NumberText(), "---");
    // A Yes is ready for any question, yet a delete by a row that no longer exists returns false
    // and leaves track 1's records.
    ui.Answer(ModalResult::Yes);
    EXPECT_FALSE(view.Delete(FastLapScope::Selected, {0}));
    EXPECT_EQ(Table(1).Count(), 2);
}

// --- Deletes ---------------------------------------------------------------

class FastLapsDelete : public FastLapsViewTest {
protected:
    // Ten records 5000, 5100, ... 5900; records 4, 7 and 9 by Ben, the
    // rest by Anna.
    void FillTen()
    {
        std::vector<TFastLap> r;
        for (int i = 1; i <= 10; ++i)
            r.push_back(Lap(4900 + 100 * i, (i == 4 || i == 7 || i == 9) ? 2 : 1));
        Fill(r);
    }
};

TEST_F(FastLapsDelete, ThreeSelectedRowsRemoveExactlyTheirRecords)
{
    FillTen();
    view.Update(input);
    ui.Answer(ModalResult::Yes);
    // Rows in any order: the records go highest first.
    EXPECT_TRUE(view.Delete(FastLapScope::Selected, {6, 3, 8}));
    EXPECT_EQ(Stored(), (std::vector<int32_t>{5000, 5100, 5200, 5400, 5500, 5700, 5900}));
    // After a delete the view has no rows until it is updated again.
    EXPECT_EQ(view.RowCount(), 0);
}

TEST_F(FastLapsDelete, RowsOfAFilteredListDeleteTheirRecords)
{
    FillTen();
    input.Rows(TFastLapList::Driver) = {2};
    view.Update(input);
    ASSERT_EQ(view.RowCount(), 3);
    ui.Answer(ModalResult::Yes);
    // In the filtered list, rows 0 to 2 are Ben's 5300, 5600 and 5800, so rows 2 and 0 delete 5800
    // and 5300 and keep 5600.
    EXPECT_TRUE(view.Delete(FastLapScope::Selected, {2, 0}));
    EXPECT_EQ(Stored(), (std::vector<int32_t>{5000, 5100, 5200, 5400, 5500, 5600, 5700, 5900}));
}

TEST_F(FastLapsDelete, NoDeletesNothing)
{
    FillTen();
    view.Update(input);
    // Each scope asks first. A No returns false and removes nothing, and the rows stay as they
    // were.
    for (int scope : {FastLapScope::Selected, FastLapScope::Listed, FastLapScope::Track, FastLapScope::AllTracks}) {
        ui.Answer(ModalResult::No);
        EXPECT_FALSE(view.Delete(scope, {0, 1})) << scope;
    }
    EXPECT_EQ(Table().Count(), 10);
    EXPECT_EQ(view.RowCount(), 10);
}

TEST_F(FastLapsDelete, SelectedWithoutARowDeletesNothing)
{
    FillTen();
    view.Update(input);
    ui.Answer(ModalResult::Yes);
    // The Selected scope with an empty row list returns false even after a Yes.
    EXPECT_FALSE(view.Delete(FastLapScope::Selected, {}));
    EXPECT_EQ(Table().Count(), 10);
}

TEST_F(FastLapsDelete, AllListedDeletesTheListedRecords)
{
    FillTen();
    input.Rows(TFastLapList::Driver) = {2};
    view.Update(input);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(view.Delete(FastLapScope::Listed, {}));
    EXPECT_EQ(Stored(), (std::vector<int32_t>{5000, 5100, 5200, 5400, 5500, 5700, 5900}));
    // An unlimited listed delete asks one question only.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(FastLapsDelete, AllListedOfALimitedListAsksAgain)
{
    FillTen();
    input.CountOn = true;
    // The count limit 3 cuts the listing to 5000, 5100 and 5200.
    input.CountText = "3";
    view.Update(input);
    ui.Answer(ModalResult::Yes);
    ui.Answer(ModalResult::No);
    // A limited list brings a second warning question (ListLimited). A No there stops the delete
    // even after the first Yes.
    EXPECT_FALSE(view.Delete(FastLapScope::Listed, {}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, GMA().GetMessage("FastLapsDlg", "ListLimited"));
    EXPECT_EQ(ui.messages[1].kind, TMsgDlgType::Warning);
    EXPECT_EQ(Table().Count(), 10);
    ui.Answer(ModalResult::Yes);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(view.Delete(FastLapScope::Listed, {}));
    // Two Yes answers delete the three listed records, and the records cut off by the limit stay.
    EXPECT_EQ(Stored(), (std::vector<int32_t>{5300, 5400, 5500, 5600, 5700, 5800, 5900}));
}

TEST_F(FastLapsDelete, AnEmptyListHasNothingToDelete)
{
    FillTen();
    // Without an Update the view has no rows, so Delete returns false before asking anything.
    EXPECT_FALSE(view.Delete(FastLapScope::Listed, {}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FastLapsDelete, TrackAndAllTracks)
{
    FillTen();
    Fill({Lap(4000), Lap(4100)}, 2);
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(view.Delete(FastLapScope::Track, {}));
    EXPECT_EQ(Table(1).Count(), 0);
    // The Track scope empties only the shown track.
    EXPECT_EQ(Table(2).Count(), 2);
    FillTen();
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(view.Delete(FastLapScope::AllTracks, {}));
    EXPECT_EQ(Table(1).Count(), 0);
    EXPECT_EQ(Table(2).Count(), 0);
    // The AllTracks scope empties every track, and its question is the DelAll message.
    EXPECT_EQ(ui.messages.back().text, GMA().GetMessage("FastLapsDlg", "DelAll"));
}

// --- Changes ---------------------------------------------------------------

class FastLapsChange : public FastLapsViewTest {
protected:
    // Anna on lane 3 (records 1 and 3) and Ben on lane 1 (record 2), all car
    // 1; track 2 holds one lap of Carl on lane 2.
    void FillMixed()
    {
        // Each track's table is sorted separately, so track 2's single lap stays on its own.
        Fill({Lap(5000, 1, 3), Lap(5100, 2, 1), Lap(5200, 1, 3)});
        Fill({Lap(4000, 3, 2)}, 2);
    }
    static TFastLapChange CarOnly(const TFastLapChange& preset, int car)
    {
        TFastLapChange chosen = preset;
        // Copies the presets and changes only the car, so the changed values hold nothing but the
        // car.
        chosen[static_cast<size_t>(TFastLapChangeKind::Car)] = car;
        return chosen;
    }
    std::vector<std::array<int, 3>> DriverLaneCar(int32_t track = 1)
    {
        std::vector<std::array<int, 3>> v;
        for (int32_t i = 1; i <= Table(track).Count(); ++i) {
            const TFastLap& r = Table(track).Records(i);
            v.push_back({r.Material.Driver, r.Lane, r.Material.Car});
        }
        return v;
    }
};

TEST_F(FastLapsChange, PresetsComeFromTheListedRowsWhereTheyAgree)
{
    FillMixed();
    input.Rows(TFastLapList::Driver) = {1};
    view.Update(input);
    const TFastLapChange p = view.ChangePresets();
    // Anna's listed records agree on driver 1, lane 3 and car 1, so all three become presets.
    EXPECT_EQ(p[static_cast<size_t>(TFastLapChangeKind::Driver)], 1);
    EXPECT_EQ(p[static_cast<size_t>(TFastLapChangeKind::Lane)], 3);
    EXPECT_EQ(p[static_cast<size_t>(TFastLapChangeKind::Car)], 1);
    input.Rows(TFastLapList::Driver) = {};
    view.Update(input);
    const TFastLapChange all = view.ChangePresets();
    // Over all three records the drivers and lanes differ, so those presets are 0. All three
    // records share car 1, so that preset remains.
    EXPECT_EQ(all[static_cast<size_t>(TFastLapChangeKind::Driver)], 0);
    EXPECT_EQ(all[static_cast<size_t>(TFastLapChangeKind::Lane)], 0);
    EXPECT_EQ(all[static_cast<size_t>(TFastLapChangeKind::Car)], 1);
}

TEST_F(FastLapsChange, OnlyTheChangedValueReachesTheWholeTrack)
{
    FillMixed();
    input.Rows(TFastLapList::Driver) = {1};
    view.Update(input);
    const TFastLapChange preset = view.ChangePresets();
    ui.Answer(ModalResult::Yes);
    // Track scope reaches every record of the shown track, including Ben's, which is not listed.
    // Only the value that differs from the preset is written.
    EXPECT_TRUE(view.Change(FastLapScope::Track, {}, preset, CarOnly(preset, 3)));
    // Ben keeps his driver and lane; every record gets car 3.
    EXPECT_EQ(DriverLaneCar(), (std::vector<std::array<int, 3>>{{1, 3, 3}, {2, 1, 3}, {1, 3, 3}}));
    // Track 2 is untouched by the Track scope.
    EXPECT_EQ(DriverLaneCar(2), (std::vector<std::array<int, 3>>{{3, 2, 1}}));
}

TEST_F(FastLapsChange, OnlyTheChangedValueReachesAllTracks)
{
    FillMixed();
    input.Rows(TFastLapList::Driver) = {1};
    view.Update(input);
    const TFastLapChange preset = view.ChangePresets();
    ui.Answer(ModalResult::Yes);
    // AllTracks also rewrites track 2's record, and again only the car.
    EXPECT_TRUE(view.Change(FastLapScope::AllTracks, {}, preset, CarOnly(preset, 2)));
    EXPECT_EQ(DriverLaneCar(), (std::vector<std::array<int, 3>>{{1, 3, 2}, {2, 1, 2}, {1, 3, 2}}));
    EXPECT_EQ(DriverLaneCar(2), (std::vector<std::array<int, 3>>{{3, 2, 2}}));
}

TEST_F(FastLapsChange, SelectedAndListedRowsChangeTheirRecords)
{
    FillMixed();
    view.Update(input);
    TFastLapChange preset = view.ChangePresets();
    TFastLapChange chosen = preset;
    chosen[static_cast<size_t>(TFastLapChangeKind::Lane)] = 8;
    ui.Answer(ModalResult::Yes);
    // Row 1 is Ben's record, whose lane becomes 8.
    EXPECT_TRUE(view.Change(FastLapScope::Selected, {1}, preset, chosen));
    EXPECT_EQ(DriverLaneCar(), (std::vector<std::array<int, 3>>{{1, 3, 1}, {2, 8, 1}, {1, 3, 1}}));

    input.Rows(TFastLapList::Lane) = {3};
    // Filtering on lane 3 lists Anna's records 1 and 3, so the Listed scope gives both driver 3.
    view.Update(input);
    preset = view.ChangePresets();
    chosen = preset;
    chosen[static_cast<size_t>(TFastLapChangeKind::Driver)] = 3;
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(view.Change(FastLapScope::Listed, {}, preset, chosen));
    EXPECT_EQ(DriverLaneCar(), (std::vector<std::array<int, 3>>{{3, 3, 1}, {2, 8, 1}, {3, 3, 1}}));
}

TEST_F(FastLapsChange, NoChangesNothingButTheListIsUpdated)
{
    FillMixed();
    view.Update(input);
    const TFastLapChange preset = view.ChangePresets();
    for (int scope : {FastLapScope::Selected, FastLapScope::Listed, FastLapScope::Track, FastLapScope::AllTracks}) {
        // A No changes nothing, yet the call returns true, so the list is still updated.
        ui.Answer(ModalResult::No);
        EXPECT_TRUE(view.Change(scope, {0}, preset, CarOnly(preset, 3))) << scope;
    }
    EXPECT_EQ(DriverLaneCar(), (std::vector<std::array<int, 3>>{{1, 3, 1}, {2, 1, 1}, {1, 3, 1}}));
    EXPECT_FALSE(view.Change(ModalResult::Cancel, {0}, preset, CarOnly(preset, 3)));
}

TEST(FastLapsChangeValues, AValueLeftAsPresetOrEmptiedChangesNothing)
{
    const TFastLapChange preset{1, 2, 0, 0, 0, 0, 0, 0, 3};
    const TFastLapChange chosen{1, 4, 0, 5, 0, 0, 0, 0, 0};
    // A value equal to its preset becomes 0, as at index 0. Index 1 keeps 4, and index 3 keeps 5
    // even though its preset was 0. Index 8 was emptied to 0 and stays 0, whatever the preset
    // held.
    EXPECT_EQ(ChangedValues(preset, chosen), (TFastLapChange{0, 4, 0, 5, 0, 0, 0, 0, 0}));
}

// --- Report ----------------------------------------------------------------

TEST_F(FastLapsViewTest, TheReportAddsMillisecondsAfterTimeAndSectors)
{
    TFastLap lap = Lap(6000);
    lap.SplitCount = 1;
    // One held split makes sector 1 equal to 2500.
    lap.Splits[0] = 2500;
    Fill({lap, Lap(7000, 2)});
    ShowOnly({FastLapColumn::Driver, FastLapColumn::Time, FastLapColumn::Sector1, FastLapColumn::Lane});
    view.Update(input);
    TGenericReport report(ReportOutput::Printer, "");
    view.BuildReport(report);
    // The first header line is the fast-laps title followed by the track name.
    ASSERT_EQ(report.Header.size(), 2u);
    EXPECT_EQ(report.Header[0], GMA().GetMessage("FastLapsDlg", "FastestLapsForTrack") + " Default");
    std::vector<std::string> titles;
    for (const TGenericReportColumn& c : report.Columns)
        titles.push_back(c.Title);
    const std::string time = GMA().GetMessage("FastLapsDlg", "Time");
    const std::string sector = GMA().GetMessage("FastLapsDlg", "Sector") + " 1";
    // Time and each sector column are followed by a column in milliseconds; other columns are not.
    EXPECT_EQ(titles, (std::vector<std::string>{GMA().GetMessage("ChampionshipResultDlg", "Driver"), time,
                                                time + " [ms]", sector, sector + " [ms]",
                                                GMA().GetMessage("EditTrackDlg", "Lane")}));
    ASSERT_EQ(report.RowCount(), 2);
    // Report columns and rows count from 1. Column 2 is the time as text, column 3 the same time
    // in ms, and column 5 sector 1 in ms.
    EXPECT_EQ(report.Column(2).CellText(1), "0:06:000");
    EXPECT_EQ(report.Column(3).CellText(1), "6000");
    EXPECT_EQ(report.Column(5).CellText(1), "2500");
    EXPECT_EQ(report.Column(1).CellText(2), "Ben");
    EXPECT_EQ(report.Column(3).CellText(2), "7000");
}

// --- A full table ----------------------------------------------------------

TEST_F(FastLapsLaidOut, AFullTableFillsEveryColumnWithSpeedsOnTheLayout)
{
    FastLapTableSeq().ClearAll();
    // The columns are appended in number order, so view column c - 1 is column number c.
    for (uint8_t c = 1; c <= kFastLapColumnCount; ++c)
        FastLapTableSeq().Append(c);
    TFastLaps& table = laidOut.Items(2).FastLaps;
    for (int i = 0; i < kMaxFastLapRecords; ++i) {
        // Times 5000 + i are distinct and ascending, so the sorted table keeps i's order. The
        // driver cycles 1, 2, 3 and the lane 1, 2.
        TFastLap r = Lap(5000 + i, static_cast<uint8_t>(1 + i % 3), static_cast<uint8_t>(1 + i % 2));
        r.SplitCount = 3;
        r.Splits = {1000, 2500, 4000};
        table.Append(r);
    }
    table.Sort();
    TFastLapsView full(laidOut, [this](int32_t track) { return TrackLaneLengths(laidOut, systems, track); });
    full.SetTrack(2);
    full.Update(input);
    ASSERT_EQ(full.RowCount(), kMaxFastLapRecords);
    ASSERT_EQ(full.Columns().size(), static_cast<size_t>(kFastLapColumnCount));
    EXPECT_EQ(full.Cell(0, 0), "1");
    // The last row is record 1500, so the table holds 1500 records.
    EXPECT_EQ(full.Cell(1499, 0), "1500");
    EXPECT_EQ(full.Cell(1499, 3), "0:06:499");
    // Row 1499 has 5000 + 1499 = 6499 ms.
    EXPECT_EQ(full.Cell(1499, 7), "0:02:499");   // sector 4: 6499 - 4000
    // Row 2 is i = 2, so driver 1 + 2 % 3 = 3 (Carl). Row 1 has lane 1 + 1 % 2 = 2.
    EXPECT_EQ(full.Cell(2, 2), "Carl");
    EXPECT_EQ(full.Cell(1, 9), "2");
    // 5000 mm at the system's scale 24: 5000 ms give 3.6 km/h, 6499 ms 2.8.
    EXPECT_EQ(full.Cell(0, 20), " 3.6 km/h (86.4 km/h)");
    // 5000 mm in 6.499 s is 0.769 m/s = 2.77 km/h, shown as 2.8; ×24 = 66.46, shown as 66.5.
    EXPECT_EQ(full.Cell(1499, 20), " 2.8 km/h (66.5 km/h)");
    // The count text also reaches four digits.
    EXPECT_EQ(full.NumberText(), "1500 " + GMA().GetMessage("FastLapsDlg", "Records"));
}

} // namespace FastLapsViewTest
} // namespace kv::test
