#pragma once

#include <cstdint>
#include <vector>

// Whole-layout operations of the editor: turning a layout to the start
// angle that needs the least room, and making its lanes as equally long as
// a pair of lane changeovers can.

namespace kv {

class TTrackLayout;
class TTracks;
class TTrackSystems;

// The room a computed layout needs, in units of 10 x 10 mm.
double LayoutArea(const TTrackLayout& layout, const TTrackSystems& catalogue);

// Tries start angles 0, 1, ..., 360 degrees and keeps the one whose box is
// smallest (the smaller angle among equals). Returns the angle set.
float OptimizeSpaceNeeded(TTrackLayout& layout, const TTrackSystems& catalogue);

enum class TBalanceResult {
    NotEnoughSections,   // chain 1 has fewer than 8 pieces
    NotEnoughStraights,  // fewer than 2 straights have a changeover of their size
    NoBetterPair,        // no pair makes the spread smaller: nothing changed
    Balanced,            // two straights became changeovers
};

// Pieces chain 1 needs for balancing.
constexpr int kMinBalancePieces = 8;

// Tries every pair of straights that a changeover of the same size could
// replace, with the straight changeovers already placed taken back to
// straights, and keeps the pair that makes the spread of the lane lengths
// smallest. Only when that spread, and the spread the drawing then
// measures (further chains built anew), are strictly smaller than the
// layout's spreads now does the layout become exactly what was measured:
// the old changeovers straights, the pair changeovers without an
// additional power feed. Otherwise the layout stays as it was.
TBalanceResult BalanceLaneLengths(TTrackLayout& layout, const TTrackSystems& catalogue);

// The stored tracks (from 2 on, the edited one left out) whose layouts use
// exactly the systems marked used: the layouts the editor can copy.
std::vector<int32_t> CopyableLayouts(const TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack);

// The spread of the lane lengths of lanes 1..Lanes after a recomputation.
float LaneLengthSpread(TTrackLayout& layout, const TTrackSystems& catalogue);
// The same as a drawing measures it, its further chains built anew from
// chain 1; the layout stays as it is.
float DrawnLaneLengthSpread(const TTrackLayout& layout, const TTrackSystems& catalogue);

} // namespace kv
