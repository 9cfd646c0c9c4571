#pragma once

#include <memory>

#include "timing/ui/SessionWindowUse.h"

namespace kv {

class TCommandTable;

// The practice and race commands and their main functions, on what
// `place` holds when they run.
void RegisterTimingCommands(TCommandTable& commands, const std::shared_ptr<TTimingCommandsPlace>& place);

} // namespace kv
