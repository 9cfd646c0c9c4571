/*
 * Reads window frames from the X server through the window manager's EWMH properties. Each public
 * call opens its own display connection, finds the client windows it needs, and turns a client's
 * position on the root window, its size and its _NET_FRAME_EXTENTS into the outer frame's
 * rectangle. While a connection is open, X errors are swallowed by a temporary handler, so a
 * window that vanishes during a query simply gives no result.
 */
#include "support/ScreenFrames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>


namespace kv::test {

namespace {

// Returning 0 lets Xlib carry on instead of running its default handler, which ends the process.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // A window may go away between listing and asking: not a fault here.
    return 0;
}

// A connection of its own; the errors it meets are ignored while it is open.
class TDisplay {
public:
    // m_previous is declared first, so the handler is in place before XOpenDisplay and is restored
    // only after the connection closes; the handler is process-wide.
    TDisplay() : m_previous(XSetErrorHandler(IgnoreXErrors)), m_display(XOpenDisplay(nullptr)) {}
    ~TDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
        XSetErrorHandler(m_previous);
    }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    Display* get() const { return m_display; }

private:
    XErrorHandler m_previous;
    Display* m_display;
};

// The property's items (of 32-bit format, as longs), empty where unset.
std::vector<unsigned long> Longs(Display* d, Window w, const char* name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Asks for up to 1024 items of the given type; Xlib returns 32-bit format data as an array of
    // long, hence the cast.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::string Title(Display* d, Window w)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

// The client window's frame where it is mapped and the window manager has framed it.
std::optional<TScreenFrame> Framed(Display* d, Window w)
{
    const std::vector<unsigned long> extents = Longs(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    XWindowAttributes a{};
    // Needs exactly four extents and a viewable window; an unmapped or unframed window gives
    // nothing.
    if (extents.size() != 4 || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return std::nullopt;
    // Extents: left, right, top, bottom.
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    // Example: a client at 100,80, 640 by 480, with extents 2, 2, 30, 2 gives a frame at 98,50,
    // 644 by 512, with top 30.
    return TScreenFrame{x - left, y - top, a.width + left + right, a.height + top + bottom, top, Title(d, w)};
}

} // namespace

std::vector<TScreenFrame> FramedWindowsOf(long pid)
{
    std::vector<TScreenFrame> frames;
    const TDisplay display;
    Display* d = display.get();
    if (!d)
        return frames;
    // Only clients whose _NET_WM_PID holds exactly `pid` are kept; windows without that property
    // are skipped.
    for (const unsigned long client : Longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const std::vector<unsigned long> owner = Longs(d, client, "_NET_WM_PID", XA_CARDINAL);
        if (owner.size() != 1 || static_cast<long>(owner[0]) != pid)
            continue;
        if (const std::optional<TScreenFrame> frame = Framed(d, client))
            frames.push_back(*frame);
    }
    return frames;
}

std::optional<TScreenFrame> ScreenFrameOf(unsigned long window)
{
    const TDisplay display;
    if (!display.get())
        return std::nullopt;
    return Framed(display.get(), window);
}

// The default screen's size in pixels; a default TScreenSize when no display opens.
TScreenSize ScreenSizeOfDisplay()
{
    const TDisplay display;
    if (!display.get())
        return {};
    return TScreenSize{DisplayWidth(display.get(), DefaultScreen(display.get())),
                       DisplayHeight(display.get(), DefaultScreen(display.get()))};
}

} // namespace kv::test
