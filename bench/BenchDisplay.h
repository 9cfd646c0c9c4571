#pragma once

// Where the benchmarks that show windows draw.
#include <cstdlib>

namespace kv::bench {

// Without an X display, and with no platform chosen, Qt's default platform
// can't start: such a benchmark draws on the offscreen platform instead.
// Called before the QApplication is made.
inline void FallBackToOffscreenWithoutDisplay()
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace kv::bench
