#pragma once

namespace kv {

// The master data's program-wide list: one set of tables (MasterData), its
// entry-0 texts taken from the message table as it is now, so the reset
// runs after the message table is built. The tables report their deletes
// and sorts to the model's index routers, which the model's reset wires.
// The program calls it through ResetProgramLists (app/ProgramLists.h); the
// master data's own tests call it alone.
void ResetMasterDataLists();

} // namespace kv
