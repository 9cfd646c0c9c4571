#pragma once

namespace kv {

class TDatSections;

// The shell's program-wide lists, made in this order and freed in reverse:
// the window arrangements (WindowSetups) and the main-function
// configuration (MainFunctionDefs). The program calls it through
// ResetProgramLists (ProgramLists.h).
void ResetShellLists();

// Puts the window arrangements and the main-function buttons in their
// data-file slots.
void RegisterShellSections(TDatSections& sections);

} // namespace kv
