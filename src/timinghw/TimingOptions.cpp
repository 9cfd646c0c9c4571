/*
 * Copies what the timing options form hands over into the program's globals. Each numeric option
 * goes through StoreTypedInRange with the bounds of that option. Each flag or choice is copied
 * only when a value is given. A single flag records whether any range check refused a value, and
 * later options are still stored after a refusal.
 */
#include "timinghw/TimingOptions.h"

#include <limits>

#include "core/Numbers.h"

namespace kv {

namespace {

// `allStored` turns false when `typed` lies outside min..max.
template <typename T>
void StoreInRange(const std::optional<int64_t>& typed, int64_t min, int64_t max, T& setting, bool& allStored)
{
    // Only a false result from StoreTypedInRange clears the flag. The flag is never set back to
    // true, so the caller learns whether any option was refused.
    if (!StoreTypedInRange(typed, min, max, setting))
        allStored = false;
}

template <typename T>
void StoreGiven(const std::optional<T>& given, T& setting)
{
    // Given values are copied without any range check. These are the flags and choices, whose type
    // already limits them.
    if (given)
        setting = *given;
}

// The int32 limits are widened to int64 so they can be compared against the int64 typed values.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

} // namespace

// Both ends are included: 15 and 1500 pass, while 14 and 1501 do not.
bool IsMaxNumFastLaps(int64_t typed) { return typed >= 15 && typed <= 1500; }

bool StoreTimingOptions(TKVGlobals& g, const TTimingOptionsEntry& e)
{
    bool allStored = true;
    StoreInRange(e.StartLightBefore, 1, 255, g.StartLightBefore, allStored);
    StoreInRange(e.StartLightOn, 1, 255, g.StartLightOn, allStored);
    StoreInRange(e.StartLightOffMin, 1, 255, g.StartLightOffMin, allStored);
    StoreInRange(e.StartLightOffMax, 1, 255, g.StartLightOffMax, allStored);
    StoreGiven(e.TimingInput, g.TimingInput);
    StoreInRange(e.MinLapTime, 1, kInt32Max, g.MinLapTime, allStored);
    StoreInRange(e.JumpStartPenalty, 1, 255, g.JumpStartPenalty, allStored);
    // These two options are bounded only by int32. A typed 3000000000 is refused, but any negative
    // number within int32 is allowed.
    StoreInRange(e.MinLapsForAvg, kInt32Min, kInt32Max, g.MinLapsForAvg, allStored);
    StoreInRange(e.SaveBestLapsNo, kInt32Min, kInt32Max, g.SaveBestLapsNo, allStored);
    // Fuel arrives already in litres, so 15..250 is checked directly against the typed number.
    StoreInRange(e.TotalFuel, 15, 250, g.TotalFuel, allStored);
    StoreInRange(e.FuelSpeed, 1, 15, g.FuelSpeed, allStored);
    StoreInRange(e.FuelConsumption, 1, 10, g.FuelConsumption, allStored);
    StoreInRange(e.FuelWait, 1, 10, g.FuelWait, allStored);
    StoreInRange(e.EmptyPenaltyTime, 1, kMaxOutOfFuelSeconds, g.EmptyPenaltyTime, allStored);
    StoreInRange(e.EmptyLPTTime, 1, kMaxOutOfFuelSeconds, g.EmptyLPTTime, allStored);
    StoreGiven(e.LapTimeLimit, g.LapTimeLimit);
    StoreGiven(e.UseLapTime, g.UseLapTime);
    StoreGiven(e.SaveLapsMode, g.SaveLapsMode);
    StoreGiven(e.SaveDatAfterSession, g.SaveDatAfterSession);
    StoreGiven(e.UseStandardTrack, g.UseStandardTrack);
    StoreInRange(e.TimerInterval, 1, kInt32Max, g.TimerInterval, allStored);
    StoreInRange(e.Scale, 1, kInt32Max, g.Scale, allStored);
    StoreGiven(e.UseScaleForAllTracks, g.UseScaleForAllTracks);
    StoreGiven(e.ShowWizard, g.ShowWizard);
    return allStored;
}

} // namespace kv
