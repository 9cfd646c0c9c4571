#pragma once

#include <string>

namespace kv {

// The program folder made of the folder that was current at start-up: an
// absolute path without a trailing separator. "Korvane.dat" and the files
// saved beside it live there, whatever folder a file dialog moved to
// since; the program never changes its working folder. The start-up and
// the wiring hand it to every part that needs it.
std::string AbsoluteProgramFolder(const std::string& folder);

// The folder current now, with the bytes its name has on disk: a name that
// is no UTF-8 (a folder named in Latin-1 on an old stick or share) is kept
// as it is, so that the files in it are reached. Empty where the folder is
// gone or its name can't be had.
std::string CurrentProgramFolder();

} // namespace kv
