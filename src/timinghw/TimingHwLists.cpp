#include "timinghw/TimingHwLists.h"

#include "core/GMA.h"
#include "core/ListHolder.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

struct TTimingHwLists {
    TTimingAllInputSetups inputSetups{GMA().GetMessage("ChampionshipsDlg", "Default")};
};

TListHolder<TTimingHwLists> gLists("ResetTimingHwLists");

} // namespace

void ResetTimingHwLists()
{
    gLists.Make();
}

TTimingAllInputSetups& TimingAllInputSetups()
{
    return gLists.Get().inputSetups;
}

} // namespace kv
