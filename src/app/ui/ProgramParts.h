#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/ui/Startup.h"
#include "timinghw/TimingHwLists.h"

namespace kv {

class TSessionDatabaseExport;
struct TTimingCommandsPlace;

// What main() makes of the machine before the start-up and keeps until
// the program ends: the timing hardware and the sessions' database export
// (none: no export).
struct TProgramPlatform {
    TTimingHwPlatform TimingHw;
    const TSessionDatabaseExport* DatabaseExport = nullptr;
    // Told when a session's track call takes the track's power away and
    // gives it back (the simulated boxes' cars stand meanwhile).
    std::function<void(bool on)> TrackPower;
};

// The start-up hooks and commands of every part the program has: the one
// place where the parts' forms, commands and start-up and exit steps are
// joined (ProgramParts.cpp, one line per part). `folder` is the program
// folder, as the start-up is handed it: the parts that save the data file
// or exchange files beside it get it from here. `timing` is where the
// timing commands find their sessions' parts; a test hands its own to
// reach them (its platform, when set, is kept). The machine's devices in
// `platform` are handed to the parts that use them.
TStartupHooks ProgramStartupHooks(const std::string& folder, std::shared_ptr<TTimingCommandsPlace> timing = nullptr,
                                  TProgramPlatform platform = {});

} // namespace kv
