#pragma once

#include <functional>

#include "timing/ui/SessionDriver.h"

class QWidget;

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

} // namespace kv
