#include "app/ui/PendingCommands.h"

#include "core/ui/Commands.h"

namespace kv {

void RegisterPendingCommands(TCommandTable& commands)
{
    // The planner: section counts.
    commands.Register(DialogCommand("ManageSectionCountItem", "SectionCountDialog", "SectionAvailable", 0, 0));
    // The track libraries and the catalogue editor.
    commands.Register(DialogCommand("SaveTrackLib", "Main", "SaveTrackLib", 22030, 0));
    commands.Register(DialogCommand("SaveTrackLibBatch", "Main", "BatchSaveTrackLibs", 24060, 0));
    commands.Register(DialogCommand("ManageSystemsItem", "Main", "TrackSystems", 23010, 9));
}

} // namespace kv
