#include "model/EditedTrack.h"

#include <utility>

namespace kv {

namespace {

TEditedTrackSource& Source()
{
    static TEditedTrackSource source;
    return source;
}

TSessionEditEnd& EditEnd()
{
    static TSessionEditEnd end;
    return end;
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

TSessionEditEnd SetSessionEditEnd(TSessionEditEnd end)
{
    return std::exchange(EditEnd(), std::move(end));
}

int32_t SessionTrack()
{
    const int32_t track = EditedTrack();
    if (track <= 0)
        return 1;
    if (EditEnd())
        EditEnd()();
    return track;
}

int32_t CommandTrack()
{
    const int32_t track = EditedTrack();
    return track > 0 ? track : 1;
}

} // namespace kv
