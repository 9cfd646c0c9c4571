#include "timinghw/RandomLapGenerator.h"

namespace kv {

TRandomLapGenerator::TRandomLapGenerator() : m_engine(std::random_device{}()) {}

bool TRandomLapGenerator::Hit(int32_t hitRange)
{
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
