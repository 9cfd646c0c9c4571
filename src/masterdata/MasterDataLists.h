#pragma once

namespace kv {

class TDatSections;

// The master data's program-wide list: one set of tables (MasterData), its
// entry-0 texts taken from the message table as it is now, so the reset
// runs after the message table is built. The tables report their deletes
// and sorts to the model's index routers, which the model's reset wires.
// The program calls it through ResetProgramLists (app/ProgramLists.h); the
// master data's own tests call it alone.
void ResetMasterDataLists();

// Puts the master data's sections in their slots: the material tables, car
// types, categories, parts, lane configurations and switchable kinds. They
// all load into one fresh set, which takes the program set's place.
void RegisterMasterDataSections(TDatSections& sections);

} // namespace kv
