#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

namespace kv {

// Where top-level windows open: inside the free area of their screen (the
// screen without its panels), and tool windows beside what they must not
// cover. Before a window is first shown the window manager's frame is not
// known yet; a usual one is assumed then.

// Moves the window's frame (its top left corner) to `place`. A window on the
// screen that the window manager has not framed yet is moved once it is.
void MoveFrameTo(QWidget& window, const QPoint& place);

// Runs `then` once the window manager has framed the window (at once where
// it is framed, not shown or on a platform without frames; after a second
// at most).
void WhenFramed(QWidget& window, std::function<void()> then);

// The free area of the screen the window is on (or, not shown yet, of the
// screen its parent is on, else the primary screen).
QRect AvailableArea(const QWidget& window);

// The window's frame as it is, or as it will be once shown.
QRect ExpectedFrame(const QWidget& window);

// The frame moved (not resized) as little as needed to lie inside the area;
// one larger than the area starts at the area's top or left edge.
QRect MovedInside(QRect frame, const QRect& area);

// Whether a frame of the window at `frame` has its title bar inside the
// free area (the rest of it may lie off the screen).
bool TitleBarOnScreen(const QWidget& window, const QRect& frame);

// Moves the window, and shrinks it where it is larger than the free area,
// so that its frame lies inside the free area (of `screen` where given).
void KeepOnScreen(QWidget& window, const QScreen* screen = nullptr);

// Moves the window where it does not cover `other`: below, above, right or
// left of it, inside the free area. Where there is no such room, `other`
// goes to the area's top (else left) edge first, if that makes room; where
// nothing does, neither moves.
void PlaceBeside(QWidget& window, QWidget& other);

// Puts the window's frame with its top right corner at `corner` (global),
// then keeps it on the screen.
void PlaceTopRightAt(QWidget& window, const QPoint& corner);

// The width that shows the window's title in full in its title bar (the
// title, the window manager's buttons and a margin).
int TitleBarWidth(const QWidget& window);

// Makes the window at least wide enough for its title, within the free area.
void WidenForTitle(QWidget& window);

// Sizes and moves the window so that its frame, title bar included, fills
// the free area of its screen (under a window manager: maximises it).
void FillAvailableArea(QWidget& window);

// Moves the window (not resized) as little as needed to bring its frame,
// title bar first, inside the free area of its screen.
void KeepFrameOnScreen(QWidget& window);

// Watches every top-level window of the application it is installed on
// (QApplication::installEventFilter): a dialog shown again opens where its
// frame was, a new one centred on its owner's frame alike at every opening,
// and every window opens with its frame on the screen. Window positions are
// frame positions throughout: pos() and move() of a top-level window mean
// its frame's top left corner, which the window manager draws around what
// Qt places.
class TWindowPlaceKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kv
