#pragma once

#include <string>

namespace kv {

// The program folder made of the folder that was current at start-up: an
// absolute path without a trailing separator. "Korvane.dat" and the files
// saved beside it live there, whatever folder a file dialog moved to
// since; the program never changes its working folder. The start-up and
// the wiring hand it to every part that needs it.
std::string AbsoluteProgramFolder(const std::string& folder);

} // namespace kv
