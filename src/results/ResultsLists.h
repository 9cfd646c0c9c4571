#pragma once

namespace kv {

class TDatSections;

// The results' program-wide list: the championships (Championships),
// empty. The program calls this through ResetProgramLists
// (app/ProgramLists.h).
void ResetResultsLists();

// Puts the championships in their data-file slot.
void RegisterResultsSections(TDatSections& sections);

} // namespace kv
