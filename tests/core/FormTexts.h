#pragma once

namespace kv::test {

// Fills the program's message table with the built-in catalogue once, and
// makes sure every text the core forms fetch is there (German 0, English 1),
// so that no form test stops at a missing-message box.
void PrepareFormTexts();

} // namespace kv::test
