#pragma once

#include <optional>
#include <string>

namespace kv {

// Asks the C library's allocator for the system's large pages (2 MB
// instead of 4 kB) by restarting the program once with its setting in the
// environment. Reading a full data file fills some hundred megabytes, and
// on a virtual machine the first touch of every small page is costly: with
// small pages start-up took four times as long. Call first thing in main();
// returns when the setting is in force already, when the user set it
// otherwise, or when the restart fails (the program then runs on as started).
void RestartWithLargeHeapPages(char* argv[]);

// The allocator settings to restart with, given the present ones (null when
// there are none); nullopt when they say something about large pages already.
std::optional<std::string> TunablesWithLargeHeapPages(const char* present);

} // namespace kv
