#pragma once

#include <memory>

namespace kv {

class TCommandTable;
struct TChampionshipRunnerPlace;

// The results' commands of the main window: the championships, the fast
// laps, the stored results and the lap tables; and the way the master-data
// forms open the fast-lap viewer.
// Championship races run through the runner found in `runner` when the
// dialog opens.
void RegisterResultsCommands(TCommandTable& commands, const std::shared_ptr<TChampionshipRunnerPlace>& runner);

} // namespace kv
