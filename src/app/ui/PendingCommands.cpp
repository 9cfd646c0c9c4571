#include "app/ui/PendingCommands.h"

#include "core/ui/Commands.h"

namespace kv {

void RegisterPendingCommands(TCommandTable& commands)
{
    // The track libraries.
    commands.Register(DialogCommand("SaveTrackLib", "Main", "SaveTrackLib", 22030, 0));
    commands.Register(DialogCommand("SaveTrackLibBatch", "Main", "BatchSaveTrackLibs", 24060, 0));
    // Timing sessions and race events.
    commands.Register(DialogCommand("ClubRaceItem", "ChampionshipsDlg", "Clubrace", 25070, 23));
}

} // namespace kv
