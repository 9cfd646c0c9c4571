#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/KVGlobals.h"
#include "model/MaterialSet.h"

// The data of the timing session that runs or has just ended: one instance
// serves every session of every kind. Lanes are 1..8, split points 1..3,
// places 1..8; arrays indexed by them hold entry n at [n - 1]. Lap and split
// arrays hold laps 1..LapCount and are made once, 15000 entries each, so
// timing a lap allocates nothing.
//
// Times: a lane's stamps are milliseconds of the day with the random test
// input, or the Racecontrol box's 32-bit tick count with box input; the
// day fields beside them are day numbers of the program's time base.

namespace kv {

class TMasterData;
class TTrack;

constexpr int kSessionLaneCount = kLaneCount;
constexpr int kSessionSplitCount = 3;
constexpr int32_t kSessionLapCapacity = 15000;
// A lane that reaches this many laps ends the session for every lane, so
// that no lane runs past the arrays.
constexpr int32_t kLastCountableLap = 14999;
// The total time of a lane taken out for running dry; it ranks last.
constexpr int32_t kOutOfFuelTotal = 2147483647;
// The most a total time can hold otherwise, so that no penalty reaches the
// out-of-fuel mark.
constexpr int32_t kMaxPenalisedTotal = 2147483646;

// Session kinds.
constexpr uint8_t kModePractice = 0;
constexpr uint8_t kModeSimpleRace = 1;
constexpr uint8_t kModeElimination = 2;
constexpr uint8_t kModeClubRace = 3;

// Race-end rules of a lap-limited race.
constexpr uint8_t kRaceEndWinnerFinishes = 0;
constexpr uint8_t kRaceEndNextFinish = 1;
constexpr uint8_t kRaceEndCompleteDistance = 2;

using TLaneFlagSet = std::array<bool, kSessionLaneCount>;

// One lane's lap times (index = lap, ms) or its times at one split point
// (ms from the start of that lap; 0 = none recorded).
class TSessionLap {
public:
    TSessionLap() : m_times(static_cast<size_t>(kSessionLapCapacity), 0) {}

    // Lap 1..15000; ERangeError outside.
    int32_t& Times(int32_t lap);
    int32_t Times(int32_t lap) const;
    // Laps 1..count in place (entry 0 is lap 1).
    int32_t* Data() { return m_times.data(); }
    const int32_t* Data() const { return m_times.data(); }

private:
    std::vector<int32_t> m_times;
};

class TTimingLaneData {
public:
    bool Active = false;
    bool Running = false;
    bool ClockStarted = false;
    int32_t LapStartDay = 0;
    uint32_t LapStartStamp = 0;
    int32_t FinishDay = 0;
    uint32_t FinishStamp = 0;
    int32_t StartDay = 0;
    uint32_t StartStamp = 0;
    TSessionLap Laps;
    std::array<TSessionLap, kSessionSplitCount> Splits;
    TMaterialSet Material;
    int32_t SetupRecord = 0;
    int32_t BestLap = 0;
    int32_t LastLap = 0;
    int32_t LapCount = 0;
    int32_t LapTotal = 0;
    int32_t LaneLength = 0;
    int32_t StartDelay = 0;
    int32_t AverageLap = 0;
    float Fuel = 0.0f;
    bool OutOfFuel = false;
    int32_t OutOfFuelDay = 0;
    int32_t OutOfFuelMs = 0;
    bool RefuelWaiting = false;
    bool Refuelling = false;
    int32_t RefuelDay = 0;
    int32_t RefuelMs = 0;
    float Speed = 0.0f;
    float BestSpeed = 0.0f;
    uint8_t PitStops = 0;
    std::array<int32_t, kSessionSplitCount> CurrentSplits{};
    std::array<int32_t, kSessionSplitCount> BestSplits{};
    std::array<float, kSessionSplitCount> SectorSpeeds{};
    std::array<float, kSessionSplitCount> BestSectorSpeeds{};
    int32_t TotalTime = 0;
    bool LowFuelWarningOn = false;

    // Bests, last lap, speeds and split values back to nothing.
    void ClearBests();
    // A lane with no lap yet: its clock, counts, bests, pit stops and times.
    void StartAfresh();

    // Adds to TotalTime without reaching the out-of-fuel mark.
    void AddToTotalTime(int64_t ms);
    bool RanDry() const { return TotalTime == kOutOfFuelTotal; }
};

class TTimingSessionData {
public:
    TTimingSessionData() = default;
    TTimingSessionData(const TTimingSessionData&) = delete;
    TTimingSessionData& operator=(const TTimingSessionData&) = delete;

    // Lane 1..8; ERangeError outside.
    TTimingLaneData& Lanes(int lane);
    const TTimingLaneData& Lanes(int lane) const;

    uint8_t Mode = kModePractice;
    TTrack* Track = nullptr;
    int32_t TrackIndex = 0;
    // The event this session stored on its track (its position there; 0:
    // none yet).
    int32_t StoredEvent = 0;
    double SessionDate = 0.0;   // date value: days since 30 December 1899
    int32_t SessionBestLap = 0;
    int32_t TrackRecord = 0;
    bool Limited = false;
    int32_t InitialLimitValue = 0;
    int32_t LimitValue = 0;
    bool LimitIsTime = false;
    uint8_t LaneCount = 0;
    uint8_t WindowLayout = 1;
    uint8_t KOEndLaps = 0;
    // Leader's laps plus KOEndLaps can exceed a byte; reset at every heat start.
    int32_t KOEndLapTarget = 0;
    bool KOEndedByLaps = false;
    uint8_t KOLapsBehind = 0;
    std::array<uint8_t, kSessionLaneCount> Standings{};
    std::array<uint8_t, kSessionLaneCount> BestLapOrder{};
    std::array<uint8_t, kSessionLaneCount> AverageOrder{};
    uint8_t RaceEndMode = kRaceEndWinnerFinishes;
    bool EndReached = false;
    int32_t FuelReferenceLap = 0;
    int32_t FuelWaitSeconds = 0;
    float FuelWarnLevel1 = 0.0f;
    float FuelWarnLevel2 = 0.0f;
    bool StartAtStartFinish = true;
    bool SignalBeforeStart = false;

    // Mode and the session's day (today, a date value without time).
    void SetModeAndDate(uint8_t mode, int32_t today);

    // Sorts the laps of the flagged lanes that have at least 2 laps by lap
    // time with the exchange sort, each lap carrying its split times; lap 1
    // is then the lane's fastest.
    void SortLaneLaps(const TLaneFlagSet& lanes);
    void SortLaneLaps();
    // Sum of laps 1..LapCount, added up afresh.
    static int64_t SumOfLaps(const TTimingLaneData& lane);

    // Best-lap and average orders over lanes 1..LaneCount, and every lane's
    // AverageLap (truncated mean, 0 without laps).
    void ComputeOrdersAndAverages();
    // Practice: by best lap, lanes without laps left out.
    void SortStandingsByBestLap();
    // Races: most laps first, then the smaller TotalTime (start delay, laps
    // and penalties, as the gaps show it); a lane that ran dry ranks after
    // every lane that did not.
    void SortStandingsByLaps();

    // The fuel model at the start of a race with fuel.
    void InitFuel(const TKVGlobals& settings);
    // Fuel used by the flagged lanes' last laps; returns the lanes whose
    // low-fuel warning the fill level ended (the caller switches it off).
    TLaneFlagSet ConsumeFuel(const TLaneFlagSet& lanes, const TKVGlobals& settings);

    // Books (LapCount + 1) lane lengths, in whole metres, to the car and the
    // tyre of every flagged active lane.
    void BookMileage(const TLaneFlagSet& lanes, TMasterData& master) const;

    // Whether any lane has a counted lap.
    bool AnyLaps() const;
    TLaneFlagSet ActiveFlags() const;

private:
    std::array<TTimingLaneData, kSessionLaneCount> m_lanes;
};

// The program's session (made by the timing sessions' reset, TimingLists.h).
TTimingSessionData& TimingSessionData();

// The order the exchange sort (for i, for j from count down to i + 1,
// exchange when key[j] < key[i]) gives keys[1..count]: for each final
// position p (entry p - 1), the 1-based position the entry came from.
std::vector<int32_t> ExchangeSortOrder(const int32_t* keys, int32_t count);

} // namespace kv
