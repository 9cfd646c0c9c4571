#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kv {

// The timing-window layouts belong to the sessions, which sit above the
// timing hardware's forms: whoever opens such a form hands over their
// names and their editor. Without them the layout choice stays disabled.
struct TTimingLayoutAccess {
    std::function<std::vector<std::string>()> Names;
    // Edits from the 1-based layout given; answers the layout it ended on.
    std::function<int(QWidget* parent, int layoutIndex)> Edit;
};

} // namespace kv
