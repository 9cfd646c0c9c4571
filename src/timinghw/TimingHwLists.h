#pragma once

namespace kv {

class TDatSections;

// The timing hardware's program-wide list: the input set-ups
// (TimingAllInputSetups), afresh with one default set-up named in the
// current language. Port access is not a list: the program decides it at
// start-up with the backend main() installs. The program calls this
// through ResetProgramLists (app/ProgramLists.h).
void ResetTimingHwLists();

// Puts the input set-ups in their data-file slot (files before 010022 hold
// the 4-lane records).
void RegisterTimingHwSections(TDatSections& sections);

} // namespace kv
