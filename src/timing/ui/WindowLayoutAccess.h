#pragma once

#include "timinghw/ui/TimingOptionsLinks.h"

class QWidget;

namespace kv {

class IStartingLightPictures;
class TTimingSessionDialog;

// The timing-window layout editor from the 1-based layout given, with the
// session window `window` (when there is one) as its live preview; answers
// the layout it ended on.
int EditTimingWindowLayout(TTimingSessionDialog* window, QWidget* parent, int layoutIndex);

// The layouts' names and that editor (`window` nullptr: without a live
// preview) and the built-in starting-light pictures (nullptr: the drawn
// ones), for the timing options and the set-ups.
TTimingOptionsLinks TimingOptionsLinks(TTimingSessionDialog* window, const IStartingLightPictures* lights);

} // namespace kv
