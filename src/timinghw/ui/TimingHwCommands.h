#pragma once

#include <functional>

#include "timinghw/ui/TimingLayoutAccess.h"

namespace kv {

class TCommandTable;

// The timing hardware's menu items: the timing options, with the
// timing-window layouts that `layouts` gives when they open.
void RegisterTimingHwCommands(TCommandTable& commands, std::function<TTimingLayoutAccess()> layouts);

} // namespace kv
