#pragma once

#include <functional>

namespace kv {

// Every entry from Qt into our code (slots, event handlers, timers, each
// pass of a poll loop) runs through here: an error stops the operation and
// is shown to the user, and never crosses Qt. Returns false when it failed.
bool GuardedCall(const std::function<void()>& fn);

} // namespace kv
