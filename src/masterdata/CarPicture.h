#pragma once

#include <array>
#include <cstdint>

#include "core/Canvas.h"
#include "core/PixelImage.h"
#include "masterdata/MasterRecords.h"

namespace kv {

// The car seen from above, with the 18 places where magnets and trim weights
// sit, and the colour scale that shows a place's value as a hue. Drawn once
// in greys so that a place can be tinted in any hue and keep its shading.

constexpr int32_t kCarPictureWidth = 178;
constexpr int32_t kCarPictureHeight = 385;
constexpr int32_t kRainbowWidth = 121;
constexpr int32_t kRainbowHeight = 17;
// The hue at the right end of the colour scale (and of a place at its maximum).
constexpr int32_t kMaxPlaceHue = 255;

// Place 1..18 on the car picture: left, top, right, bottom (right and bottom
// excluded). Place 1 lies at the back, place 18 at the nose. ERangeError for
// any other place.
TRect PlaceRect(int place);

// The hue showing `value` of a place whose values run 0..maxValue: 0 (red)
// for nothing, kMaxPlaceHue at the maximum.
int32_t PlaceHue(int32_t value, int32_t maxValue);

void DrawCarPicture(ICanvas& canvas);
// Column x in the hue of x on the scale: red at the left end.
void DrawRainbow(ICanvas& canvas);

struct TCarPictures {
    TPixelImage Car;
    // The piece of the car picture under each place; place k at Places[k - 1].
    std::array<TPixelImage, kPlaceCount> Places;
    TPixelImage Rainbow;
};

// Made on first use and kept for the whole run; nothing changes them.
const TCarPictures& CarPictures();

// Place k as it shows a value: the plain car picture for 0, else tinted in
// the value's hue.
TPixelImage TintedPlace(int place, int32_t value, int32_t maxValue);

} // namespace kv
