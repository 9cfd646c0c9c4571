#pragma once

namespace kv {

class TCommandTable;

// The master data's commands of the main window: the switchable kinds, the
// material tables and the spare parts, each opening its dialog modally.
void RegisterMasterDataCommands(TCommandTable& commands);

} // namespace kv
