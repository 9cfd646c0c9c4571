#pragma once

#include <functional>

namespace kv {

// How long the program waits for another program's step (a save's renames,
// a start's take-over of a lock file): a number of tries with a short rest
// between them. Tries are counted, not timed, so nothing in the domain
// reads a clock; this is the one place it rests.
struct TWaitBound {
    int Tries = 1;
    int RestMicroseconds = 0;
};

// Tries `done` until it says so, at most `bound.Tries` times, resting
// between tries; false when it never did.
bool WaitUntil(const TWaitBound& bound, const std::function<bool()>& done);

} // namespace kv
