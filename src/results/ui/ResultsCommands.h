#pragma once

namespace kv {

class TCommandTable;

// The results' commands of the main window: the championships and the
// lap tables.
void RegisterResultsCommands(TCommandTable& commands);

} // namespace kv
