/*
 * Tests the timing session's ordering and bookkeeping routines against hand-worked numbers. Each
 * test builds a SessionRig, fills lanes and laps (both counted from 1), calls one session routine
 * and compares the fields it writes. The ordering tests treat LiteralOrder as the reference, so
 * ties must come out exactly as the plain exchange sort leaves them. The setup tests pass a
 * TSessionSetupRecord through the rig and then check the limits, lane lengths, lane records and
 * active lanes it produced.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/ExchangeSort.h"
#include "model/FastLaps.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "SessionRig.h"

namespace kv::test {
namespace TimingSessionTest {

// The exchange sort as written: for i, for j from n down to i + 1.
std::vector<int32_t> LiteralOrder(std::vector<int32_t> keys)
{
    // origin holds each key's starting position from 1, so after sorting, origin[p] names the
    // input slot that ended in place p + 1.
    std::vector<int32_t> origin(keys.size());
    for (size_t p = 0; p < keys.size(); ++p)
        origin[p] = static_cast<int32_t>(p + 1);
    // ExchangeSort works on 1-based indices; the compare callback asks whether element j must move
    // before element i, strictly, so two equal keys are never swapped by their own comparison.
    ExchangeSort(
        static_cast<int>(keys.size()),
        [&](int i, int j) { return keys[static_cast<size_t>(j - 1)] < keys[static_cast<size_t>(i - 1)]; },
        [&](int i, int j) {
            // Keys and origin are swapped together; without the second swap, origin would stop
            // matching the keys and the order returned would be meaningless.
            std::swap(keys[static_cast<size_t>(i - 1)], keys[static_cast<size_t>(j - 1)]);
            std::swap(origin[static_cast<size_t>(i - 1)], origin[static_cast<size_t>(j - 1)]);
        });
    return origin;
}

TEST(ExchangeSortOrder, GivesTheLiteralSortsOrderIncludingTies)
{
    // A fixed seed makes every run draw the same keys, so a failure repeats.
    std::mt19937 rng(7);
    // Sizes 0 and 1 cover the empty and single cases, and key ranges 2 and 5 force many ties,
    // where the two orders could most easily differ.
    for (const int n : {0, 1, 2, 3, 5, 17, 64, 300}) {
        for (const int32_t range : {2, 5, 1000}) {
            std::vector<int32_t> keys(static_cast<size_t>(n));
            for (int32_t& k : keys)
                k = std::uniform_int_distribution<int32_t>(1, range)(rng);
            EXPECT_EQ(ExchangeSortOrder(keys.data(), n), LiteralOrder(keys)) << n << " keys in 1.." << range;
        }
    }
    // A descending run with repeated keys moves equal keys only by exchanges with other keys,
    // which is where a shortcut sort would order the ties differently.
    const std::vector<int32_t> descending{9, 8, 7, 7, 6, 5, 5, 5, 1};
    EXPECT_EQ(ExchangeSortOrder(descending.data(), 9), LiteralOrder(descending));
}

TEST(SortLaneLaps, EqualLapsAreSettledByTheExchangeOrderAndCarryTheirSplits)
{
    SessionRig rig;
    TTimingLaneData& lane = rig.Lane(1);
    lane.LapCount = 3;
    // The two 5000 laps share one time, so only their splits show which of them ends up first.
    const int32_t laps[] = {5000, 5000, 3000};        // lap A, lap B, then the fastest
    const int32_t splits[] = {1100, 1200, 1300};
    for (int j = 1; j <= 3; ++j) {
        lane.Laps.Times(j) = laps[j - 1];
        lane.Splits[0].Times(j) = splits[j - 1];
        lane.Splits[2].Times(j) = splits[j - 1] + 10;
    }
    // Traced: on the first pass 3000 is less than 5000 and swaps with lap A, giving C, B, A; B and
    // A are then equal and stay put, so the splits read 1300, 1200, 1100.
    rig.session.SortLaneLaps();
    EXPECT_EQ(lane.Laps.Times(1), 3000);
    EXPECT_EQ(lane.Splits[0].Times(1), 1300);
    EXPECT_EQ(lane.Splits[2].Times(1), 1310);
    EXPECT_EQ(lane.Splits[0].Times(2), 1200);   // lap B before lap A
    EXPECT_EQ(lane.Splits[0].Times(3), 1100);
}

TEST(SortLaneLaps, SortsOnlyTheFlaggedLanesWithTwoOrMoreLaps)
{
    SessionRig rig;
    for (int n = 1; n <= 3; ++n) {
        TTimingLaneData& lane = rig.Lane(n);
        lane.LapCount = n == 3 ? 1 : 2;
        lane.Laps.Times(1) = 6000;
        lane.Laps.Times(2) = 4000;
    }
    // The flags are indexed from 0: lanes 1 and 3 are marked, but lane 3 has a single lap, so only
    // lane 1 has anything to reorder.
    TLaneFlagSet store{};
    store[0] = true;
    store[2] = true;
    rig.session.SortLaneLaps(store);
    EXPECT_EQ(rig.Lane(1).Laps.Times(1), 4000);
    EXPECT_EQ(rig.Lane(2).Laps.Times(1), 6000);   // still running: its laps stay in driven order
    EXPECT_EQ(rig.Lane(3).Laps.Times(1), 6000);
}

// Describes one lane's input: its lap count, start delay, the sum of its laps, whether it ran out
// of fuel, and any penalty.
struct RaceLane {
    int laps;
    int32_t startDelay;
    int32_t lapSum;
    bool dry;
    int32_t penalty = 0;   // out-of-fuel or break penalty in the total time
};

// standings lists lane numbers by place; the test pads it with zeros to eight places.
struct StandingsCase {
    const char* name;
    std::vector<RaceLane> lanes;       // lanes 1..
    std::vector<uint8_t> standings;    // places 1..
};

class SortStandingsByLaps : public ::testing::TestWithParam<StandingsCase> {};

TEST_P(SortStandingsByLaps, RanksByLapsThenTotalWithDryLanesLast)
{
    SessionRig rig;
    const StandingsCase& c = GetParam();
    for (size_t i = 0; i < c.lanes.size(); ++i) {
        TTimingLaneData& lane = rig.Lane(static_cast<int>(i + 1));
        lane.Active = true;
        lane.LapCount = c.lanes[i].laps;
        lane.StartDelay = c.lanes[i].startDelay;
        // The laps add up to the lap sum, the remainder in the last.
        const int32_t sum = c.lanes[i].lapSum;
        // The lap sum is split evenly, with any remainder put on the last lap; for example, 24000
        // over 4 laps gives 6000 per lap.
        for (int j = 1; j <= lane.LapCount; ++j)
            lane.Laps.Times(j) = sum / lane.LapCount + (j == lane.LapCount ? sum % lane.LapCount : 0);
        // A dry lane's total is replaced by kOutOfFuelTotal, so only its laps and its start delay
        // plus laps can separate it from another dry lane.
        lane.TotalTime =
            c.lanes[i].dry ? kOutOfFuelTotal : c.lanes[i].startDelay + c.lanes[i].lapSum + c.lanes[i].penalty;
    }
    rig.session.SortStandingsByLaps();
    std::vector<uint8_t> expected = c.standings;
    expected.resize(8, 0);
    // All eight places are compared, so a lane placed that should not be fails as surely as a
    // wrong order.
    EXPECT_EQ(std::vector<uint8_t>(rig.session.Standings.begin(), rig.session.Standings.end()), expected);
}

// In the first case both lanes have 10 laps, with totals of 61000 and 60500, so lane 2 leads on
// the smaller total.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortStandingsByLaps,
    ::testing::Values(
        StandingsCase{"SmallerTotalLeadsAmongEqualLaps", {{10, 1000, 60000, false}, {10, 500, 60000, false}}, {2, 1}},
        StandingsCase{"MoreLapsLeadWhateverTheTotal",
                      {{10, 1000, 60000, false}, {10, 500, 60000, false}, {11, 0, 90000, false}},
                      {3, 2, 1}},
        StandingsCase{"EqualLapsAndTotalsKeepTheExchangeOrder",
                      {{4, 0, 20000, false}, {4, 0, 20000, false}, {4, 0, 20000, false}},
                      {1, 2, 3}},
        StandingsCase{"LanesWithoutLapsAreNotPlaced", {{0, 0, 0, false}, {2, 0, 9000, false}}, {2}},
        StandingsCase{"ADryLaneRanksAfterEveryOtherWhateverItsLaps",
                      {{12, 0, 60000, true}, {10, 0, 61000, false}, {3, 0, 20000, false}},
                      {2, 3, 1}},
        StandingsCase{"DryLanesRankAmongThemselvesByLaps",
                      {{5, 0, 25000, true}, {8, 0, 40000, true}, {1, 0, 5000, false}},
                      {3, 2, 1}},
        // Each holds the out-of-fuel mark: the one that reached its laps
        // first (start and laps) ranks first.
        StandingsCase{"DryLanesWithEqualLapsRankByWhenTheyReachedThem",
                      {{4, 300, 24000, true}, {4, 100, 23600, true}, {4, 200, 24000, true}, {3, 0, 18000, false}},
                      {4, 2, 3, 1}},
        // The gaps shown are TotalTime minus the leader's, so the order
        // follows TotalTime, penalties included.
        StandingsCase{"APenaltyCountsAmongEqualLaps",
                      {{10, 0, 60000, false, 20000}, {10, 0, 60500, false, 10000}, {10, 0, 61000, false}},
                      {3, 2, 1}},
        StandingsCase{"APenaltyNeverOutweighsALap",
                      {{11, 0, 66000, false, 90000}, {10, 0, 60000, false}},
                      {1, 2}}),
    [](const ::testing::TestParamInfo<StandingsCase>& info) { return info.param.name; });

TEST(SortStandingsByBestLap, PlacesActiveLanesWithLapsByBestLap)
{
    SessionRig rig;
    // Lane 2 has no laps and lane 4 is made inactive, so only lanes 3 (4900) and 1 (5200) are
    // placed, in that order.
    const int32_t best[] = {5200, 0, 4900, 5200};
    const int laps[] = {3, 0, 2, 4};
    for (int n = 1; n <= 4; ++n) {
        rig.Lane(n).Active = n != 4;
        rig.Lane(n).BestLap = best[n - 1];
        rig.Lane(n).LapCount = laps[n - 1];
    }
    rig.session.SortStandingsByBestLap();
    EXPECT_EQ(rig.session.Standings[0], 3);
    EXPECT_EQ(rig.session.Standings[1], 1);
    EXPECT_EQ(rig.session.Standings[2], 0);   // lane 2 has no laps, lane 4 is not active
}

TEST(ComputeOrdersAndAverages, TruncatedAveragesAndOrdersOverTheTracksLanes)
{
    SessionRig rig;
    // LaneCount limits the work to lanes 1 to 4; lane 5 is given a lap and a stale average to show
    // that it is reset to 0 rather than computed.
    rig.session.LaneCount = 4;
    const std::vector<std::vector<int32_t>> laps{{5001, 5002, 5002}, {}, {4000, 6001}, {3000}};
    for (int n = 1; n <= 4; ++n) {
        TTimingLaneData& lane = rig.Lane(n);
        lane.Active = true;
        lane.LapCount = static_cast<int32_t>(laps[static_cast<size_t>(n - 1)].size());
        for (int j = 1; j <= lane.LapCount; ++j)
            lane.Laps.Times(j) = laps[static_cast<size_t>(n - 1)][static_cast<size_t>(j - 1)];
        lane.BestLap = lane.LapCount > 0 ? *std::min_element(laps[static_cast<size_t>(n - 1)].begin(),
                                                             laps[static_cast<size_t>(n - 1)].end())
                                         : 0;
    }
    rig.Lane(5).LapCount = 1;   // beyond the track's lanes
    rig.Lane(5).Laps.Times(1) = 1000;
    rig.Lane(5).AverageLap = 77;
    rig.session.ComputeOrdersAndAverages();
    EXPECT_EQ(rig.Lane(1).AverageLap, 5001);   // 15005 / 3
    EXPECT_EQ(rig.Lane(2).AverageLap, 0);
    EXPECT_EQ(rig.Lane(3).AverageLap, 5000);   // 10001 / 2
    EXPECT_EQ(rig.Lane(5).AverageLap, 0);
    // Both orders list lane numbers: lane 4's single 3000 lap leads both, then lane 3 and lane 1,
    // and lane 2, with no laps, is left out.
    const std::array<uint8_t, 8> bestOrder{4, 3, 1, 0, 0, 0, 0, 0};
    const std::array<uint8_t, 8> averageOrder{4, 3, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(rig.session.BestLapOrder, bestOrder);
    EXPECT_EQ(rig.session.AverageOrder, averageOrder);
}

TEST(Fuel, WarningLevelsReferenceLapAndUsePerLap)
{
    SessionRig rig;
    rig.settings.TotalFuel = 60;
    rig.settings.FuelConsumption = 2;
    rig.settings.LapTimeLimit = 8000;
    rig.session.TrackRecord = 0;
    rig.session.InitFuel(rig.settings);
    EXPECT_FLOAT_EQ(rig.session.FuelWarnLevel1, 20.0f);
    EXPECT_FLOAT_EQ(rig.session.FuelWarnLevel2, 10.0f);
    // With no track record, the reference lap falls back to LapTimeLimit.
    EXPECT_EQ(rig.session.FuelReferenceLap, 8000);
    EXPECT_FLOAT_EQ(rig.Lane(3).Fuel, 60.0f);

    TTimingLaneData& lane = rig.Lane(1);
    lane.LapCount = 1;
    lane.LastLap = 4000;
    TLaneFlagSet flags{};
    flags[0] = true;
    rig.session.ConsumeFuel(flags, rig.settings);
    EXPECT_FLOAT_EQ(lane.Fuel, 56.0f);   // twice the consumption at half the reference time

    // A track record takes over as the reference lap, unless UseLapTime is set, in which case
    // LapTimeLimit is used again.
    rig.session.TrackRecord = 6000;
    rig.session.InitFuel(rig.settings);
    EXPECT_EQ(rig.session.FuelReferenceLap, 6000);
    rig.settings.UseLapTime = true;
    rig.session.InitFuel(rig.settings);
    EXPECT_EQ(rig.session.FuelReferenceLap, 8000);
}

TEST(Fuel, ConsumptionEndsALowFuelWarningOnlyAboveTheLowerLevel)
{
    SessionRig rig;
    rig.settings.TotalFuel = 60;
    rig.session.InitFuel(rig.settings);
    TTimingLaneData& lane = rig.Lane(1);
    lane.LapCount = 3;
    // A lap exactly as long as the reference lap burns the plain per-lap amount, which takes the
    // fuel from 15 to 10 here.
    lane.LastLap = rig.session.FuelReferenceLap;
    lane.LowFuelWarningOn = true;
    lane.Fuel = 15.0f;
    TLaneFlagSet flags{};
    flags[0] = true;
    EXPECT_TRUE(rig.session.ConsumeFuel(flags, rig.settings)[0]);   // 10.0 is not below the level
    EXPECT_FALSE(lane.LowFuelWarningOn);
    lane.LowFuelWarningOn = true;
    // The next lap takes the fuel below the lower level, so the warning stays on and lane 1 is not
    // flagged as switched off.
    EXPECT_FALSE(rig.session.ConsumeFuel(flags, rig.settings)[0]);
    EXPECT_TRUE(lane.LowFuelWarningOn);
}

TEST(BookMileage, BooksOneMoreLaneLengthThanLapsInWholeMetres)
{
    SessionRig rig;
    rig.master.Tyres().Add("Maker", "Foam", 10, false);
    struct Case {
        int laps;
        int32_t laneLength;
        int32_t metres;
    };
    // 4 x 12.5 m = 50 m; halves go to the even neighbour.
    for (const Case c : {Case{3, 12500, 50}, Case{0, 2500, 2}, Case{2, 2500, 8}}) {
        // Mileage is reset for every case, so each expected value stands on its own.
        rig.master.Cars().Items(1).Mileage = 0;
        rig.master.Tyres().Items(1).Mileage = 0;
        TTimingLaneData& lane = rig.Lane(1);
        lane.Active = true;
        lane.Material.Car = 1;
        lane.Material.Tyre = 1;
        lane.LapCount = c.laps;
        lane.LaneLength = c.laneLength;
        TLaneFlagSet flags{};
        flags[0] = true;
        rig.session.BookMileage(flags, rig.master);
        EXPECT_EQ(rig.master.Cars().Items(1).Mileage, c.metres);
        EXPECT_EQ(rig.master.Tyres().Items(1).Mileage, c.metres);
    }
    // An inactive lane books nothing even when flagged, so the 8 m from the last case remains.
    rig.Lane(1).Active = false;
    TLaneFlagSet flags{};
    flags[0] = true;
    rig.session.BookMileage(flags, rig.master);
    EXPECT_EQ(rig.master.Cars().Items(1).Mileage, 8);
}

TEST(SetupSessionFromForm, LimitsByKindAndPracticeRadio)
{
    SessionRig rig;
    // Practice radio 2 means no limit; radio 0 is a time in minutes (5 gives 300000 ms) and radio
    // 1 a lap count.
    rig.Setup(kModePractice, 4, [](TSessionSetupRecord& r) { r.SetPracticeLimit(77, 2); });
    EXPECT_FALSE(rig.session.Limited);
    rig.Setup(kModePractice, 4, [](TSessionSetupRecord& r) { r.SetPracticeLimit(5, 0); });
    EXPECT_TRUE(rig.session.Limited);
    EXPECT_TRUE(rig.session.LimitIsTime);
    EXPECT_EQ(rig.session.LimitValue, 300000);
    EXPECT_EQ(rig.session.InitialLimitValue, 300000);
    rig.Setup(kModePractice, 4, [](TSessionSetupRecord& r) { r.SetPracticeLimit(20, 1); });
    EXPECT_FALSE(rig.session.LimitIsTime);
    EXPECT_EQ(rig.session.LimitValue, 20);

    // In elimination mode the race limit is not applied, while the knockout settings are copied
    // over.
    rig.Setup(kModeElimination, 4, [](TSessionSetupRecord& r) {
        r.SetRaceLimit(20, 1);
        r.KOEndLaps = 5;
        r.KOLapsBehind = 2;
    });
    EXPECT_FALSE(rig.session.Limited);
    EXPECT_EQ(rig.session.KOEndLaps, 5);
    EXPECT_EQ(rig.session.KOLapsBehind, 2);

    // A 3-minute club race becomes 180000 ms, and the end mode requested here is replaced by
    // kRaceEndCompleteDistance.
    rig.Setup(kModeClubRace, 4, [](TSessionSetupRecord& r) {
        r.SetRaceLimit(3, 0);
        r.RaceEndMode = kRaceEndWinnerFinishes;
    });
    EXPECT_TRUE(rig.session.Limited);
    EXPECT_EQ(rig.session.LimitValue, 180000);
    EXPECT_EQ(rig.session.RaceEndMode, kRaceEndCompleteDistance);
}

TEST(SetupSessionFromForm, LanesBeyondTheTracksLanesAreInactiveAndLaneRecordsAreLookedUp)
{
    SessionRig rig;
    rig.settings.LaneLengths = {11000, 12000, 13000, 14000, 15000, 16000, 17000, 18000};
    TFastLap fast;
    fast.Mode = kModeSimpleRace + 1;
    fast.Lane = 2;
    fast.Material.Driver = 2;
    fast.Material.Car = 2;
    fast.Material.Magnet = fast.Material.Weight = fast.Material.Voltage = fast.Material.Tyre =
        fast.Material.Controller = fast.Material.Gear = 1;
    fast.LapTime = 4321;
    rig.Track().FastLaps.Append(fast);
    fast.Lane = 3;
    fast.LapTime = 4000;
    rig.Track().FastLaps.Append(fast);
    rig.Track().FastLaps.Sort();
    // A nonzero knockout target is set beforehand to show that setup clears it.
    rig.session.KOEndLapTarget = 300;

    rig.Setup(kModeSimpleRace, 4, [](TSessionSetupRecord& r) {
        for (auto& lane : r.Lanes)
            lane.Valid = true;
        // Lane 3 is given the same material as the stored fast laps; the track record is the
        // smaller of the two fast laps, 4000.
        r.Lanes[2].Material = {2, 2, 1, 1, 1, 1, 1, 1};
    });
    // Only the track's four lanes become active, even though all eight are marked valid.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(rig.Lane(n).Active, n <= 4) << n;
    EXPECT_EQ(rig.Lane(2).SetupRecord, 4321);
    EXPECT_EQ(rig.Lane(3).SetupRecord, 4000);
    EXPECT_EQ(rig.Lane(1).SetupRecord, 0);
    EXPECT_EQ(rig.session.TrackRecord, 4000);
    EXPECT_EQ(rig.Lane(3).LaneLength, 13000);
    EXPECT_EQ(rig.session.LaneCount, 4);
    EXPECT_EQ(rig.session.KOEndLapTarget, 0);
}

TEST(CompareLaneMaterials, FlagsActiveLanesWithAnyChangedMaterial)
{
    SessionRig rig;
    rig.Setup(kModePractice, 4);
    // The comparison starts from the lanes' own materials, so only the edits below can count as
    // changes.
    std::array<TSessionLaneSetup, 8> now{};
    for (int n = 1; n <= 8; ++n)
        now[static_cast<size_t>(n - 1)].Material = rig.Lane(n).Material;
    now[1].Material.Gear = 3;   // lane 2's gear only
    // Lane 6 is beyond the four active lanes, so its changed driver must not be flagged.
    now[5].Material.Driver = 3;   // lane 6 is not active
    const TLaneFlagSet changed = CompareLaneMaterials(rig.session, now);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(changed[static_cast<size_t>(n - 1)], n == 2) << n;
}

TEST(SetupSessionFromForm, APlannedTrackTakesItsMeasuredLaneLengthsAndLaneCount)
{
    SessionRig rig;
    TEStyles().Add("Screen");
    TTrackSystems systems;
    // The system's single 500-unit straight, laid three times on the planned track, should give
    // every lane a measured length of 1500.
    TTrackSystem* sys = systems.AddSystem({"G", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    TSectionKindValues v;
    v.Name = "S500";
    v.Kind = 1;
    v.PiecesPer180 = 1;
    v.Length = 500;
    v.LaneLength1 = v.LaneLength2 = 500;
    v.LaneSpacing = sys->LaneSpacing;
    const TTrackSection* straight = sys->AddTrackSectionKind(v);
    TTrack* planned = rig.tracks.AddTrack("Planned", 2);
    for (int i = 0; i < 3; ++i)
        planned->Layout.AddSectionToTrack(1, sys->Id, 1, false, false, false, false, false, straight->Id);

    TSessionSetupRecord record;
    record.TrackIndex = 2;
    for (auto& lane : record.Lanes)
        lane.Valid = true;
    rig.session.SetModeAndDate(kModePractice, rig.time.base.TodayDayNumber());
    // MeasuredLaneLengths supplies lengths measured from the layout, which override the settings'
    // lane lengths; the planned track's two lanes set LaneCount and leave lane 3 inactive.
    SetupSessionFromForm(rig.session, record,
                         TSessionSetupSources{rig.tracks, rig.settings,
                                              MeasuredLaneLengths(rig.tracks, systems)});
    EXPECT_EQ(rig.session.Track, planned);
    EXPECT_EQ(rig.session.LaneCount, 2);
    EXPECT_EQ(rig.Lane(1).LaneLength, 1500);
    EXPECT_EQ(rig.Lane(2).LaneLength, 1500);
    EXPECT_TRUE(rig.Lane(2).Active);
    EXPECT_FALSE(rig.Lane(3).Active);
}

} // namespace TimingSessionTest
} // namespace kv::test
