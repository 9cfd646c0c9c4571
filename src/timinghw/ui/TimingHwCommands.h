#pragma once

#include <functional>

#include "timinghw/ui/TimingOptionsLinks.h"

namespace kv {

class TCommandTable;

// The timing hardware's menu items: the timing options, with what `links`
// gives when they open.
void RegisterTimingHwCommands(TCommandTable& commands, std::function<TTimingOptionsLinks()> links);

} // namespace kv
