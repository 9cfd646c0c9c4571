#pragma once

#include <functional>
#include <string>

namespace kv {

// Exports one list entry as "<name><extension>" into the program folder:
// the name made safe for a file name ("/" and "\" become "_"; an empty
// name, "." and ".." are refused), an existing file replaced only after a
// Yes, the file written crash-safely by `write`, and "Configuration
// written." shown only when it was. False when nothing was written.
bool ExportToProgramFolder(const std::string& folder, const std::string& name, const char* extension,
                           const std::function<void(const std::string& fileName)>& write);

} // namespace kv
