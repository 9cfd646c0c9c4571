/*
 * Drives the X server directly for window-manager tests. A single display connection, opened at
 * construction, serves every call. XTest fakes pointer motion and first-button presses, and each
 * input call ends with XSync, so the server has handled the events before the test goes on.
 * IsAbove reads the window manager's stacking list from the root window and compares positions in
 * it.
 */
#include "support/XServerInput.h"

#include <QWidget>

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kv::test {

struct XServerInput::TDisplay {
    // Passing nullptr makes Xlib use $DISPLAY; on failure display stays null, which Usable
    // reports.
    Display* display = XOpenDisplay(nullptr);
    ~TDisplay()
    {
        if (display)
            XCloseDisplay(display);
    }
};

namespace XServerInputLocal {

// Client windows from the bottom to the top.
std::vector<unsigned long> Stacking(Display* display)
{
    std::vector<unsigned long> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    // Asks for at most 1024 items of the root's _NET_CLIENT_LIST_STACKING; when the property is
    // missing, the list stays empty.
    if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 1024, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        // Xlib hands format-32 properties back as arrays of long on the client side, so the data
        // is read as unsigned long.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
        XFree(data);
    }
    return windows;
}

} // namespace XServerInputLocal

XServerInput::XServerInput() : m_display(std::make_unique<TDisplay>()) {}

bool XServerInput::Usable() const
{
    int event = 0, error = 0, major = 0, minor = 0;
    return m_display->display && XTestQueryExtension(m_display->display, &event, &error, &major, &minor);
}

void XServerInput::Click(QPoint global)
{
    Display* d = m_display->display;
    // Screen -1 means the current screen; the pointer moves first so that the press lands at
    // `global`.
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

void XServerInput::Press(QPoint global)
{
    Display* d = m_display->display;
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
}

void XServerInput::MoveTo(QPoint global)
{
    XTestFakeMotionEvent(m_display->display, -1, global.x(), global.y(), CurrentTime);
    XSync(m_display->display, False);
}

void XServerInput::Release()
{
    XTestFakeButtonEvent(m_display->display, 1, False, CurrentTime);
    XSync(m_display->display, False);
}

bool XServerInput::IsAbove(const QWidget& upper, const QWidget& lower) const
{
    const std::vector<unsigned long> order = XServerInputLocal::Stacking(m_display->display);
    const auto up = std::find(order.begin(), order.end(), static_cast<unsigned long>(upper.winId()));
    const auto low = std::find(order.begin(), order.end(), static_cast<unsigned long>(lower.winId()));
    // The list runs from bottom to top, so a later position is higher; a window missing from the
    // list gives false.
    return up != order.end() && low != order.end() && up > low;
}


// Defined here, where TDisplay is complete, because unique_ptr's deleter needs the full type.
XServerInput::~XServerInput() = default;

} // namespace kv::test
