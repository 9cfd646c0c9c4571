#pragma once

#include "app/ProgramLists.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"

namespace kv::test {

// As a first member of a fixture that uses the program's lists: the
// built-in texts (German 0, English 1) when the program's message table is
// empty, English and metric units current, then every list made afresh by
// the start-up's own reset, before the fixture's tables take their entry-0
// text. (Header only: its users link kv_app.)
struct ProgramListsReset {
    ProgramListsReset()
    {
        if (GMA().GroupCount() == 0)
            BuildBuiltInCatalogue(GMA());
        GMA().SetCurrentLanguage(1);
        GMA().SetDefaultLanguage(1);
        GMA().SetUnitSystem(kUnitMetric);
        ResetProgramLists();
    }
};

} // namespace kv::test
