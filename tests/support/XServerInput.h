#pragma once

#include <QPoint>

#include <memory>

class QWidget;

namespace kv::test {

// The X server's own view, for the window-manager tests: a click of the
// first button through the server, which the window manager sees as a
// user's (it raises what is clicked), and the stacking order the window
// manager keeps of the windows it manages. Xlib's macros stay in its own
// file, out of the unity batches.
class XServerInput {
public:
    XServerInput();
    ~XServerInput();
    XServerInput(const XServerInput&) = delete;
    XServerInput& operator=(const XServerInput&) = delete;

    // On a server that has the XTest extension.
    bool Usable() const;
    void Click(QPoint global);
    // The first button held at `global`, the pointer moved, the button let go.
    void Press(QPoint global);
    void MoveTo(QPoint global);
    void Release();
    // True when `upper`'s window stands above `lower`'s.
    bool IsAbove(const QWidget& upper, const QWidget& lower) const;

private:
    struct TDisplay;
    std::unique_ptr<TDisplay> m_display;
};

} // namespace kv::test
