#include "timinghw/TimingOptions.h"

#include <limits>

namespace kv {

namespace {

template <typename T>
void StoreInRange(const std::optional<int64_t>& typed, int64_t min, int64_t max, T& setting)
{
    if (typed && *typed >= min && *typed <= max)
        setting = static_cast<T>(*typed);
}

template <typename T>
void StoreGiven(const std::optional<T>& given, T& setting)
{
    if (given)
        setting = *given;
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

} // namespace

bool IsMaxNumFastLaps(int64_t typed) { return typed >= 15 && typed <= 1500; }

void StoreTimingOptions(TKVGlobals& g, const TTimingOptionsEntry& e)
{
    StoreInRange(e.StartLightBefore, 1, 255, g.StartLightBefore);
    StoreInRange(e.StartLightOn, 1, 255, g.StartLightOn);
    StoreInRange(e.StartLightOffMin, 1, 255, g.StartLightOffMin);
    StoreInRange(e.StartLightOffMax, 1, 255, g.StartLightOffMax);
    StoreGiven(e.TimingInput, g.TimingInput);
    StoreInRange(e.MinLapTime, 1, kInt32Max, g.MinLapTime);
    StoreInRange(e.JumpStartPenalty, 1, 255, g.JumpStartPenalty);
    StoreInRange(e.MinLapsForAvg, kInt32Min, kInt32Max, g.MinLapsForAvg);
    StoreInRange(e.SaveBestLapsNo, kInt32Min, kInt32Max, g.SaveBestLapsNo);
    StoreInRange(e.TotalFuel, 15, 250, g.TotalFuel);
    StoreInRange(e.FuelSpeed, 1, 15, g.FuelSpeed);
    StoreInRange(e.FuelConsumption, 1, 10, g.FuelConsumption);
    StoreInRange(e.FuelWait, 1, 10, g.FuelWait);
    StoreInRange(e.EmptyPenaltyTime, 1, kMaxOutOfFuelSeconds, g.EmptyPenaltyTime);
    StoreInRange(e.EmptyLPTTime, 1, kMaxOutOfFuelSeconds, g.EmptyLPTTime);
    StoreGiven(e.LapTimeLimit, g.LapTimeLimit);
    StoreGiven(e.UseLapTime, g.UseLapTime);
    StoreGiven(e.SaveLapsMode, g.SaveLapsMode);
    StoreGiven(e.SaveDatAfterSession, g.SaveDatAfterSession);
    StoreGiven(e.UseStandardTrack, g.UseStandardTrack);
    StoreInRange(e.TimerInterval, 1, kInt32Max, g.TimerInterval);
    StoreInRange(e.Scale, 1, kInt32Max, g.Scale);
    StoreGiven(e.UseScaleForAllTracks, g.UseScaleForAllTracks);
    StoreGiven(e.ShowWizard, g.ShowWizard);
}

} // namespace kv
