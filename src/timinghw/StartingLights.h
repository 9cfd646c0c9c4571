#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace kv {

struct TKVGlobals;

// The start of a race: 2 to 5 lights come on one after the other, stay on
// for a random time and all go off together; going off is the start.

constexpr int kMinStartingLights = 2;
constexpr int kMaxStartingLights = 5;

// The times of one sequence, in milliseconds.
struct TStartingLightsTiming {
    int NumLights = kMaxStartingLights;   // kept within 2..5
    int32_t StartDelayMs = 0;             // before the first light
    int32_t LightsOnMs = 0;               // between two lights
    int32_t OffMinMs = 0;                 // bounds of the random wait before all go off
    int32_t OffMaxMs = 0;

    // From the timing options (seconds there).
    static TStartingLightsTiming FromSettings(const TKVGlobals& settings);
};

// The wait before the lights go off for a uniform r in [0, 1):
// min + Round(r * (max - min)); a maximum below the minimum waits the minimum.
int32_t LightsOffWaitMs(int32_t minMs, int32_t maxMs, double r);

// What one step of the sequence does; the starting-lights window and the
// tests fill these in.
struct TStartingLightsSteps {
    // Waits that many milliseconds: a plain wait in the preview, the
    // session's jump-start-detecting wait before a real start.
    std::function<void(int32_t ms)> wait;
    // Light 1..NumLights comes on: fire its signal, show it, play its sound.
    std::function<void(int light)> lightOn;
    // All lights go off (the start): their signals switched off, all shown off.
    std::function<void(int numLights)> allOff;
};

// Runs the sequence once with its own random engine, seeded from the
// system's entropy source unless a seed is given.
class TStartingLights {
public:
    TStartingLights();
    explicit TStartingLights(uint32_t seed) : m_engine(seed) {}

    // Returns at the start, after `allOff`.
    void Run(const TStartingLightsTiming& timing, const TStartingLightsSteps& steps);

private:
    std::mt19937 m_engine;
};

} // namespace kv
