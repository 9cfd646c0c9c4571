#pragma once

namespace kv::test {

// What the program's start-up makes before anything else, made the same
// way at the start of every test process: the core's lists (the settings
// with their defaults and the built-in texts, the time base), then an empty
// message table for the tests to fill.
void MakeProgramGlobals();

} // namespace kv::test
