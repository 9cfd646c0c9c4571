#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/EditedTrack.h"
#include "timing/RaceUi.h"
#include "timing/ui/SessionDriver.h"

namespace kv {

class TCommandTable;
class TTimingSessionDialog;
struct TSessionSetupRecord;

// The timing wizard in place of the set-up dialogs: for `mode`
// (kWizardModePractice or kWizardModeSimpleRace) it runs the wizard with
// `owner` as parent, keeps the show-wizard setting as the wizard's check
// box asks, adds the names typed in, and fills `result`. Without one the
// set-up dialogs show.
using TTimingWizardRun = std::function<TWizardAnswer(QWidget& owner, int mode, TTimingWizardResult& result)>;

// What the program's wiring hands the timing commands; it owns this and
// fills each part once that part is made. A test may stand in for the
// platform or the wizard here.
struct TTimingCommandsPlace {
    // The lists and services sessions run on, once the lists are made.
    std::optional<TProgramSessionSources> Sources;
    // The clock, box lines and ports of each session.
    std::function<TSessionPlatform()> Platform;
    // The session window, once the forms are made.
    QPointer<TTimingSessionDialog> Window;
    // The timing wizard, once the wizards are wired; none: the set-ups show.
    TTimingWizardRun Wizard;
    // Which track the layout editor has open.
    std::shared_ptr<const TEditedTrackPlace> EditedTrack = std::make_shared<TEditedTrackPlace>();
};

// The practice and race commands and their main functions, on what
// `place` holds when they run.
void RegisterTimingCommands(TCommandTable& commands, const std::shared_ptr<TTimingCommandsPlace>& place);

// The practice from the main window: set-up, lane set-up, the session in
// the session window, and again from the set-up while the user chooses
// Repeat. `owner` (the main window) is disabled while the window is used;
// `wizard`, when set and switched on, takes the place of the set-ups. The
// practice starts on the track `editedTrack` answers (its edit ended
// first), else track 1.
void RunPractice(QWidget& owner, TTimingSessionDialog& window, const TSessionPlatform& platform,
                 const TProgramSessionSources& sources, const TTimingWizardRun& wizard,
                 const TEditedTrackPlace& editedTrack);

// Waits, handling events, until the user ended the window's use (Repeat
// or Close); returns at once when that has happened already.
void WaitForSessionWindowClose(TTimingSessionDialog& window);

// The main window's own controls switched off while sessions use the
// session window, and on again when this goes. Its child windows (the
// set-ups, the lane set-up, the dialogs between heats) stay usable, which
// disabling the main window itself would not leave them.
class TMainWindowControls {
public:
    explicit TMainWindowControls(QWidget& owner) : m_owner(owner) {}
    ~TMainWindowControls() { SetEnabled(true); }
    TMainWindowControls(const TMainWindowControls&) = delete;
    TMainWindowControls& operator=(const TMainWindowControls&) = delete;

    void SetEnabled(bool enabled);

private:
    QWidget& m_owner;
    std::vector<QPointer<QWidget>> m_disabled;   // to switch on again
};

} // namespace kv
