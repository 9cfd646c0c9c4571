#pragma once

#include <cstdint>
#include <vector>

// The slot lines of a computed piece, in layout millimetres, as the drawing
// strokes them.

namespace kv {

class TTrackLayoutSection;
class TTrackSection;

struct TWorldPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const TWorldPoint&) const = default;
};

// Slot 1 (the left one at the piece's start) or slot 2, from its start
// point on, after the piece's last RecalcLayout:
// - curves and banked curves: the slot arcs of the geometry;
// - curved changeovers: an elliptic arc of 3 x curveStep steps that trades
//   the two slot radii between the running and the sideways direction;
// - loopings: start, the top of the loop, the exit and its end;
// - straight changeovers and chicanes: a sine swing of 180 / curveStep
//   steps that starts on the slot's own line; a changeover ends on the
//   other slot's line, a chicane swings inwards and back;
// - every other kind: the straight line from start to end.
std::vector<TWorldPoint> SlotPath(const TTrackLayoutSection& section, const TTrackSection& kind, int slot,
                                  int32_t curveStep);

// Where a lane's power symbol sits: halfway between the slot's start and end.
TWorldPoint SlotMiddle(const TTrackLayoutSection& section, int slot);

} // namespace kv
