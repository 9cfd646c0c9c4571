#pragma once

#include <memory>
#include <string>

namespace kv {

class TCommandTable;
class TDatFile;

// The commands of the track-system catalogue: the catalogue editor, which
// exchanges its files beside the program folder `folder` and whose wizard
// saves `dataFile`.
void RegisterLibraryCommands(TCommandTable& commands, const std::string& folder,
                             const std::shared_ptr<TDatFile>& dataFile);

} // namespace kv
