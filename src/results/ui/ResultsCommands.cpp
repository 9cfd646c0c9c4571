#include "results/ui/ResultsCommands.h"

#include "core/CoreLists.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "results/ui/ChampionshipsDialog.h"
#include "results/ui/LapTableDialog.h"

namespace kv {

void RegisterResultsCommands(TCommandTable& commands)
{
    commands.Register(DialogCommand("ChampionshipsItem", "ChampionshipsDlg", "Caption", 25060, 24, [](QWidget& owner) {
        TChampionshipsDialog dlg(ProgramTimeBase(), &owner);
        dlg.Setup();
        RunModal(dlg);
    }));
    // On track 1: the track open in the editor takes its place once the
    // planner joins the main window.
    commands.Register(DialogCommand("LapTablesItem", "EditTrackDlg", "LapTables", 0, 27, [](QWidget& owner) {
        TLapTableDialog dlg(&owner);
        dlg.Init(1);
        RunModal(dlg);
    }));
}

} // namespace kv
