#pragma once

#include "timing/ui/SessionWindowUse.h"

class QWidget;

namespace kv {

class TTimingLaneSetupDlg;
class TTimingSessionDialog;

// The practice from the main window: set-up, the lane set-up `lanes`, the
// session in the session window, and again from the set-up while the user
// chooses Repeat. `owner` (the main window) is disabled while the window is
// used; `wizard`, when set and switched on, takes the place of the set-ups.
// The practice starts on the track `editedTrack` answers (its edit ended
// first), else track 1.
void RunPractice(QWidget& owner, TTimingSessionDialog& window, TTimingLaneSetupDlg& lanes,
                 const TSessionPlatform& platform, const TProgramSessionSources& sources,
                 const TTimingWizardRun& wizard, const TEditedTrackPlace& editedTrack);

} // namespace kv
