#pragma once

#include "timinghw/ui/TimingOptionsLinks.h"

class QWidget;

namespace kv {

class ILiveLayoutPreview;
class IStartingLightPictures;

// The timing-window layout editor from the 1-based layout given, with
// `window` (the session window, when there is one) as its live preview;
// answers the layout it ended on.
int EditTimingWindowLayout(ILiveLayoutPreview* window, QWidget* parent, int layoutIndex);

// The layouts' names and that editor (`window` nullptr: without a live
// preview) and the built-in starting-light pictures (nullptr: the drawn
// ones), for the timing options and the set-ups.
TTimingOptionsLinks TimingOptionsLinks(ILiveLayoutPreview* window, const IStartingLightPictures* lights);

} // namespace kv
