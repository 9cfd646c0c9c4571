#include "support/ProgramGlobals.h"

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"

namespace kv::test {

void MakeProgramGlobals()
{
    // As at the program's start: the message table is filled before the
    // lists take their texts from it, so nothing looks up a text in an
    // empty table (each lookup would report a missing group). The tests
    // then start from an empty table and fill in the texts they need.
    ResetGMA();
    BuildBuiltInCatalogue(GMA());
    ResetCoreLists();
    ResetGMA();
}

} // namespace kv::test
