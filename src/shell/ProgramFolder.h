#pragma once

#include <string>

namespace kv {

// The folder that was current when the program started, as an absolute
// path: "Korvane.dat" and the files saved beside it live there, whatever
// folder a file dialog moved to since. The program never changes its
// working folder.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);

// Where track-system files are exchanged: the "KTS" folder in the program
// folder when it exists, else the program folder itself.
std::string TrackSystemFolder();

} // namespace kv
