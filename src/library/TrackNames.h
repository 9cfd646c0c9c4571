#pragma once

#include <cstdint>
#include <string>

namespace kv {

class TTrack;
class TTracks;

// The track manager's names. A typed name with a control character is
// refused (a tab or line break would break the batch index file's lines),
// and so is a name another track has; each refusal is an error message and
// changes nothing.

// A new track named as typed, with the lanes given; null when refused.
TTrack* AddNamedTrack(TTracks& tracks, const std::string& typed, uint8_t lanes);

// Track `track` renamed to the typed name, cut to what the record holds
// first; the track's own name as it stands is taken even with a control
// character read from a file. False when refused.
bool RenameTrack(TTracks& tracks, int32_t track, const std::string& typed);

} // namespace kv
