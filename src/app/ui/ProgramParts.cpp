#include "app/ui/ProgramParts.h"

#include "app/ui/PendingCommands.h"
#include "masterdata/ui/MasterDataCommands.h"
#include "results/ui/ResultsCommands.h"
#include "timinghw/PortAccess.h"

namespace kv {

TStartupHooks ProgramStartupHooks()
{
    TStartupHooks hooks;
    // First the commands of the parts not built yet, disabled; a part that
    // is built replaces its own.
    hooks.commands.push_back(&RegisterPendingCommands);
    hooks.commands.push_back(&RegisterMasterDataCommands);
    hooks.commands.push_back(&RegisterResultsCommands);
    // Timing hardware: port access decided at start-up (with the backend
    // main() installed), released when the close goes ahead.
    hooks.initPortAccess = [] {
        InitPortAccess();
        return PortAccessGranted();
    };
    hooks.donePortAccess = &DonePortAccess;
    // The planner, timing and library join here, each with one line that
    // adds its commands, long-lived forms and start-up and exit steps to
    // `hooks` (e.g. AddPlannerToProgram(hooks)).
    return hooks;
}

} // namespace kv
