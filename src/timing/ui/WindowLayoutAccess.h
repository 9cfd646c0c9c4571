#pragma once

#include "timinghw/ui/TimingLayoutAccess.h"

class QWidget;

namespace kv {

class TTimingSessionDialog;

// The timing-window layout editor from the 1-based layout given, with the
// session window `window` (when there is one) as its live preview; answers
// the layout it ended on.
int EditTimingWindowLayout(TTimingSessionDialog* window, QWidget* parent, int layoutIndex);

// The layouts' names and that editor, for the timing options and the
// set-ups; nullptr: the editor without a live preview.
TTimingLayoutAccess TimingLayoutAccess(TTimingSessionDialog* window);

} // namespace kv
