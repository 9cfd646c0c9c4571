#include "timing/TimingLists.h"

#include "core/ListHolder.h"
#include "timing/LaneSetupSelections.h"
#include "timing/TimingSession.h"

namespace kv {

namespace {

struct TTimingLists {
    TTimingSessionData session;
    TLaneSetupSelections laneSetupSelections;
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

TLaneSetupSelections& LaneSetupSelections()
{
    return gLists.Get().laneSetupSelections;
}

void RegisterTimingSections(TDatSections& sections)
{
    RegisterLaneSetupSection(sections);
}

} // namespace kv
