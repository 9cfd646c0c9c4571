#pragma once

namespace kv {

// The timing sessions' program-wide list: the session data
// (TimingSessionData), one for every session of every kind, its lap and
// split arrays made once here. The program calls this through
// ResetProgramLists (app/ProgramLists.h). The sessions own no data-file
// section.
void ResetTimingLists();

} // namespace kv
