#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kv {

class ISerialPorts;
class IStartingLightPictures;
class TSoundOutput;

// What the timing options reach beyond the timing hardware, handed over by
// whoever opens them. The timing-window layouts belong to the sessions,
// which sit above these forms: their names and their editor (without them
// the layout choice stays disabled). The built-in starting-light pictures
// are the program's picture container (none: the drawn ones). The
// machine's serial lines and the program's sound output are those the
// program's wiring made (none: no line opens, silence).
struct TTimingOptionsLinks {
    std::function<std::vector<std::string>()> Names;
    // Edits from the 1-based layout given; answers the layout it ended on.
    std::function<int(QWidget* parent, int layoutIndex)> Edit;
    const IStartingLightPictures* LightPictures = nullptr;
    ISerialPorts* SerialLines = nullptr;
    TSoundOutput* Sound = nullptr;
};

} // namespace kv
