#pragma once

namespace kv {

class TCommandTable;

// The results' commands of the main window: the championships, the fast
// laps, the stored results and the lap tables; and the way the master-data
// forms open the fast-lap viewer.
void RegisterResultsCommands(TCommandTable& commands);

} // namespace kv
