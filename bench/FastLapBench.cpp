// Fast-lap tables under load.
// 1. Every lap of an 8-lane session (8 x 2000 laps) added to a table that is
//    already full, for several table sizes: each add thins the table and
//    sorts it, so the cost per lap shows how the work grows with the size.
// 2. Storing one lap that lands at a random place into a table below its
//    maximum as the end of a session does (AddFastLap, then Sort), against
//    the floor of a plain insert into an ordered vector (binary search and
//    moving the slower records up).
// 3. A master-data exchange reaching 250 tracks of 1500 fast laps each: a
//    driver renamed across a full driver table, fixed up exchange by exchange
//    and in one pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "core/GMA.h"
#include "masterdata/MasterData.h"
#include "model/FastLaps.h"
#include "model/ModelLists.h"
#include "model/Tracks.h"

using namespace kv;
using namespace kv::bench;

namespace {

constexpr int kLanes = 8;
constexpr int kLapsPerLane = 2000;

TFastLap RandomLap(std::mt19937& rng, uint8_t lane, uint8_t driver, uint8_t car)
{
    std::uniform_int_distribution<int32_t> time(4800, 5600);
    TFastLap r;
    r.Type = kFastLapSingle;
    r.Mode = 1;
    r.Date = 739000;
    r.LapTime = time(rng);
    r.Material.Car = car;
    r.Material.Driver = driver;
    r.Material.Magnet = r.Material.Weight = r.Material.Voltage = r.Material.Tyre = r.Material.Controller =
        r.Material.Gear = 1;
    r.Lane = lane;
    return r;
}

// A full table of many set-ups, sorted as a loaded table is.
TFastLaps FullTable(int32_t size, std::mt19937& rng)
{
    TFastLaps t;
    std::uniform_int_distribution<int> pick(1, 12);
    for (int32_t k = 0; k < size; ++k)
        t.Append(RandomLap(rng, static_cast<uint8_t>(k % kLanes + 1), static_cast<uint8_t>(pick(rng)),
                           static_cast<uint8_t>(pick(rng))));
    t.Sort();
    return t;
}

// The session end: every lap of every lane, then one sort.
double AddSession(TFastLaps& t, int32_t maxRecords, std::mt19937& rng, int& added)
{
    std::vector<TFastLap> laps;
    for (int lane = 1; lane <= kLanes; ++lane)
        for (int k = 0; k < kLapsPerLane; ++k)
            laps.push_back(RandomLap(rng, static_cast<uint8_t>(lane), static_cast<uint8_t>(lane), 1));
    added = 0;
    return TimeMs([&] {
        for (const TFastLap& r : laps)
            added += t.AddFastLap(r, maxRecords) ? 1 : 0;
        t.Sort();
    });
}

void SessionIntoFullTable()
{
    std::printf("Session of %d x %d laps into a full fast-lap table\n", kLanes, kLapsPerLane);
    std::printf("%8s %12s %14s %10s %14s\n", "size", "total ms", "us per lap", "added", "growth/lap");
    double previousPerLap = 0;
    int32_t previousSize = 0;
    for (int32_t size : {125, 250, 500, 1000, 1500}) {
        std::mt19937 rng(42);
        TFastLaps t = FullTable(size, rng);
        int added = 0;
        const double ms = AddSession(t, size, rng, added);
        const double perLap = ms * 1000.0 / (kLanes * kLapsPerLane);
        if (previousSize == 0)
            std::printf("%8d %12.1f %14.2f %10d %14s\n", size, ms, perLap, added, "-");
        else
            std::printf("%8d %12.1f %14.2f %10d %9.2fx (size x%.1f)\n", size, ms, perLap, added,
                        perLap / previousPerLap, static_cast<double>(size) / previousSize);
        previousPerLap = perLap;
        previousSize = size;
    }
    std::printf("(quadratic growth would show about 4x per doubling of the size)\n\n");
}

// One clock reading around each store: the removal that keeps the size
// stays outside, on both sides.
template <typename Store, typename Remove>
double StoreMs(const std::vector<TFastLap>& laps, const std::vector<int32_t>& removals, Store&& store,
               Remove&& remove)
{
    double ms = 0;
    for (size_t k = 0; k < laps.size(); ++k) {
        ms += TimeMs([&] { store(laps[k]); });
        remove(removals[k]);
    }
    return ms;
}

void PlacingOneLap()
{
    std::printf("Storing one lap at a random place in an ordered table: AddFastLap + Sort (median of 3, each "
                "20000 laps; a random record leaves after each, untimed)\n");
    std::printf("%8s %14s %14s %10s %14s %10s\n", "size", "us per lap", "floor us", "ratio", "mean place", "last");
    constexpr int kLaps = 20000;
    for (int32_t size : {125, 250, 500, 1000, 1499}) {
        std::mt19937 rng(7);
        // The laps' times spread over the table's, and the record that
        // leaves is any, so the table keeps its spread and every lap lands
        // anywhere in it.
        TFastLaps t = FullTable(size, rng);
        std::vector<TFastLap> plain;
        for (int32_t i = 1; i <= t.Count(); ++i)
            plain.push_back(t.Records(i));
        std::vector<TFastLap> laps;
        std::vector<int32_t> removals;
        std::uniform_int_distribution<int32_t> leaving(1, size + 1);
        for (int k = 0; k < kLaps; ++k) {
            laps.push_back(RandomLap(rng, 1, 1, 1));
            removals.push_back(leaving(rng));
        }
        std::vector<double> times, floors;
        double placeSum = 0;
        int last = 0;
        const auto byTime = [](const TFastLap& a, const TFastLap& b) { return a.LapTime < b.LapTime; };
        for (int round = 0; round < 3; ++round) {
            times.push_back(StoreMs(
                laps, removals,
                [&](const TFastLap& r) {
                    t.AddFastLap(r, kMaxFastLapRecords);
                    t.Sort();
                },
                [&](int32_t i) { t.Delete(i); }));
            floors.push_back(StoreMs(
                laps, removals,
                [&](const TFastLap& r) {
                    const auto at = std::upper_bound(plain.begin(), plain.end(), r, byTime);
                    if (round == 0) {
                        const auto place = static_cast<double>(at - plain.begin());
                        placeSum += place / static_cast<double>(plain.size());
                        last += at == plain.end() ? 1 : 0;
                    }
                    plain.insert(at, r);
                },
                [&](int32_t i) { plain.erase(plain.begin() + (i - 1)); }));
        }
        if (t.Count() != size || static_cast<int32_t>(plain.size()) != size) {
            std::printf("%8d the table's size changed\n", size);
            continue;
        }
        std::sort(times.begin(), times.end());
        std::sort(floors.begin(), floors.end());
        const double ms = times[1], floorMs = floors[1];
        std::printf("%8d %14.3f %14.3f %9.2fx %13.0f%% %9.1f%%\n", size, ms * 1000.0 / kLaps,
                    floorMs * 1000.0 / kLaps, ms / floorMs, 100.0 * placeSum / kLaps, 100.0 * last / kLaps);
    }
    std::printf("(mean place: how far down the table a lap lands; last: the laps that landed last)\n\n");
}

void MasterDataExchange()
{
    constexpr int kTracks = 250;
    constexpr int kDrivers = 250;
    std::printf("Driver renamed across %d drivers; %d tracks x %d fast laps, 10 events of 8 each\n", kDrivers,
                kTracks, kMaxFastLapRecords);
    for (TFixUpMode mode : {TFixUpMode::EachExchange, TFixUpMode::IndexMap}) {
        TMasterData md("n/a");
        TDrivers& drivers = md.Drivers();
        for (int k = 1; k <= kDrivers; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "D%03d", k);
            drivers.Add(name);
        }
        TTracks tracks(nullptr);
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pick(1, kDrivers);
        for (int k = 1; k <= kTracks; ++k) {
            TTrack* t = tracks.AddTrack("T" + std::to_string(k), 8);
            for (int32_t r = 0; r < kMaxFastLapRecords; ++r)
                t->FastLaps.Append(RandomLap(rng, static_cast<uint8_t>(r % kLanes + 1),
                                             static_cast<uint8_t>(pick(rng)), 1));
            for (int e = 0; e < 10; ++e) {
                TTimingEvent& ev = t->Events.AddEvent();
                for (int c = 0; c < kLanes; ++c)
                    ev.AddCompetitor()->Material.Driver = static_cast<uint8_t>(pick(rng));
            }
        }
        MasterDataIndexRouters().Add(&tracks);
        drivers.SetFixUpMode(mode);
        const double ms = TimeMs([&] { drivers.Change(1, "Z last"); });   // moves from the first place to the last
        MasterDataIndexRouters().Remove(&tracks);
        std::printf("  %-14s %10.1f ms\n", mode == TFixUpMode::EachExchange ? "each exchange" : "one pass", ms);

        if (mode == TFixUpMode::IndexMap) {
            const double del = TimeMs([&] { drivers.Delete(kDrivers / 2); });
            std::printf("  %-14s %10.1f ms (no router: table only)\n", "delete", del);
            const double fixUp = TimeMs([&] { tracks.DeleteIndex(TMasterDataKind::Driver, kDrivers / 3); });
            std::printf("  %-14s %10.1f ms\n", "delete fix-up", fixUp);
        }
    }
}

} // namespace

int main()
{
    kv::bench::MakeProgramGlobals();
    GMA().SetCurrentLanguage(1);
    ResetModelLists();
    SessionIntoFullTable();
    PlacingOneLap();
    MasterDataExchange();
    return 0;
}
