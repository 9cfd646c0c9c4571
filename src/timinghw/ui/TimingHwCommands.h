#pragma once

namespace kv {

class TCommandTable;

// The timing hardware's menu items: the timing options.
void RegisterTimingHwCommands(TCommandTable& commands);

} // namespace kv
