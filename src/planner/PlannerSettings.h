#pragma once

#include <cstdint>
#include <optional>

namespace kv {

struct TKVGlobals;
class TTEStyle;
class TSectionStyle;

// A display configuration's line and fence width: a whole number of pixels
// from 1 to 10. A typed width that is none of these keeps the stored one.
constexpr int kMinStyleWidth = 1;
constexpr int kMaxStyleWidth = 10;
void StoreStyleWidths(TTEStyle& style, std::optional<float> lineWidth, std::optional<float> fenceWidth);

// The label font of a kind's style: 2 to 250 points; anything else keeps the
// stored height. The texts are cut to what the record holds.
constexpr int kMinStyleFontHeight = 2;
constexpr int kMaxStyleFontHeight = 250;
void StoreSectionStyle(TSectionStyle& style, const TSectionStyle& typed, std::optional<int64_t> fontHeight);

// "Track editor display" as typed: the grid numbers in display units (none
// when they do not read), the rest as chosen.
struct TDisplaySettingsEntry {
    bool DrawingSections = true;
    bool DrawingCurbs = true;
    bool DrawingFences = true;
    bool DrawingLanes = true;
    bool SectionAnnotation = false;
    bool FreeAnnotation = false;
    bool UseRaster = false;
    uint8_t RasterPriority = 0;
    std::optional<float> RasterWidthX;
    std::optional<float> RasterWidthY;
    std::optional<float> RasterOffsetX;
    std::optional<float> RasterOffsetY;
    bool LowDetail = false;
};

// A grid step from 10 to 100000 display units, an offset strictly between
// -100000 and 100000; one outside keeps its setting. A layout drawing shows
// at least one of its four elements: with none chosen the pieces stay on,
// and the answer is true so that the user is told.
constexpr float kMinGridStep = 10.0f;
constexpr float kMaxGridValue = 100000.0f;
bool StoreDisplaySettings(TKVGlobals& globals, const TDisplaySettingsEntry& entry);

// "Track Editor Options" as typed: the curb lengths in the large display
// unit, the start-finish gap in the small one.
struct TPlannerOptionsEntry {
    bool ShowOnlyOwnedSections = false;
    std::optional<float> CurbStartLength;
    std::optional<float> CurbEndLength;
    std::optional<float> MaxAllowedTrackDist;
    int SelectCurvedSections = 0;
};

// A length below zero, or one that does not read, keeps its setting.
void StorePlannerOptions(TKVGlobals& globals, const TPlannerOptionsEntry& entry);

} // namespace kv
