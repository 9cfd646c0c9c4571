#pragma once

#include <array>
#include <cstdint>

#include "core/KVGlobals.h"

// Lane lengths, bounding box, space needed and the view box of a layout.

namespace kv {

class TLayoutDrawingContext;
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

// What every drawing computes before it draws: the lane lengths and box
// (ComputeLaneLengths), the layout's SpaceWidth and SpaceHeight (the pieces
// alone), the box widened by the free annotations' anchors and the floor
// plan, the view box (the box plus the BorderBar margin, fitted and
// centred to the aspect of the target rectangle) and Scale. A target
// without pixels gets the margin box as its view and Scale 0.
void ComputeLaneLengthsAndView(TLayoutDrawingContext& context);

// Mean length of lanes 1..Lanes of the drawn track from the last drawing,
// rounded (halves to even); 0 without a drawn track.
int32_t GetAverageLaneLength(const TLayoutDrawingContext& context);

} // namespace kv
