#pragma once

#include <string>

namespace kv {

class TCommandTable;

// The commands of the track-system catalogue: the catalogue editor, which
// exchanges its files beside the program folder `folder`.
void RegisterLibraryCommands(TCommandTable& commands, const std::string& folder);

} // namespace kv
