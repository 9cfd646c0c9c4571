#include "results/ui/ResultsCommands.h"

#include "core/CoreLists.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "results/ui/ChampionshipsDialog.h"

namespace kv {

void RegisterResultsCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand("ChampionshipsItem", "ChampionshipsDlg", "Caption", 25060, 24, [](QWidget& owner) {
        TChampionshipsDialog dlg(ProgramTimeBase(), &owner);
        dlg.Setup();
        RunModal(dlg);
    }));
}

} // namespace kv
