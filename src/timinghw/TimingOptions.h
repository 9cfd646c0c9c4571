#pragma once

#include <cstdint>
#include <optional>

#include "core/KVGlobals.h"

namespace kv {

// The longest out-of-fuel time in seconds.
constexpr int32_t kMaxOutOfFuelSeconds = 2147460;

// What the timing options form hands over: a value for each option the
// user set, nullopt for one left as it was. Numbers come as typed (fuel
// already in litres), so the ranges below decide what is stored.
struct TTimingOptionsEntry {
    std::optional<uint8_t> TimingInput;
    std::optional<int64_t> MinLapTime;
    std::optional<int64_t> StartLightBefore;
    std::optional<int64_t> StartLightOn;
    std::optional<int64_t> StartLightOffMin;
    std::optional<int64_t> StartLightOffMax;
    std::optional<int64_t> JumpStartPenalty;
    std::optional<int64_t> MinLapsForAvg;
    std::optional<int64_t> SaveBestLapsNo;
    std::optional<int64_t> TotalFuel;
    std::optional<int64_t> FuelSpeed;
    std::optional<int64_t> FuelConsumption;
    std::optional<int64_t> FuelWait;
    std::optional<int64_t> EmptyPenaltyTime;
    std::optional<int64_t> EmptyLPTTime;
    std::optional<int32_t> LapTimeLimit;
    std::optional<bool> UseLapTime;
    std::optional<uint8_t> SaveLapsMode;
    std::optional<bool> SaveDatAfterSession;
    std::optional<bool> UseStandardTrack;
    std::optional<int64_t> TimerInterval;
    std::optional<int64_t> Scale;
    std::optional<bool> UseScaleForAllTracks;
    std::optional<bool> ShowWizard;
};

// Whether a typed number of fast laps each track keeps is one (15..1500).
bool IsMaxNumFastLaps(int64_t typed);

// Stores each given option; a number outside its option's range leaves the
// stored value, as a slip of the keyboard should not reach a session.
// False when a given number was left out so.
bool StoreTimingOptions(TKVGlobals& globals, const TTimingOptionsEntry& entry);

} // namespace kv
