#pragma once

#include <string>

#include "core/FilePlace.h"

namespace kv {

// Whether a running write holds the file at the place locked.
bool IsBeingWritten(const TFilePlace& place);
// What a write that died may leave at a temporary name, and whether it went.
enum class TLeftover {
    Cleared,  // nothing is there now
    Busy,     // a running write holds its file there locked; it stays
    Stuck,    // it could not be removed, or something keeps turning up there
};
// A temporary file made for a write of its own.
struct TMadeTemporary {
    int Fd = -1;                               // the new file, locked while open; -1 when none was made
    TLeftover InTheWay = TLeftover::Cleared;   // Busy or Stuck when a leftover stopped it
    int Error = 0;                             // errno of what failed
};
// Makes the temporary file `temp`, new, the writer's own and locked until it
// is closed. What a write that died left at the name goes first, whoever
// owns it: a file no running write holds locked, a link (never followed), a
// FIFO or anything else (never opened); a running write's file stays.
TMadeTemporary MakeTemporary(const TFilePlace& temp);
// The one temporary name a write of `fileName` goes through.
std::string TemporaryFileName(const std::string& fileName);
// Six letters and digits, as the names of earlier versions' temporary
// files ended; "" when the system gives no random bytes.
std::string RandomEnding();

} // namespace kv
