#include "support/ScreenFrames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>


namespace kv::test {

namespace {

int IgnoreXErrors(Display*, XErrorEvent*)
{
    // A window may go away between listing and asking: not a fault here.
    return 0;
}

// A connection of its own; the errors it meets are ignored while it is open.
class TDisplay {
public:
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

} // namespace

std::vector<TScreenFrame> FramedWindowsOf(long pid)
{
    std::vector<TScreenFrame> frames;
    const TDisplay display;
    Display* d = display.get();
    if (!d)
        return frames;
    const Window root = DefaultRootWindow(d);
    for (const unsigned long client : Longs(d, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const Window w = client;
        const std::vector<unsigned long> owner = Longs(d, w, "_NET_WM_PID", XA_CARDINAL);
        const std::vector<unsigned long> extents = Longs(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        XWindowAttributes a{};
        if (owner.size() != 1 || static_cast<long>(owner[0]) != pid || extents.size() != 4 ||
            !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child))
            continue;
        // Extents: left, right, top, bottom.
        const int left = static_cast<int>(extents[0]);
        const int right = static_cast<int>(extents[1]);
        const int top = static_cast<int>(extents[2]);
        const int bottom = static_cast<int>(extents[3]);
        frames.push_back(
            TScreenFrame{x - left, y - top, a.width + left + right, a.height + top + bottom, top, Title(d, w)});
    }
    return frames;
}

TScreenSize ScreenSizeOfDisplay()
{
    const TDisplay display;
    if (!display.get())
        return {};
    return TScreenSize{DisplayWidth(display.get(), DefaultScreen(display.get())),
                       DisplayHeight(display.get(), DefaultScreen(display.get()))};
}

} // namespace kv::test
