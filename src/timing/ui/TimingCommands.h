#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "timing/ui/SessionDriver.h"

namespace kv {

class TCommandTable;
class TTimingSessionDialog;
struct TSessionSetupRecord;

// The program's session window, made once at start-up; nullptr before.
TTimingSessionDialog* TimingSessionWindow();
void SetTimingSessionWindow(TTimingSessionDialog* window);

// The clock, box lines and ports the program's sessions run on: the
// program's own, unless a source is set (a test's manual clock and
// simulated boxes). An empty source gives the program's own again.
TSessionPlatform ProgramSessionPlatform();
void SetProgramSessionPlatform(std::function<TSessionPlatform()> source);

// The practice and race commands and their main functions; hands the
// timing options the window layouts and their editor.
void RegisterTimingCommands(TCommandTable& commands);

// The timing-window layout editor from the 1-based layout given, with the
// session window as its live preview; answers the layout it ended on.
int EditTimingWindowLayout(QWidget* parent, int layoutIndex);

// The practice from the main window: set-up, lane set-up, the session in
// the session window, and again from the set-up while the user chooses
// Repeat. `owner` (the main window) is disabled while the window is used.
void RunPractice(QWidget& owner, TTimingSessionDialog& window, const TSessionPlatform& platform);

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
