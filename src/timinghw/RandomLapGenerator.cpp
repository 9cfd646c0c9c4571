/*
 * Parses the user's hit range and draws simulated start/finish passes, one independent draw per
 * running lane per poll.
 */
#include "timinghw/RandomLapGenerator.h"

#include "core/Numbers.h"

namespace kv {

std::optional<int32_t> ParseHitRange(std::string_view text)
{
    // Values outside 1..int32 max are rejected, not clamped.
    const std::optional<int64_t> value = ParseInt(text);
    if (!value || *value < 1 || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

TRandomLapGenerator::TRandomLapGenerator() : m_engine(std::random_device{}()) {}

bool TRandomLapGenerator::Hit(int32_t hitRange)
{
    // Range 4 draws from 0..3 and hits on 0, a 1/4 chance; range 1 always hits.
    std::uniform_int_distribution<int32_t> draw(0, EffectiveHitRange(hitRange) - 1);
    return draw(m_engine) == 0;
}

std::array<bool, kLaneCount> TRandomLapGenerator::Poll(const std::array<bool, kLaneCount>& running,
                                                       int32_t hitRange)
{
    std::array<bool, kLaneCount> passed{};
    for (size_t lane = 0; lane < kLaneCount; ++lane)
        passed[lane] = running[lane] && Hit(hitRange);
    return passed;
}

} // namespace kv
