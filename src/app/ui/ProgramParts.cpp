#include "app/ui/ProgramParts.h"

#include "app/ui/PendingCommands.h"
#include "masterdata/ui/MasterDataCommands.h"

namespace kv {

TStartupHooks ProgramStartupHooks()
{
    TStartupHooks hooks;
    // First the commands of the parts not built yet, disabled; a part that
    // is built replaces its own.
    hooks.commands.push_back(&RegisterPendingCommands);
    hooks.commands.push_back(&RegisterMasterDataCommands);
    // The planner, timing hardware, timing, results and library join here,
    // each with one line that adds its commands, long-lived forms and
    // start-up and exit steps to `hooks` (e.g. AddPlannerToProgram(hooks)).
    return hooks;
}

} // namespace kv
