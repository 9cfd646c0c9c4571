/*
 * Derives the starting-lights timing from the settings and runs the sequence through the caller's
 * step callbacks: a start delay, then each further light after LightsOnMs, then a random wait
 * between the off bounds before all lights go off.
 */
#include "timinghw/StartingLights.h"

#include <algorithm>

#include "core/KVGlobals.h"
#include "core/Numbers.h"

namespace kv {

namespace {

constexpr int32_t kMsPerSecond = 1000;

} // namespace

TStartingLightsTiming TStartingLightsTiming::FromSettings(const TKVGlobals& settings)
{
    TStartingLightsTiming t;
    t.NumLights = std::clamp<int>(settings.NumStartLights, kMinStartingLights, kMaxStartingLights);
    // The settings are in seconds: 3 becomes 3000 ms.
    t.StartDelayMs = settings.StartLightBefore * kMsPerSecond;
    t.LightsOnMs = settings.StartLightOn * kMsPerSecond;
    t.OffMinMs = settings.StartLightOffMin * kMsPerSecond;
    t.OffMaxMs = settings.StartLightOffMax * kMsPerSecond;
    return t;
}

int32_t LightsOffWaitMs(int32_t minMs, int32_t maxMs, double r)
{
    if (maxMs <= minMs)
        return minMs;
    // Min 2000, max 5000 and r 0.5 wait 2000 + Round(1500) = 3500 ms. Since r < 1, the wait never
    // exceeds max.
    return minMs + RoundHalfEven(r * static_cast<double>(maxMs - minMs));
}

TStartingLights::TStartingLights() : m_engine(std::random_device{}()) {}

void TStartingLights::Run(const TStartingLightsTiming& timing, const TStartingLightsSteps& steps)
{
    // Clamped again because a timing built by hand can hold any count.
    const int lights = std::clamp(timing.NumLights, kMinStartingLights, kMaxStartingLights);
    steps.wait(timing.StartDelayMs);
    steps.lightOn(1);
    for (int light = 2; light <= lights; ++light) {
        steps.wait(timing.LightsOnMs);
        steps.lightOn(light);
    }
    // One draw per run, so a seeded engine repeats the same waits run after run.
    std::uniform_real_distribution<double> r(0.0, 1.0);
    steps.wait(LightsOffWaitMs(timing.OffMinMs, timing.OffMaxMs, r(m_engine)));
    steps.allOff(lights);
}

} // namespace kv
