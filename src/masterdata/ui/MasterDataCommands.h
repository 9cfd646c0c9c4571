#pragma once

#include "masterdata/ui/MasterDataDialog.h"

namespace kv {

class TCommandTable;

// The master data's commands of the main window: the switchable kinds, the
// material tables and the spare parts, each opening its dialog modally with
// `fastLaps` behind its fast-lap button.
void RegisterMasterDataCommands(TCommandTable& commands, const TFastLapsOpener& fastLaps);

} // namespace kv
