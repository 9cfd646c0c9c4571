#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/KVGlobals.h"
#include "model/PieceCounting.h"

// Measuring a layout without drawing it: the lane lengths, the box of its
// pieces, the space it needs and the pieces it uses of every kind.

namespace kv {

class TTrackLayout;
class TTrackSystems;
class TTracks;

// The bounding box an empty layout is drawn in: -500..500 both ways.
constexpr float kEmptyLayoutHalfSize = 500.0f;

// What the pieces of a computed layout add up to.
struct TLayoutExtent {
    std::array<float, kLaneCount> LaneLengths{};   // lanes 1..8, mm, summed in single precision
    float MinX = 0.0f;
    float MaxX = 0.0f;
    float MinY = 0.0f;
    float MaxY = 0.0f;
};

// Lane lengths and the box of the visible pieces, from the geometry of the
// last RecalcLayout. Chain t carries lanes 2t - 1 and 2t and is read when
// t = 1 or the layout has more than 2 lanes. A curve gives its longer lane
// length to the outer lane (the odd one on a right-hand curve, Direction 0)
// unless the lane order is crossed there; every other piece gives its
// longer length to both lanes. Every piece counts in the lengths; only
// visible ones widen the box. Pieces of a missing kind count nothing. An
// empty chain 1 (or one without a visible piece) gives the box -500..500.
TLayoutExtent ComputeLaneLengths(const TTrackLayout& layout, const TTrackSystems& catalogue);

// One measure of a layout.
struct TLayoutMeasure {
    // Lane lengths and the box of the visible pieces.
    TLayoutExtent Extent;
    // The space the layout itself needs, mm: the box rounded (1000 x 1000
    // for an empty layout). Annotations and the floor plan are not in it.
    int32_t SpaceWidth = 0;
    int32_t SpaceHeight = 0;
    // What the layout uses of every kind, counted in drawing order.
    TPieceTally Pieces;
    // Curb pieces placed along the layout (one per side of a piece).
    int32_t CurbCount = 0;
};

// Measures a layout prepared for drawing (TTrackLayout::PrepareForDrawing)
// and stores the space in its SpaceWidth and SpaceHeight, where the data
// file and the track manager keep it. Changes nothing else.
TLayoutMeasure MeasurePreparedLayout(TTrackLayout& layout, const TTrackSystems& catalogue);

// Prepares the layout as a drawing would, with the display options' curb
// ends and detail, and measures it. The catalogue's working counts are not
// touched. The layout keeps what a drawing leaves on the stored track
// (power terminals, numbering, curb ends, geometry, the space) and only
// that: parallel chains it did not hold before are emptied again and no
// point block is left.
TLayoutMeasure MeasureLayout(TTrackLayout& layout, const TTrackSystems& catalogue);

// Lane lengths in whole millimetres, lanes 1..8.
using TLaneLengths = std::array<int32_t, kLaneCount>;

TLaneLengths RoundedLaneLengths(const std::array<float, kLaneCount>& lengths);

// The lane lengths timing and results take for track `track`: the
// Default-Track (track 1) has no planned layout and runs on `defaultTrack`,
// the timing options' lengths; any other track's are `measured()` rounded.
TLaneLengths LaneLengthsOfTrack(int32_t track, const TLaneLengths& defaultTrack,
                                const std::function<std::array<float, kLaneCount>()>& measured);

// The same with the layout of `track` measured and the timing options'
// lengths for the Default-Track. ERangeError for a track not in the list.
TLaneLengths TrackLaneLengths(TTracks& tracks, const TTrackSystems& catalogue, int32_t track);

} // namespace kv
