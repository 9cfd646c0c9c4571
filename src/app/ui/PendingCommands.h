#pragma once

namespace kv {

class TCommandTable;

// The commands whose part of the program is not built yet: present in the
// menus with their captions and help, disabled, and their main-function
// buttons greyed. A part that is built registers its commands after these
// (same names) and takes their place; move its rows out of here then.
void RegisterPendingCommands(TCommandTable& commands);

} // namespace kv
