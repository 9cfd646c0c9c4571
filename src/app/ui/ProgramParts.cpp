#include "app/ui/ProgramParts.h"

#include "app/ui/PendingCommands.h"
#include "masterdata/ui/MasterDataCommands.h"
#include "planner/ui/PlannerProgram.h"
#include "results/ui/ResultsCommands.h"
#include "timinghw/ui/TimingHwCommands.h"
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
    hooks.commands.push_back(&RegisterTimingHwCommands);
    // Timing hardware: port access decided at start-up (with the backend
    // main() installed), released when the close goes ahead.
    hooks.initPortAccess = [] {
        InitPortAccess();
        return PortAccessGranted();
    };
    hooks.donePortAccess = &DonePortAccess;
    // The planner: the track editor and the layout editor in the main window.
    AddPlannerToProgram(hooks);
    // Timing and the library join here, each with one line that adds its
    // commands, long-lived forms and start-up and exit steps to `hooks`.
    return hooks;
}

} // namespace kv
