#pragma once

namespace kv {

class TTimeBase;

// The shell's program-wide lists, made in this order and freed in reverse:
// the time base (on the system clock, anchored now), the window
// arrangements (WindowSetups) and the main-function configuration
// (MainFunctionDefs). The reset also installs the track list's record
// look-up for the master-data reports.
// The program calls it through ResetProgramLists (ProgramLists.h).
void ResetAppLists();

// The program's time base, handed by the start-up to whatever needs time.
TTimeBase& ProgramTimeBase();

} // namespace kv
