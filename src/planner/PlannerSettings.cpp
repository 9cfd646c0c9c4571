/*
 * Copies what the user typed in the style and settings dialogs into the stored records. A typed
 * value that is missing or out of range keeps the stored one. Display lengths become stored
 * millimetres through GMA. Both global setters end with CapGlobalLimits, after every single value
 * has been stored.
 */
#include "planner/PlannerSettings.h"

#include <cmath>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "model/SectionGeometry.h"
#include "model/SectionStyle.h"

namespace kv {

namespace {

// The stored millimetres of a small display length inside (low, high), or
// [low, high] when inclusive; nothing for anything else.
std::optional<int32_t> SmallLengthInRange(std::optional<float> value, float low, float high, bool inclusive)
{
    // Ranges are checked in display units before conversion: an inclusive range admits its ends (a
    // grid step of exactly 10 passes), an exclusive one rejects them (an offset of exactly 100000
    // keeps its setting).
    if (!value || (inclusive ? (*value < low || *value > high) : (*value <= low || *value >= high)))
        return std::nullopt;
    // std::lround rounds halves away from zero, so a converted 12.5 is stored as 13 and -12.5 as
    // -13.
    return static_cast<int32_t>(std::lround(GMA().SmallLengthFromDisplay(*value)));
}

void StoreWidth(uint8_t& field, std::optional<float> value)
{
    // The range first: a huge value has no whole-number conversion.
    if (!value || *value < kMinStyleWidth || *value > kMaxStyleWidth)
        return;
    // Only whole numbers are taken: 3.0 stores 3, while 3.5 leaves the field as it was. The range
    // check above keeps the int conversion within 1..10.
    if (*value == static_cast<float>(static_cast<int>(*value)))
        field = static_cast<uint8_t>(*value);
}

} // namespace

void StoreStyleWidths(TTEStyle& style, std::optional<float> lineWidth, std::optional<float> fenceWidth)
{
    StoreWidth(style.LineWidth, lineWidth);
    StoreWidth(style.FenceWidth, fenceWidth);
}

void StoreSectionStyle(TSectionStyle& style, const TSectionStyle& typed, std::optional<int64_t> fontHeight)
{
    // Every flag is copied as typed; only the two texts are cut to their record length and the
    // font height checked.
    style.Active = typed.Active;
    style.Polygon = typed.Polygon;
    style.MoreText = CutToCapacity(typed.MoreText, kStyleMoreTextLength);
    style.UseName = typed.UseName;
    style.UseSystemName = typed.UseSystemName;
    style.Bold = typed.Bold;
    style.Italic = typed.Italic;
    style.Underline = typed.Underline;
    style.FontName = CutToCapacity(typed.FontName, kStyleFontNameLength);
    StoreTypedInRange(fontHeight, kMinStyleFontHeight, kMaxStyleFontHeight, style.FontHeight);
}

bool StoreDisplaySettings(TKVGlobals& globals, const TDisplaySettingsEntry& entry)
{
    globals.DrawingSections = entry.DrawingSections;
    globals.DrawingCurbs = entry.DrawingCurbs;
    globals.DrawingFences = entry.DrawingFences;
    globals.DrawingLanes = entry.DrawingLanes;
    globals.SectionAnnotation = entry.SectionAnnotation;
    globals.FreeAnnotation = entry.FreeAnnotation;
    globals.UseRaster = entry.UseRaster;
    // Any nonzero priority is stored as 1, so the setting holds only 0 or 1.
    globals.RasterPriority = entry.RasterPriority != 0 ? 1 : 0;
    const std::pair<std::optional<float>, int32_t*> steps[] = {{entry.RasterWidthX, &globals.RasterWidthX},
                                                               {entry.RasterWidthY, &globals.RasterWidthY}};
    for (const auto& [value, field] : steps)
        if (const auto mm = SmallLengthInRange(value, kMinGridStep, kMaxGridValue, true))
            *field = *mm;
    const std::pair<std::optional<float>, int32_t*> offsets[] = {{entry.RasterOffsetX, &globals.RasterOffsetX},
                                                                 {entry.RasterOffsetY, &globals.RasterOffsetY}};
    for (const auto& [value, field] : offsets)
        if (const auto mm = SmallLengthInRange(value, -kMaxGridValue, kMaxGridValue, false))
            *field = *mm;
    globals.CurveStep = static_cast<uint8_t>(entry.LowDetail ? kCoarseCurveStep : kFineCurveStep);
    // The test reads the four flags just copied. With all four cleared, sections switch back on
    // and the true result tells the caller to inform the user.
    const bool noneDrawn =
        !globals.DrawingSections && !globals.DrawingCurbs && !globals.DrawingFences && !globals.DrawingLanes;
    if (noneDrawn)
        globals.DrawingSections = true;
    CapGlobalLimits(globals);
    return noneDrawn;
}

void StorePlannerOptions(TKVGlobals& globals, const TPlannerOptionsEntry& entry)
{
    globals.ShowOnlyOwnedSections = entry.ShowOnlyOwnedSections;
    const std::pair<std::optional<float>, int32_t*> large[] = {{entry.CurbStartLength, &globals.CurbStartLength},
                                                               {entry.CurbEndLength, &globals.CurbEndLength}};
    // Zero is accepted for a curb length; only a negative or unread value keeps the setting. These
    // lengths use the large display unit, the track gap below the small one.
    for (const auto& [value, field] : large)
        if (value && *value >= 0.0f)
            *field = static_cast<int32_t>(std::lround(GMA().LengthMmFromDisplay(*value)));
    if (entry.MaxAllowedTrackDist && *entry.MaxAllowedTrackDist >= 0.0f)
        globals.MaxAllowedTrackDist =
            static_cast<int32_t>(std::lround(GMA().SmallLengthFromDisplay(*entry.MaxAllowedTrackDist)));
    // A negative choice is stored as 0.
    globals.SelectCurvedSections = static_cast<uint8_t>(entry.SelectCurvedSections < 0 ? 0 : entry.SelectCurvedSections);
    CapGlobalLimits(globals);
}

} // namespace kv
