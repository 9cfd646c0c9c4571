#pragma once

#include <cstdint>

#include "model/LayoutMeasure.h"

// The view box a drawing shows of a measured layout, and the mean lane
// length of the drawn track.

namespace kv {

class TLayoutDrawingContext;

// What every drawing keeps of the measure of its prepared layout, and the
// view: the lane lengths and box, the box widened by the free annotations'
// anchors and the floor plan, the view box (the box plus the BorderBar
// margin, fitted and centred to the aspect of the target rectangle) and
// Scale. A target without pixels gets the margin box as its view and
// Scale 0.
void ComputeLayoutView(TLayoutDrawingContext& context, const TLayoutMeasure& measure);

// Mean length of lanes 1..Lanes of the drawn track from the last drawing,
// rounded (halves to even); 0 without a drawn track.
int32_t GetAverageLaneLength(const TLayoutDrawingContext& context);

} // namespace kv
