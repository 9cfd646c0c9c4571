/*
 * Keeps the timing session data, the window layouts and the lane set-up selections together in one
 * holder. ResetTimingLists makes a new set and fills in the default layouts. The accessors return
 * references into whichever set is current.
 */
#include "timing/TimingLists.h"

#include "core/GMA.h"
#include "core/ListHolder.h"
#include "timing/LaneSetupSelections.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"

namespace kv {

namespace {

struct TTimingLists {
    TTimingSessionData session;
    TTimingWindowLayouts layouts;
    TLaneSetupSelections laneSetupSelections;
};

TListHolder<TTimingLists> gLists("ResetTimingLists");

} // namespace

void ResetTimingLists()
{
    gLists.Make().layouts.SetDefaultLayouts(GMA());
}

TTimingSessionData& TimingSessionData()
{
    return gLists.Get().session;
}

TTimingWindowLayouts& TimingWindowLayouts()
{
    return gLists.Get().layouts;
}

TLaneSetupSelections& LaneSetupSelections()
{
    return gLists.Get().laneSetupSelections;
}

} // namespace kv
