#include "app/ui/PendingCommands.h"

#include "core/ui/Commands.h"

namespace kv {

void RegisterPendingCommands(TCommandTable& commands)
{
    // Timing sessions and race events.
    commands.Register(DialogCommand("TimingSimpleRaceItem", "ChampionshipsDlg", "SimpleRace", 25020, 21));
    commands.Register(DialogCommand("KORaceItem", "ChampionshipsDlg", "EliminationRace", 25050, 22));
    commands.Register(DialogCommand("ClubRaceItem", "ChampionshipsDlg", "Clubrace", 25070, 23));
}

} // namespace kv
