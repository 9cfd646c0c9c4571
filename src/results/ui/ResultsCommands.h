#pragma once

namespace kv {

class TCommandTable;

// The results' commands of the main window: the championships.
void RegisterResultsCommands(TCommandTable& commands);

} // namespace kv
