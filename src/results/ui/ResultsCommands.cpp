/*
 * Registers four Timing menu commands: the championships, the lap tables, the fast laps and the
 * stored results. Each command is a DialogCommand whose lambda builds its dialog on the owner
 * window and runs it modally. The lambdas capture the shared places by value, so `runner` and
 * `editedTrack` live as long as the registered commands do.
 */
#include "results/ui/ResultsCommands.h"

#include "core/CoreLists.h"
#include "core/ui/Commands.h"
#include "core/ui/GuardedCall.h"
#include "model/EditedTrack.h"
#include "results/ui/ChampionshipsDialog.h"
#include "results/ui/LapTableDialog.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/TimingResultViewerDlg.h"

namespace kv {

void RegisterResultsCommands(TCommandTable& commands, const std::shared_ptr<TChampionshipRunnerPlace>& runner,
                             const std::shared_ptr<const TEditedTrackPlace>& editedTrack)
{
    // `runner->Runner` is read each time the command fires, so the dialog gets whatever runner the
    // place holds at that moment, not the one it held at registration.
    commands.Register(DialogCommand("ChampionshipsItem", "ChampionshipsDlg", "Caption", 25060, 24, [runner](QWidget& owner) {
        TChampionshipsDialog dlg(ProgramTimeBase(), runner->Runner, &owner);
        dlg.Setup();
        RunModal(dlg);
    }, TMenuPlace{TMenu::Timing, 50, true}));
    // The viewers open on the track in the layout editor, else track 1.
    commands.Register(DialogCommand("LapTablesItem", "EditTrackDlg", "LapTables", 0, 27, [editedTrack](QWidget& owner) {
        TLapTableDialog dlg(&owner);
        dlg.Init(CommandTrack(*editedTrack));
        RunModal(dlg);
    }, TMenuPlace{TMenu::Timing, 80}));
    commands.Register(
        DialogCommand("FastLapsItem", "EditTrackDlg", "FastestLaps", 0, 25, [editedTrack](QWidget& owner) {
            // Only the track is set here; every other field of the preselection keeps its default.
            TFastLapsPreselection preselection;
            preselection.Track = CommandTrack(*editedTrack);
            OpenFastLapsViewer(owner, preselection);
        }, TMenuPlace{TMenu::Timing, 60}));
    commands.Register(DialogCommand("EventsItem", "EditTrackDlg", "Results", 0, 26, [editedTrack](QWidget& owner) {
        OpenTimingResultViewer(owner, CommandTrack(*editedTrack));
    }, TMenuPlace{TMenu::Timing, 70}));
}

} // namespace kv
