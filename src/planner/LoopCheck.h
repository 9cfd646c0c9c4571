#pragma once

#include <cstdint>
#include <string>

#include "core/KVGlobals.h"

// Whether a layout forms a closed loop, checked before an edit is accepted.
// Both read the geometry of chain 1 as the last recalculation left it.

namespace kv {

class TTrackLayout;
class TTrackSystems;

// Largest difference, in degrees, between the first piece's start angle
// and the last piece's end angle that still counts as closed.
constexpr float kMaxClosingAngle = 1.0f;

// Distance in mm from the start of piece 1 to the end of the last piece of
// chain 1; 0 for an empty chain.
float GetStartEndDistance(const TTrackLayout& layout);

// What keeps the layout from closing, as the user reads it: the parts
// distance (beyond maxGap mm), arc (beyond 1 degree, the angles compared
// modulo 360), odd number of changeovers and missing power terminal,
// in that order and joined by " / ". Empty when the loop closes (and
// for an empty chain).
std::string LoopCheckText(const TTrackLayout& layout, const TTrackSystems& catalogue,
                          int32_t maxGap = KVGlobals().MaxAllowedTrackDist);

// The check the editor runs when an edit ends: true when the loop closes;
// otherwise the text is shown as a warning with OK (true) and Cancel (false).
bool CheckLayoutClosed(const TTrackLayout& layout, const TTrackSystems& catalogue,
                       int32_t maxGap = KVGlobals().MaxAllowedTrackDist);

} // namespace kv
