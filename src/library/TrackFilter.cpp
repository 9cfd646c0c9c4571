/*
 * Lists the track indexes that pass the filter's active criteria: lane count, track system,
 * category, and whether the layout fits a room typed in the display unit. The room texts are
 * turned into millimetres once per call, and the layout must fit as given or turned by 90 degrees.
 */
#include "library/TrackFilter.h"

#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr int32_t kFirstListedTrack = 2;

// Leaves mm untouched and returns false when TextToSingle reports a nonzero code. The display-unit
// value is converted to mm with round-half-even.
bool ToMm(const std::string& text, int32_t& mm)
{
    float value = 0.0f;
    int32_t code = 0;
    TextToSingle(text, value, code);
    if (code != 0)
        return false;
    mm = RoundHalfEven(GMA().LengthFromDisplay(value));
    return true;
}

// Example: room 3000x2000 and space 1800x2500 fails as given (2000 < 2500) but passes turned (2000
// >= 1800, 3000 >= 2500).
bool RoomTakes(const TTrackLayout& layout, int32_t w, int32_t h)
{
    return (w >= layout.SpaceWidth && h >= layout.SpaceHeight) || (h >= layout.SpaceWidth && w >= layout.SpaceHeight);
}

} // namespace

bool FilterRoomSize(const TTrackFilter& filter, int32_t& width, int32_t& height)
{
    return ToMm(filter.SpaceWidthText, width) && ToMm(filter.SpaceHeightText, height);
}

std::string FilterSpaceText(int32_t mm)
{
    return FloatToFixedText(mm / 1000.0, 2);
}

std::vector<int32_t> FilterTracks(const TTracks& tracks, const TTrackFilter& filter)
{
    int32_t roomWidth = 0;
    int32_t roomHeight = 0;
    // Unreadable room text disables only the space test, rather than hiding every track.
    const bool bySpace = filter.On && filter.BySpace && FilterRoomSize(filter, roomWidth, roomHeight);
    std::vector<int32_t> shown;
    for (int32_t i = kFirstListedTrack; i <= tracks.Count(); ++i) {
        const TTrack& t = tracks.Items(i);
        if (filter.On) {
            // LanesIndex 1 gives (1+1)*2 = 4 lanes.
            if (filter.ByLanes && (filter.LanesIndex + 1) * 2 != t.Layout.Lanes)
                continue;
            if (filter.BySystem && filter.SystemId >= 0 && !t.Layout.UsesSystem(static_cast<uint8_t>(filter.SystemId)))
                continue;
            if (bySpace && !RoomTakes(t.Layout, roomWidth, roomHeight))
                continue;
            if (filter.ByCategory && !filter.Category.empty() && t.Category != filter.Category)
                continue;
        }
        shown.push_back(i);
    }
    return shown;
}

} // namespace kv
