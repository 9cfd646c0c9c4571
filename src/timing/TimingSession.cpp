/*
 * Keeps the per-lane timing state of a session and the session-wide orders derived from it. Lanes
 * are addressed 1..8 through a checked accessor. Lap times are reordered together with their
 * splits. Best-lap and average orders and the standings come from exchange sorts over lane
 * numbers, then are packed down to active lanes with laps. Fuel is set up once per session and
 * drawn down after each lap.
 */
#include "timing/TimingSession.h"

#include <algorithm>
#include <limits>

#include "core/Errors.h"
#include "core/ExchangeSort.h"
#include "core/Numbers.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

// Adds in 64 bits and clamps to the int32 range, so 2147483647 plus 10 stays 2147483647 instead of
// wrapping.
int32_t SaturatedAdd(int32_t value, int64_t add)
{
    const int64_t sum = static_cast<int64_t>(value) + add;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

template <typename Array>
auto& At(Array& a, int n)
{
    // 1-based index into a fixed array; throws for 0 or for a value past the end.
    if (n < 1 || n > static_cast<int>(a.size()))
        throw ERangeError("session lane index");
    return a[static_cast<size_t>(n - 1)];
}

} // namespace

// ---------------------------------------------------------------------------

int32_t& TSessionLap::Times(int32_t lap)
{
    // Laps are 1-based up to the capacity, while Data() exposes the 0-based raw array.
    if (lap < 1 || lap > kSessionLapCapacity)
        throw ERangeError("lap index");
    return m_times[static_cast<size_t>(lap - 1)];
}

int32_t TSessionLap::Times(int32_t lap) const
{
    if (lap < 1 || lap > kSessionLapCapacity)
        throw ERangeError("lap index");
    return m_times[static_cast<size_t>(lap - 1)];
}

void TTimingLaneData::ClearBests()
{
    BestLap = 0;
    LastLap = 0;
    Speed = 0.0f;
    BestSpeed = 0.0f;
    CurrentSplits = {};
    BestSplits = {};
    SectorSpeeds = {};
    BestSectorSpeeds = {};
}

void TTimingLaneData::StartAfresh()
{
    // ClearBests resets only the best and current values. StartAfresh also resets the clock, the
    // counters, the total and the start delay, but leaves fuel and the Active flag alone.
    ClearBests();
    ClockStarted = false;
    LapStartStamp = 0;
    LapCount = 0;
    LapTotal = 0;
    PitStops = 0;
    TotalTime = 0;
    StartDelay = 0;
}

void TTimingLaneData::AddToTotalTime(int64_t ms)
{
    // Once a lane has run dry its total is frozen. Otherwise the sum saturates and is capped at
    // kMaxPenalisedTotal.
    if (RanDry())
        return;
    TotalTime = std::min(SaturatedAdd(TotalTime, ms), kMaxPenalisedTotal);
}

// ---------------------------------------------------------------------------

TTimingLaneData& TTimingSessionData::Lanes(int lane)
{
    return At(m_lanes, lane);
}

const TTimingLaneData& TTimingSessionData::Lanes(int lane) const
{
    return At(m_lanes, lane);
}

void TTimingSessionData::SetModeAndDate(uint8_t mode, int32_t today)
{
    Mode = mode;
    SessionDate = static_cast<double>(today);
}

std::vector<int32_t> ExchangeSortOrder(const int32_t* keys, int32_t count)
{
    // The laps and their splits follow once, by the permutation.
    return FastExchangeSortOrder(keys, count);
}

void TTimingSessionData::SortLaneLaps(const TLaneFlagSet& lanes)
{
    std::vector<int32_t> scratch;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = Lanes(n);
        // Only stored laps are sorted, because LapCount can exceed the capacity. Fewer than 2 laps
        // need no sort.
        const int32_t count = std::min(lane.LapCount, kSessionLapCapacity);
        if (!lanes[static_cast<size_t>(n - 1)] || count < 2)
            continue;
        // origin[p] is the 1-based old index of the lap that belongs at p. It is computed once
        // from the lap times and applied to the laps and to every split array, which keeps each
        // split with its lap.
        const std::vector<int32_t> origin = ExchangeSortOrder(lane.Laps.Data(), count);
        auto apply = [&](TSessionLap& laps) {
            // The copy is needed because the permutation reads old positions while it writes new
            // ones.
            scratch.assign(laps.Data(), laps.Data() + count);
            for (int32_t p = 0; p < count; ++p)
                laps.Data()[p] = scratch[static_cast<size_t>(origin[static_cast<size_t>(p)] - 1)];
        };
        apply(lane.Laps);
        for (TSessionLap& split : lane.Splits)
            apply(split);
    }
}

void TTimingSessionData::SortLaneLaps()
{
    TLaneFlagSet all;
    all.fill(true);
    SortLaneLaps(all);
}

int64_t TTimingSessionData::SumOfLaps(const TTimingLaneData& lane)
{
    int64_t sum = 0;
    // Summed in 64 bits, over the stored laps only, so at most the capacity.
    const int32_t count = std::min(lane.LapCount, kSessionLapCapacity);
    for (int32_t j = 0; j < count; ++j)
        sum += lane.Laps.Data()[j];
    return sum;
}

namespace {

// Places 1.. of the active lanes with laps, in the order left by a sort.
void FillPlaces(std::array<uint8_t, kSessionLaneCount>& places, const std::array<int, kSessionLaneCount>& order,
                int count, const TTimingSessionData& session)
{
    // Places are packed from slot 0, skipping inactive lanes and lanes without laps; the remaining
    // slots stay 0.
    places.fill(0);
    int c = 0;
    for (int k = 0; k < count; ++k) {
        const TTimingLaneData& lane = session.Lanes(order[static_cast<size_t>(k)]);
        if (lane.Active && lane.LapCount > 0)
            places[static_cast<size_t>(c++)] = static_cast<uint8_t>(order[static_cast<size_t>(k)]);
    }
}

// Exchange sort of lane numbers 1..count by a key, smaller first.
template <typename Key>
std::array<int, kSessionLaneCount> LanesByKey(int count, Key key)
{
    // Keys are computed once for all 8 lanes and swapped together with the lane numbers. Only
    // lanes 1..count are sorted; lanes above count stay in place.
    std::array<int, kSessionLaneCount> lane{};
    std::array<int64_t, kSessionLaneCount> k{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        lane[static_cast<size_t>(n - 1)] = n;
        k[static_cast<size_t>(n - 1)] = key(n);
    }
    ExchangeSort(
        count,
        [&](int i, int j) { return k[static_cast<size_t>(i - 1)] > k[static_cast<size_t>(j - 1)]; },
        [&](int i, int j) {
            std::swap(k[static_cast<size_t>(i - 1)], k[static_cast<size_t>(j - 1)]);
            std::swap(lane[static_cast<size_t>(i - 1)], lane[static_cast<size_t>(j - 1)]);
        });
    return lane;
}

} // namespace

void TTimingSessionData::ComputeOrdersAndAverages()
{
    // LaneCount is clamped to 0..8, so an out-of-range value cannot index past the lanes.
    const int count = std::clamp<int>(LaneCount, 0, kSessionLaneCount);
    BestLapOrder.fill(0);
    AverageOrder.fill(0);
    FillPlaces(BestLapOrder, LanesByKey(count, [&](int n) { return Lanes(n).BestLap; }), count, *this);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = Lanes(n);
        // The average truncates: laps summing to 31000 over 3 laps give 10333. Lanes above count
        // get 0.
        lane.AverageLap = n <= count && lane.LapCount > 0 ? static_cast<int32_t>(SumOfLaps(lane) / lane.LapCount) : 0;
    }
    FillPlaces(AverageOrder, LanesByKey(count, [&](int n) { return Lanes(n).AverageLap; }), count, *this);
}

void TTimingSessionData::SortStandingsByBestLap()
{
    // Unlike the orders above, this sorts all 8 lanes regardless of LaneCount.
    FillPlaces(Standings, LanesByKey(kSessionLaneCount, [&](int n) { return Lanes(n).BestLap; }),
               kSessionLaneCount, *this);
}

void TTimingSessionData::SortStandingsByLaps()
{
    std::array<int, kSessionLaneCount> lane{};
    std::array<int64_t, kSessionLaneCount> total{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& l = Lanes(n);
        lane[static_cast<size_t>(n - 1)] = n;
        // The total time the gaps show: start delay, laps and any penalty. A
        // lane out for running dry holds the out-of-fuel mark; among such
        // lanes the one that reached its laps first ranks first.
        int64_t t = l.TotalTime;
        if (l.RanDry())
            t = static_cast<int64_t>(l.StartDelay) + SumOfLaps(l);
        // A lane without laps gets a total of 0.
        total[static_cast<size_t>(n - 1)] = l.LapCount > 0 ? t : 0;
    }
    auto laps = [&](int i) { return Lanes(lane[static_cast<size_t>(i - 1)]).LapCount; };
    auto dry = [&](int i) { return Lanes(lane[static_cast<size_t>(i - 1)]).RanDry(); };
    auto exchange = [&](int i, int j) {
        std::swap(lane[static_cast<size_t>(i - 1)], lane[static_cast<size_t>(j - 1)]);
        std::swap(total[static_cast<size_t>(i - 1)], total[static_cast<size_t>(j - 1)]);
    };
    // A lane taken out for running dry goes behind every other; among
    // themselves they rank as usual.
    ExchangeSort(
        kSessionLaneCount,
        [&](int i, int j) {
            // First pass: a pair is exchanged when a dry lane stands before a non-dry one, or
            // fewer laps stand before more. This leaves non-dry lanes first, with the most laps
            // first.
            if (dry(i) != dry(j))
                return dry(i);
            return laps(i) < laps(j);
        },
        exchange);
    ExchangeSort(
        kSessionLaneCount,
        [&](int i, int j) {
            // The second pass exchanges only lanes equal in both dry state and laps, so the first
            // pass's grouping survives. Within each group the smaller total ranks first.
            return dry(i) == dry(j) && laps(i) == laps(j) &&
                   total[static_cast<size_t>(i - 1)] > total[static_cast<size_t>(j - 1)];
        },
        exchange);
    FillPlaces(Standings, lane, kSessionLaneCount, *this);
}

void TTimingSessionData::InitFuel(const TKVGlobals& settings)
{
    FuelWaitSeconds = settings.FuelWait;
    // The reference lap is the lap time limit when there is no track record or the setting asks
    // for the limit; otherwise it is the track record.
    FuelReferenceLap = TrackRecord == 0 || settings.UseLapTime ? settings.LapTimeLimit : TrackRecord;
    for (TTimingLaneData& lane : m_lanes) {
        lane.Fuel = static_cast<float>(settings.TotalFuel);
        lane.OutOfFuel = false;
        lane.RefuelWaiting = false;
        lane.Refuelling = false;
        lane.LowFuelWarningOn = false;
    }
    // Warning levels sit at a third and a sixth of a full tank: 90 units give 30 and 15.
    FuelWarnLevel1 = static_cast<float>(settings.TotalFuel) / 3.0f;
    FuelWarnLevel2 = static_cast<float>(settings.TotalFuel) / 6.0f;
}

TLaneFlagSet TTimingSessionData::ConsumeFuel(const TLaneFlagSet& lanes, const TKVGlobals& settings)
{
    TLaneFlagSet warningEnded{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = Lanes(n);
        // Lanes without laps or without a last lap are skipped, which also keeps the division
        // below from dividing by zero.
        if (!lanes[static_cast<size_t>(n - 1)] || lane.LapCount <= 0 || lane.LastLap <= 0)
            continue;
        // A lap faster than the reference burns more fuel: reference 5000, last lap 4000 and
        // consumption 1.0 use 1.25.
        const double use =
            static_cast<double>(FuelReferenceLap) / static_cast<double>(lane.LastLap) * settings.FuelConsumption;
        lane.Fuel = static_cast<float>(static_cast<double>(lane.Fuel) - use);
        // This only switches the low-fuel warning off, once fuel is back at or above the second
        // level, and reports those lanes. It never switches the warning on.
        if (!(lane.Fuel < FuelWarnLevel2) && lane.LowFuelWarningOn) {
            lane.LowFuelWarningOn = false;
            warningEnded[static_cast<size_t>(n - 1)] = true;
        }
    }
    return warningEnded;
}

void TTimingSessionData::BookMileage(const TLaneFlagSet& lanes, TMasterData& master) const
{
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& lane = Lanes(n);
        if (!lanes[static_cast<size_t>(n - 1)] || !lane.Active)
            continue;
        // LaneLength / 1000 per lap over LapCount + 1 laps, rounded half to even: 9 laps with
        // length 12500 give 10 * 12.5 = 125.
        const int64_t metres = RoundHalfEven64(static_cast<double>(lane.LapCount + 1) *
                                               (static_cast<double>(lane.LaneLength) / 1000.0));
        // Entry 0 is the built-in "unknown" entry, which keeps nothing.
        if (lane.Material.Car >= 1 && lane.Material.Car <= master.Cars().Count()) {
            // Mileage saturates at the int32 limits instead of wrapping.
            int32_t& mileage = master.Cars().Items(lane.Material.Car).Mileage;
            mileage = SaturatedAdd(mileage, metres);
        }
        if (lane.Material.Tyre >= 1 && lane.Material.Tyre <= master.Tyres().Count()) {
            int32_t& mileage = master.Tyres().Items(lane.Material.Tyre).Mileage;
            mileage = SaturatedAdd(mileage, metres);
        }
    }
}

bool TTimingSessionData::AnyLaps() const
{
    // Inactive lanes count too.
    return std::any_of(m_lanes.begin(), m_lanes.end(), [](const TTimingLaneData& l) { return l.LapCount > 0; });
}

TLaneFlagSet TTimingSessionData::ActiveFlags() const
{
    TLaneFlagSet flags{};
    for (int n = 1; n <= kSessionLaneCount; ++n)
        flags[static_cast<size_t>(n - 1)] = Lanes(n).Active;
    return flags;
}

} // namespace kv
