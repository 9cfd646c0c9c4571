/*
 * Keeps the timing hardware's program-wide lists in one struct held by a TListHolder, and hands
 * out each member through an accessor. Member order matters: defaultName comes first for the lists
 * that take it, and portAccess comes before the output queue built on it.
 */
#include "timinghw/TimingHwLists.h"

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/ListHolder.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

namespace {

struct TTimingHwLists {
    // Declared first, so the lists below receive the name in their initializers.
    std::string defaultName = GMA().GetMessage("ChampionshipsDlg", "Default");
    TTimingAllInputSetups inputSetups{defaultName};
    TAllTimingOutputConfigurations outputConfigs{defaultName};
    TPortAccess portAccess;
    TPortOutputQueue outputQueue{portAccess, ProgramTimeBase()};
    TTimingSoundPatterns soundPatterns{defaultName};
};

TListHolder<TTimingHwLists> gLists("ResetTimingHwLists");

} // namespace

void ResetTimingHwLists()
{
    TTimingHwLists& l = gLists.Make();
    // Done after construction because outputQueue is declared after outputConfigs. It links the
    // configurations to the queue of the struct just made.
    l.outputConfigs.SetOutputQueue(&l.outputQueue);
}

TTimingAllInputSetups& TimingAllInputSetups()
{
    return gLists.Get().inputSetups;
}

TAllTimingOutputConfigurations& AllTimingOutputConfigurations()
{
    return gLists.Get().outputConfigs;
}

TPortOutputQueue& PortOutputQueue()
{
    return gLists.Get().outputQueue;
}

TTimingSoundPatterns& TimingSoundPatterns()
{
    return gLists.Get().soundPatterns;
}

TPortAccess& PortAccess()
{
    return gLists.Get().portAccess;
}

} // namespace kv
