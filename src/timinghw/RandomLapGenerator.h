#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "core/KVGlobals.h"

namespace kv {

// A hit range typed by the user: a decimal integer of at least 1, or
// nothing (the setting keeps its value).
std::optional<int32_t> ParseHitRange(std::string_view text);

// The random test input: instead of sensors, each running lane passes the
// start/finish line in one poll with probability 1 / hit range. Splits and
// refuel inputs never fire. It draws from its own engine, so nothing else
// of the program disturbs or is disturbed by its sequence.
class TRandomLapGenerator {
public:
    // Seeded from the system's entropy source.
    TRandomLapGenerator();
    explicit TRandomLapGenerator(uint32_t seed) : m_engine(seed) {}

    // A hit range below 1 counts as 1 (every poll a pass).
    static int32_t EffectiveHitRange(int32_t hitRange) { return hitRange < 1 ? 1 : hitRange; }

    // One draw in [0, range): true when it is 0.
    bool Hit(int32_t hitRange);
    // One poll: the start/finish flag of every running lane (lane L at
    // [L - 1]); lanes not running get false and draw nothing.
    std::array<bool, kLaneCount> Poll(const std::array<bool, kLaneCount>& running, int32_t hitRange);

private:
    std::mt19937 m_engine;
};

} // namespace kv
