/*
 * Scores a knock-out race in which fewer points are better. KOHeatPoints turns one heat's
 * standings into per-lane points by each active lane's place among the active lanes. KOAddHeat
 * adds those points, plus the end bonus for a heat ended by laps, into running totals.
 * DecideKORace reads the totals to pick the leader and to judge whether any other active lane
 * could still catch it.
 */
#include "timing/KnockOutScoring.h"

#include <algorithm>

namespace kv {

namespace {

bool IsLane(uint8_t lane)
{
    return lane >= 1 && lane <= kSessionLaneCount;
}

size_t At(int lane)
{
    return static_cast<size_t>(lane - 1);
}

int32_t PlacePoints(const TKOScoring& scoring, int place)
{
    // Clamping the place into 1..kKOPointPlaces means a place of 0 (no active lane) reads the
    // first entry, and a place beyond the table reads the last.
    return scoring.Points[static_cast<size_t>(std::clamp(place, 1, kKOPointPlaces) - 1)];
}

} // namespace

int KOActiveCount(const TLaneFlagSet& active)
{
    return static_cast<int>(std::count(active.begin(), active.end(), true));
}

TKOLanePoints KOHeatPoints(const std::array<uint8_t, kSessionLaneCount>& standings, const TLaneFlagSet& active,
                           const TKOScoring& scoring)
{
    TKOLanePoints heat;
    // Every lane starts with the points of the last active place, so inactive lanes, and active
    // lanes missing from the standings, keep that value. With 5 active lanes and the default table
    // this is Points[4] = 4.
    heat.fill(PlacePoints(scoring, KOActiveCount(active)));
    int rank = 0;
    for (const uint8_t lane : standings)
        if (IsLane(lane) && active[At(lane)])
            heat[At(lane)] = PlacePoints(scoring, ++rank);
    return heat;
}

void KOAddHeat(TKOLanePoints& totals, const TKOLanePoints& heatPoints,
               const std::array<uint8_t, kSessionLaneCount>& standings, bool endedByLaps, const TKOScoring& scoring)
{
    for (size_t k = 0; k < totals.size(); ++k)
        totals[k] += heatPoints[k];
    if (!endedByLaps)
        return;
    // Only the first two standings entries get the bonus, whether or not they are active. An entry
    // that is not a lane number, such as 0, is skipped.
    for (size_t place = 0; place < 2; ++place)
        if (IsLane(standings[place]))
            totals[At(standings[place])] += scoring.EndPoints;
}

TKODecision DecideKORace(const TKOLanePoints& totals, const TLaneFlagSet& active, int heatsRun,
                         const TKOScoring& scoring)
{
    TKODecision d;
    // The strict comparison keeps the lowest lane number when totals are equal.
    for (int n = 1; n <= kSessionLaneCount; ++n)
        if (active[At(n)] && (d.Leader == 0 || totals[At(n)] < totals[At(d.Leader)]))
            d.Leader = n;
    if (d.Leader == 0)
        return d;
    const int activeCount = KOActiveCount(active);
    const int64_t minimum = totals[At(d.Leader)];
    const int64_t remaining = activeCount - heatsRun;
    bool tie = false;
    bool undecided = false;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        if (n == d.Leader || !active[At(n)])
            continue;
        if (totals[At(n)] == minimum)
            tie = true;
        if (heatsRun < activeCount) {
            // The leader's worst case is last active place in every remaining heat, and the
            // challenger's best is first place plus the end bonus each time. With defaults, 4
            // active lanes and 2 run: leader 3 gives 3 + 2*3 = 9, challenger 8 gives 8 + 2*(0 - 1)
            // = 6, so the race is still open.
            const int64_t leaderWorst = minimum + remaining * PlacePoints(scoring, activeCount);
            const int64_t challengerBest = totals[At(n)] + remaining * (PlacePoints(scoring, 1) + scoring.EndPoints);
            if (challengerBest < leaderWorst)
                undecided = true;
        }
    }
    // A tie keeps the race open even after exactly as many heats as active lanes. Only later heats
    // let it close with a tie.
    if (heatsRun <= activeCount && tie)
        undecided = true;
    d.Decided = !undecided;
    return d;
}

} // namespace kv
