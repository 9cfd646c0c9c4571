#pragma once

#include "shell/ui/Startup.h"

namespace kv {

// The start-up hooks and commands of every part the program has: the one
// place where the parts' forms, commands and start-up and exit steps are
// joined (ProgramParts.cpp, one line per part).
TStartupHooks ProgramStartupHooks();

} // namespace kv
