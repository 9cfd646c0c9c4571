/*
 * Turns the export dialog's size edits into numbers, keeps width and height in the chosen aspect
 * ratio and builds a track's picture file name; each function stands alone and keeps no state.
 */
#include "planner/JpgExport.h"

#include <charconv>

#include "core/FileNames.h"

namespace kv {

int32_t ReadImageSide(std::string_view text, int32_t fallback)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and must use up the whole text, so "250"
    // gives 250 while "12a", " 5", "-5" and a number too big for int32 all give the fallback.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > kMaxTypedImageSide)
        return fallback;
    return value;
}

int32_t HeightForWidth(int aspect, int32_t width, int32_t height)
{
    // Each case divides before it multiplies, so 3:2 with width 100 gives (100 / 3) × 2 = 66.
    switch (aspect) {
    case Aspect1to1: return width;
    case Aspect2to1: return width / 2;
    case Aspect3to2: return (width / 3) * 2;
    case Aspect4to3: return (width / 4) * 3;
    case Aspect3to4: return (width / 3) * 4;
    case Aspect2to3: return (width / 2) * 3;
    case Aspect1to2: return width * 2;
    default: return height;
    }
}

int32_t WidthForHeight(int aspect, int32_t height, int32_t width)
{
    // Here the multiplication comes first: 3:2 with height 100 gives 300 / 2 = 150.
    switch (aspect) {
    case Aspect1to1: return height;
    case Aspect2to1: return height * 2;
    case Aspect3to2: return (height * 3) / 2;
    case Aspect4to3: return (height * 4) / 3;
    case Aspect3to4: return (height * 3) / 4;
    case Aspect2to3: return (height * 2) / 3;
    case Aspect1to2: return height / 2;
    default: return width;
    }
}

void ApplyAspectRatio(int aspect, int32_t& width, int32_t& height)
{
    switch (aspect) {
    case Aspect1to1:
    case Aspect2to1:
    case Aspect3to2:
    case Aspect4to3: height = HeightForWidth(aspect, width, height); break;
    // The tall ratios divide the height first: 3:4 with height 200 gives width (200 / 4) × 3 =
    // 150.
    case Aspect3to4: width = (height / 4) * 3; break;
    case Aspect2to3: width = (height / 3) * 2; break;
    case Aspect1to2: width = height / 2; break;
    default: break;
    }
}

bool ImageSizeTooSmall(int32_t width, int32_t height)
{
    return width <= kTooSmallImageSide || height <= kTooSmallImageSide;
}

std::string TrackJpgFileName(std::string_view trackName)
{
    const std::string name = SafeFileName(trackName);
    return name.empty() ? std::string() : name + ".jpg";
}

} // namespace kv
