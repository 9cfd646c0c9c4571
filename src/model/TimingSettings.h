#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/KVGlobals.h"

namespace kv {

class TTracks;

// The number of fast laps every track keeps becomes `max`. Where a track
// holds more, the user is asked first and, on Yes, its extra single laps
// go. False when refused (nothing changed).
bool ChangeMaxNumFastLaps(TTracks& tracks, TKVGlobals& globals, int32_t max);

// A lane length typed in the display unit, in mm; nullopt for text that is
// no number, below one display unit or outside 1..kMaxLaneLength mm.
std::optional<int32_t> TypedLaneLength(const std::string& text);

// New lane lengths (nullopt: not typed). Lanes whose length differs from
// the stored one are changed after one question; each changed lane's fast
// laps on the default track go, as they were timed on the old length.
// False when nothing differs or the user cancelled (nothing changed).
bool ChangeLaneLengths(TTracks& tracks, TKVGlobals& globals,
                       const std::array<std::optional<int32_t>, kLaneCount>& typed);

} // namespace kv
