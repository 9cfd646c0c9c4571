/*
 * Picks the track a command or session opens on, falling back to track 1 when none is open.
 */
#include "model/EditedTrack.h"

namespace kv {

namespace {

int32_t EditedTrackOf(const TEditedTrackPlace& place)
{
    return place.Track ? place.Track->EditedTrack() : 0;
}

} // namespace

int32_t SessionTrack(const TEditedTrackPlace& place)
{
    const int32_t track = EditedTrackOf(place);
    // Zero, negative, or no main window answer: track 1, and no edit is ended.
    if (track <= 0)
        return 1;
    place.Track->EndEditForSession();
    return track;
}

int32_t CommandTrack(const TEditedTrackPlace& place)
{
    const int32_t track = EditedTrackOf(place);
    return track > 0 ? track : 1;
}

} // namespace kv
