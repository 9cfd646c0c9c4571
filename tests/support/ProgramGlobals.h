#pragma once

namespace kv::test {

// What the program's start-up makes before anything else, made the same
// way at the start of every test process: the message table with the
// built-in texts and the core's lists (the settings with their defaults,
// the time base).
void MakeProgramGlobals();

} // namespace kv::test
