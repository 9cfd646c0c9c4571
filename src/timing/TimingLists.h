#pragma once

namespace kv {

class TDatSections;

// The timing sessions' program-wide lists: the session data
// (TimingSessionData), one for every session of every kind, its lap and
// split arrays made once here, and the timing-window layouts
// (TimingWindowLayouts) with the five default layouts. The program calls
// this through ResetProgramLists (app/ProgramLists.h).
void ResetTimingLists();

// Puts the timing sessions' sections in their data-file slots.
void RegisterTimingSections(TDatSections& sections);

} // namespace kv
