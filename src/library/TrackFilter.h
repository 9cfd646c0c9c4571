#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which stored tracks the track manager lists.

namespace kv {

class TTracks;

// Room-size defaults of the space filter, mm.
constexpr int32_t kDefaultFilterSpaceWidth = 3000;
constexpr int32_t kDefaultFilterSpaceHeight = 2000;

struct TTrackFilter {
    bool On = false;  // master switch: off lists every track
    bool ByLanes = false;
    int LanesIndex = 0;  // 0..3: 2, 4, 6 or 8 lanes
    bool BySystem = false;
    int SystemId = -1;  // -1: none chosen (the filter passes everything)
    bool BySpace = false;
    std::string SpaceWidthText;   // in the display unit (m or ft)
    std::string SpaceHeightText;
    bool ByCategory = false;
    std::string Category;  // empty: none chosen
};

// Tracks 2..Count (the Default-Track is never listed) that pass, in table
// order. The space filter takes the room as it is or turned by 90 degrees,
// and is off when either edit is no number.
std::vector<int32_t> FilterTracks(const TTracks& tracks, const TTrackFilter& filter);

// The room of the space filter in mm; false when either text is no number.
bool FilterRoomSize(const TTrackFilter& filter, int32_t& width, int32_t& height);

// The value of a length in mm as the space edits show it: in the display
// unit with two decimals (3000 mm shows "3.00" whatever the unit).
std::string FilterSpaceText(int32_t mm);

} // namespace kv
