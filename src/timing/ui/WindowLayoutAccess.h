#pragma once

#include "timinghw/ui/TimingOptionsLinks.h"

class QWidget;

namespace kv {

class ILiveLayoutPreview;
struct TProgramSessionSources;

// The timing-window layout editor from the 1-based layout given, with
// `window` (the session window, when there is one) as its live preview;
// answers the layout it ended on.
int EditTimingWindowLayout(ILiveLayoutPreview* window, QWidget* parent, int layoutIndex);

// The layouts' names and that editor (`window` nullptr: without a live
// preview), and from the sessions' sources the built-in starting-light
// pictures, the serial lines and the sound output (`sources` nullptr: the
// drawn lights, no line, silence), for the timing options and the set-ups.
TTimingOptionsLinks TimingOptionsLinks(ILiveLayoutPreview* window, const TProgramSessionSources* sources);

} // namespace kv
