#include "app/ui/PendingCommands.h"

#include "core/ui/Commands.h"

namespace kv {

void RegisterPendingCommands(TCommandTable& commands)
{
    // Timing sessions and race events.
    commands.Register(DialogCommand("ClubRaceItem", "ChampionshipsDlg", "Clubrace", 25070, 23));
}

} // namespace kv
