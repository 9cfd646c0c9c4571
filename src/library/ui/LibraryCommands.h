#pragma once

namespace kv {

class TCommandTable;

// The commands of the track-system catalogue: the catalogue editor.
void RegisterLibraryCommands(TCommandTable& commands);

} // namespace kv
