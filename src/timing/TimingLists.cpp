#include "timing/TimingLists.h"

#include "core/ListHolder.h"
#include "timing/TimingSession.h"

namespace kv {

namespace {

struct TTimingLists {
    TTimingSessionData session;
};

TListHolder<TTimingLists> gLists("ResetTimingLists");

} // namespace

void ResetTimingLists()
{
    gLists.Make();
}

TTimingSessionData& TimingSessionData()
{
    return gLists.Get().session;
}

} // namespace kv
