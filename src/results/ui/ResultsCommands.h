#pragma once

#include <memory>

namespace kv {

class TCommandTable;
struct TChampionshipRunnerPlace;
struct TEditedTrackPlace;

// The results' commands of the main window: the championships, the fast
// laps, the stored results and the lap tables. Championship races run
// through the runner found in `runner` when the dialog opens; the viewers
// open on the track `editedTrack` answers, else track 1.
void RegisterResultsCommands(TCommandTable& commands, const std::shared_ptr<TChampionshipRunnerPlace>& runner,
                             const std::shared_ptr<const TEditedTrackPlace>& editedTrack);

} // namespace kv
