#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv::test {

// A window of another process as the window manager shows it: its frame,
// title bar and borders included, in screen coordinates.
struct TScreenFrame {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // Height of the title bar and top border the window manager put above it.
    int Top = 0;
    std::string Title;
};

// The mapped windows of process `pid` that the window manager of the X
// display ($DISPLAY) manages and has framed. Empty without a display.
std::vector<TScreenFrame> FramedWindowsOf(long pid);

// The frame of X window `window` where it is mapped and framed.
std::optional<TScreenFrame> ScreenFrameOf(unsigned long window);

// The screen's size on that display (0 x 0 without one).
struct TScreenSize {
    int Width = 0;
    int Height = 0;
};
TScreenSize ScreenSizeOfDisplay();

} // namespace kv::test
