#include "model/EditedTrack.h"

#include <utility>

namespace kv {

namespace {

TEditedTrackSource& Source()
{
    static TEditedTrackSource source;
    return source;
}

} // namespace

TEditedTrackSource SetEditedTrackSource(TEditedTrackSource source)
{
    return std::exchange(Source(), std::move(source));
}

int32_t EditedTrack()
{
    return Source() ? Source()() : 0;
}

int32_t CommandTrack()
{
    const int32_t track = EditedTrack();
    return track > 0 ? track : 1;
}

} // namespace kv
