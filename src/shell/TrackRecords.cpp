/*
 * Lists, in track order, the names of tracks whose first fast-lap record used the given
 * master-data item of that kind; tracks without fast laps are skipped.
 */
#include "shell/TrackRecords.h"

#include "model/Tracks.h"

namespace kv {

std::vector<std::string> TTrackListRecordLookup::TracksWithRecordOf(TMasterDataKind kind, int index) const
{
    std::vector<std::string> names;
    const TTracks& tracks = Tracks();
    for (int32_t t = 1; t <= tracks.Count(); ++t) {
        const TTrack& track = tracks.Items(t);
        if (track.FastLaps.Count() > 0 && track.FastLaps.Records(1).Material.Of(kind) == index)
            names.push_back(track.Name);
    }
    return names;
}

} // namespace kv
