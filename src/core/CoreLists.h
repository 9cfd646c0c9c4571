#pragma once

namespace kv {

// The core's program-wide list: the settings (KVGlobals), set to their
// defaults with the texts of the message table as it is now (so the reset
// runs after the message table is built). The message table itself is made
// by the start-up from the language files (InitMessageTable), and by tests
// as they need it. The program calls this through ResetProgramLists
// (app/ProgramLists.h).
void ResetCoreLists();

} // namespace kv
