#include "timinghw/TimingHwLists.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/GMA.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

namespace {

struct TTimingHwLists {
    TTimingHwLists(const TTimeBase& time, const std::string& defaultName)
        : outputConfigs(defaultName), outputQueue(PortAccess(), time), soundPatterns(defaultName)
    {
        outputConfigs.SetOutputQueue(&outputQueue);
    }

    TAllTimingOutputConfigurations outputConfigs;
    TPortOutputQueue outputQueue;
    TTimingSoundPatterns soundPatterns;
};

std::unique_ptr<TTimingHwLists> gLists;

TTimingHwLists& Lists()
{
    if (!gLists) {
        // A getter before the reset is a fault of the start-up or a test fixture.
        std::fputs("timing hardware lists used before ResetTimingHwLists\n", stderr);
        std::abort();
    }
    return *gLists;
}

} // namespace

void ResetTimingHwLists(const TTimeBase& time)
{
    gLists.reset();
    gLists = std::make_unique<TTimingHwLists>(time, GMA().GetMessage("ChampionshipsDlg", "Default"));
}

TAllTimingOutputConfigurations& AllTimingOutputConfigurations() { return Lists().outputConfigs; }
TPortOutputQueue& PortOutputQueue() { return Lists().outputQueue; }
TTimingSoundPatterns& TimingSoundPatterns() { return Lists().soundPatterns; }

} // namespace kv
