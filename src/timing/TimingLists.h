#pragma once

namespace kv {

class TDatSections;

// The timing sessions' program-wide list: the session data
// (TimingSessionData), one for every session of every kind, its lap and
// split arrays made once here. The program calls this through
// ResetProgramLists (app/ProgramLists.h); and the lane set-up's last
// selections (LaneSetupSelections.h), section 23 of the data file.
void ResetTimingLists();
void RegisterTimingSections(TDatSections& sections);

} // namespace kv
