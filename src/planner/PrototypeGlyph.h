#pragma once

#include <cstdint>
#include <vector>

#include "core/Canvas.h"

namespace kv {

// The picture of a palette slot on a button of w x h pixels: for a curve
// kind one or two quarter rings (direction 0 left, 1 right, 2 both), for
// any other kind an upright band. Each figure is a closed point list.
std::vector<std::vector<TPoint>> PrototypeGlyphFigures(bool curve, uint8_t direction, int32_t w, int32_t h);

} // namespace kv
