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

// How practices and races use the session window: what the wiring hands
// them, the main window's controls switched off meanwhile, and the wait for
// the user to end the window's use. Below the set-up dialogs and the race
// adapter; it knows neither.

namespace kv {

class TTimingLaneSetupDlg;
class TTimingSessionDialog;

// The timing wizard in place of the set-up dialogs: for `mode`
// (kWizardModePractice or kWizardModeSimpleRace) it runs the wizard with
// `owner` as parent, keeps the show-wizard setting as the wizard's check
// box asks, adds the names typed in, and fills `result`. Without one the
// set-up dialogs show.
using TTimingWizardRun = std::function<TWizardAnswer(QWidget& owner, int mode, TTimingWizardResult& result)>;

// What the program's wiring hands the practice and race commands; it owns
// this and fills each part once that part is made. A test may stand in for
// the platform or the wizard here.
struct TTimingCommandsPlace {
    // The lists and services sessions run on, once the lists are made.
    std::optional<TProgramSessionSources> Sources;
    // The clock, box lines and ports of each session.
    std::function<TSessionPlatform()> Platform;
    // The session window, once the forms are made.
    QPointer<TTimingSessionDialog> Window;
    // The lane set-up shown before sessions and heats, once the forms are made.
    QPointer<TTimingLaneSetupDlg> LaneSetup;
    // The timing wizard, once the wizards are wired; none: the set-ups show.
    TTimingWizardRun Wizard;
    // Which track the layout editor has open.
    std::shared_ptr<const TEditedTrackPlace> EditedTrack = std::make_shared<TEditedTrackPlace>();
};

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
