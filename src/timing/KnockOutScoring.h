#pragma once

#include <array>
#include <cstdint>

#include "core/KVGlobals.h"
#include "timing/TimingSession.h"

// The scoring of a knock-out race: place points per heat, the end bonus,
// and when a race is decided. Fewer points are better. Lanes are 1..8,
// held at n - 1.

namespace kv {

using TKOLanePoints = std::array<int32_t, kSessionLaneCount>;

struct TKOScoring {
    std::array<int32_t, kKOPointPlaces> Points{0, 1, 2, 3, 4, 5, 6, 7};   // place 1..8 at 0..7
    int32_t EndPoints = -1;    // to places 1 and 2 of a heat ended by the end laps
};

// The number of active lanes.
int KOActiveCount(const TLaneFlagSet& active);

// One heat's points: the active lanes by their place among the active lanes
// of the standings, every other lane the points of the last active place.
TKOLanePoints KOHeatPoints(const std::array<uint8_t, kSessionLaneCount>& standings, const TLaneFlagSet& active,
                           const TKOScoring& scoring);

// Adds a heat to the totals: its points, and the end bonus to the lanes at
// places 1 and 2 when the heat ended by the end laps.
void KOAddHeat(TKOLanePoints& totals, const TKOLanePoints& heatPoints,
               const std::array<uint8_t, kSessionLaneCount>& standings, bool endedByLaps, const TKOScoring& scoring);

struct TKODecision {
    bool Decided = false;
    int Leader = 0;   // lane 1..8; 0 without an active lane
};

// Whether the race is decided after `heatsRun` heats. Only active lanes lead,
// tie or challenge: the leader is the lowest active lane with the fewest
// points; the race is open while another active lane could still beat the
// leader's worst within as many heats as there are active lanes, or while it
// ties with the leader up to that many heats.
TKODecision DecideKORace(const TKOLanePoints& totals, const TLaneFlagSet& active, int heatsRun,
                         const TKOScoring& scoring);

} // namespace kv
