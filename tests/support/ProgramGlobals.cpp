#include "support/ProgramGlobals.h"

#include "core/CoreLists.h"
#include "core/GMA.h"

namespace kv::test {

void MakeProgramGlobals()
{
    ResetGMA();
    ResetCoreLists();
}

} // namespace kv::test
