#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/KVGlobals.h"
#include "model/PieceCounting.h"
#include "model/SectionGeometry.h"

// Measuring a layout without drawing it: the lane lengths, the box of its
// pieces, the space it needs and the pieces it uses of every kind.

namespace kv {

class TTrackLayout;
class TTrackSystems;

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

// What shapes a layout as a drawing prepares it: the display options'
// place-ends switch and detail (degrees between points of curved lines).
struct TMeasureOptions {
    bool PlaceCurbEnds = true;
    int32_t CurveStep = kFineCurveStep;
};

// The options a program's settings give.
TMeasureOptions MeasureOptionsOf(const TKVGlobals& settings);

// Measures a layout prepared for drawing (TTrackLayout::PrepareForDrawing).
// Changes nothing: whoever keeps the space stores the measure's.
TLayoutMeasure MeasurePreparedLayout(const TTrackLayout& layout, const TTrackSystems& catalogue);

// Measures a layout as a drawing with `options` would prepare it, on a
// working copy: the layout and the catalogue's working counts stay as they
// were.
TLayoutMeasure MeasureLayout(const TTrackLayout& layout, const TTrackSystems& catalogue,
                             const TMeasureOptions& options);

// The layout keeps the space of the measure, as the data file stores it and
// the track manager shows and filters it.
void KeepSpace(TTrackLayout& layout, const TLayoutMeasure& measure);

// A copy of what the data file stores of a layout (chain 1 with every
// piece's visibility, lanes, side, start and space), without geometry.
void CopyStoredLayout(const TTrackLayout& from, TTrackLayout& to);

// Lane lengths in whole millimetres, lanes 1..8.
using TLaneLengths = std::array<int32_t, kLaneCount>;

TLaneLengths RoundedLaneLengths(const std::array<float, kLaneCount>& lengths);

// The lane lengths timing and results take for track `track`: the
// Default-Track (track 1) has no planned layout and runs on `defaultTrack`,
// the timing options' lengths; any other track's are `measured()` rounded.
TLaneLengths LaneLengthsOfTrack(int32_t track, const TLaneLengths& defaultTrack,
                                const std::function<std::array<float, kLaneCount>()>& measured);

} // namespace kv
