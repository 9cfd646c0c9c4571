#pragma once

#include <functional>
#include <memory>

#include "shell/ui/Startup.h"

namespace kv {

struct TTimingCommandsPlace;

// The start-up hooks and commands of every part the program has: the one
// place where the parts' forms, commands and start-up and exit steps are
// joined (ProgramParts.cpp, one line per part). `timing` is where the
// timing commands find their sessions' parts; a test hands its own to
// reach them (its platform, when set, is kept). `trackPower` is told when
// a session's track call takes the track's power away and gives it back
// (the simulated boxes' cars stand meanwhile).
TStartupHooks ProgramStartupHooks(std::shared_ptr<TTimingCommandsPlace> timing = nullptr,
                                  std::function<void(bool on)> trackPower = {});

} // namespace kv
