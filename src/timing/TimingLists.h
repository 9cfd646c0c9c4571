#pragma once

namespace kv {

class TDatSections;

// The timing sessions' program-wide lists: the session data
// (TimingSessionData), one for every session of every kind, its lap and
// split arrays made once here; the timing-window layouts
// (TimingWindowLayouts) with the five default layouts; and the lane set-up's
// last selections (LaneSetupSelections). The program calls this through
// ResetProgramLists (app/ProgramLists.h).
void ResetTimingLists();

// Puts the timing sessions' sections in their data-file slots: the
// timing-window layouts (section 18) and the last lane set-up (section 23).
void RegisterTimingSections(TDatSections& sections);

} // namespace kv
