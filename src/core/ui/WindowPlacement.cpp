#include "core/ui/WindowPlacement.h"

#include "core/ui/GuardedCall.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kv {

namespace {

// A usual frame of a window manager: borders and a title bar.
constexpr int kAssumedBorder = 4;
constexpr int kAssumedTitleBar = 28;
// The title bar's buttons (close, and maybe minimise and maximise) and its margins.
constexpr int kTitleBarButtons = 130;

QScreen* ScreenOf(const QWidget& window)
{
    if (window.isVisible() && window.screen())
        return window.screen();
    if (const QWidget* parent = window.parentWidget())
        if (QScreen* s = parent->window()->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

// A platform whose windows a window manager frames (not offscreen or minimal).
bool FramedPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The frame margins that the window's frameGeometry() and move() go by.
QMargins HeldMargins(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// A frame as window managers draw it: a title bar on top, no border inward.
bool RealFrame(const QMargins& m)
{
    return m.top() > 0 && m.left() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// Set while RefreshFrame runs: the move event it sends moves nothing.
bool g_refreshingFrame = false;

// The toolkit takes a window's frame margins from the window system only
// when the window moves or is resized. A window framed after that, or
// while the window manager was still building its frame, goes on with no
// frame or a half-built one, and a move then puts its title bar where its
// frame should go. This has the toolkit take them anew where they differ.
void RefreshFrame(const QWidget& window)
{
    if (!FramedPlatform() || !window.isVisible())
        return;
    QWindow* handle = window.windowHandle();
    // Not mapped yet, the window has no frame on the window system's side:
    // the one held from its last showing is the better guess.
    if (!handle || !RealFrame(handle->frameMargins()) || handle->frameMargins() == HeldMargins(window))
        return;
    QMoveEvent anew(handle->position(), handle->position());
    g_refreshingFrame = true;
    QCoreApplication::sendEvent(handle, &anew);
    g_refreshingFrame = false;
}

std::optional<QMargins> FrameMargins(const QWidget& window)
{
    RefreshFrame(window);
    const QMargins held = HeldMargins(window);
    if (!window.isVisible() || !RealFrame(held))
        return std::nullopt;
    return held;
}

// The window's frame margins; before it is framed, those of a framed window
// beside it (the window manager frames its windows alike), else usual ones.
QMargins Decoration(const QWidget& window)
{
    if (const std::optional<QMargins> own = FrameMargins(window))
        return *own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog))
            if (const std::optional<QMargins> seen = FrameMargins(*other))
                return *seen;
    return {kAssumedBorder, kAssumedTitleBar, kAssumedBorder, kAssumedBorder};
}

// Shown but not framed yet: a move now would put the window's inside where
// its frame should go, and the title bar above the place.
bool AwaitsFrame(const QWidget& window)
{
    return FramedPlatform() && window.isVisible() && !FrameMargins(window);
}

// How long a move waits for the window manager's frame at most.
constexpr int kFrameWaitStepMs = 10;
constexpr int kFrameWaitSteps = 100;
// How long a shown window is watched for its frame: a loaded machine's
// window manager frames late.
constexpr int kFrameWatchSteps = 1500;

// Runs `step` on the window every few milliseconds while it asks for more,
// the window is shown, and `steps` times at most; then `ended`.
void WatchShown(QWidget& window, int steps, std::function<bool(QWidget&)> step, std::function<void()> ended = {})
{
    auto* watch = new QTimer(&window);
    watch->setInterval(kFrameWaitStepMs);
    auto left = std::make_shared<int>(steps);
    QObject::connect(watch, &QTimer::timeout, &window,
                     [watch, left, step = std::move(step), ended = std::move(ended), w = &window] {
                         bool more = false;
                         if (w->isVisible() && --*left > 0)
                             GuardedCall([&] { more = step(*w); });
                         if (more)
                             return;
                         watch->stop();
                         watch->deleteLater();
                         if (ended)
                             GuardedCall(ended);
                     });
    watch->start();
}


// A place for a frame of `size` beside `kept` (not over it) inside the area.
std::optional<QRect> FreeBeside(const QSize& size, const QRect& kept, const QRect& area)
{
    const auto inRow = [&area](QRect r) {
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
        return r;
    };
    const auto inColumn = [&area](QRect r) {
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
        return r;
    };
    const std::array<QRect, 4> candidates{
        inRow(QRect(QPoint(kept.left(), kept.bottom() + 1), size)),
        inRow(QRect(QPoint(kept.left(), kept.top() - size.height()), size)),
        inColumn(QRect(QPoint(kept.right() + 1, kept.top()), size)),
        inColumn(QRect(QPoint(kept.left() - size.width(), kept.top()), size)),
    };
    for (const QRect& c : candidates)
        if (area.contains(c) && !c.intersects(kept))
            return c;
    return std::nullopt;
}

void PlaceBesideNow(QWidget& window, QWidget& other);

} // namespace

void WhenFramed(QWidget& window, std::function<void()> then)
{
    if (!AwaitsFrame(window)) {
        then();
        return;
    }
    WatchShown(window, kFrameWaitSteps, [](QWidget& w) { return AwaitsFrame(w); }, std::move(then));
}

namespace {

// The place a window's frame goes to once the window manager has framed the
// window; the last one asked for wins. `unlessMoved`: only where the program
// has not moved the window meanwhile (that move placed it anew). Wherever the
// window manager or the toolkit put it first, it goes there once framed.
class TFramePlace : public QObject {
public:
    static void Ask(QWidget& window, const QPoint& place, bool unlessMoved)
    {
        TFramePlace* pending = Find(window);
        if (pending && unlessMoved)
            return;  // a placement asked for already
        if (!pending) {
            pending = new TFramePlace(window);
            WatchShown(
                window, kFrameWatchSteps,
                [pending](QWidget& w) {
                    if (AwaitsFrame(w))
                        return true;
                    // A maximised window is where the window manager puts it.
                    const bool keep = (!pending->m_unlessMoved || !pending->m_movedMeanwhile) &&
                                      !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
                    if (keep && w.frameGeometry().topLeft() != pending->m_place)
                        w.move(pending->m_place);
                    return false;
                },
                [pending, w = &window] {
                    // Hidden before it was framed: a place asked for outright holds for its next showing.
                    if (!w->isVisible() && !pending->m_unlessMoved)
                        w->move(pending->m_place);
                    delete pending;
                });
        }
        pending->m_place = place;
        pending->m_unlessMoved = unlessMoved;
        pending->m_movedMeanwhile = false;
    }

    static bool Pending(const QWidget& window) { return Find(window) != nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The program's own moves come unasked by the window system; the
        // window system's reports of where it put the window come as its own.
        if (watched == parent() && event->type() == QEvent::Move && !event->spontaneous() && !g_refreshingFrame)
            m_movedMeanwhile = true;
        return false;
    }

private:
    explicit TFramePlace(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    static TFramePlace* Find(const QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* p = dynamic_cast<TFramePlace*>(child))
                return p;
        return nullptr;
    }

    QPoint m_place;
    bool m_unlessMoved = false;
    bool m_movedMeanwhile = false;
};

} // namespace

void MoveFrameTo(QWidget& window, const QPoint& place)
{
    if (!AwaitsFrame(window)) {
        window.move(place);
        return;
    }
    TFramePlace::Ask(window, place, false);
}

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QRect ExpectedFrame(const QWidget& window)
{
    if (FrameMargins(window))
        return window.frameGeometry();
    // Not framed yet: its position is where the frame will go.
    return QRect(window.pos(), window.size().grownBy(Decoration(window)));
}

QRect MovedInside(QRect frame, const QRect& area)
{
    frame.moveTo(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                 std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

bool TitleBarOnScreen(const QWidget& window, const QRect& frame)
{
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), Decoration(window).top()));
    return AvailableArea(window).contains(titleBar);
}

void KeepOnScreen(QWidget& window, const QScreen* screen)
{
    const QRect area = screen ? screen->availableGeometry() : AvailableArea(window);
    if (area.isEmpty())
        return;
    QRect frame = ExpectedFrame(window);
    const QMargins decoration = Decoration(window);
    // Too large: as large as the area allows (never below the window's minimum).
    if (frame.width() > area.width() || frame.height() > area.height()) {
        const QSize inner(std::max(window.minimumWidth(), area.width() - decoration.left() - decoration.right()),
                          std::max(window.minimumHeight(), area.height() - decoration.top() - decoration.bottom()));
        window.resize(window.size().boundedTo(inner));
        frame.setSize(window.size().grownBy(decoration));
    }
    const QPoint topLeft = MovedInside(frame, area).topLeft();
    // move() places the frame's top left corner of a top-level window.
    if (topLeft != frame.topLeft())
        MoveFrameTo(window, topLeft);
}

void PlaceTopRightAt(QWidget& window, const QPoint& corner)
{
    KeepOnScreen(window);  // shrunk to the free area where larger
    const QRect frame = ExpectedFrame(window);
    const QRect placed(QPoint(corner.x() - frame.width() + 1, corner.y()), frame.size());
    MoveFrameTo(window, MovedInside(placed, AvailableArea(window)).topLeft());
}

void PlaceBeside(QWidget& window, QWidget& other)
{
    PlaceBesideNow(window, other);
    if (!AwaitsFrame(window) && !AwaitsFrame(other))
        return;
    // Placed on guessed frames: once both are framed, placed again on their real ones.
    QPointer<QWidget> kept(&other);
    auto last = std::make_shared<std::pair<QRect, QRect>>();
    WatchShown(
        window, kFrameWaitSteps,
        [kept, last](QWidget& w) {
            if (!kept)
                return false;
            // Framed, moved where earlier placements (of either) put the
            // frames, and the frames still since the last look.
            const std::pair<QRect, QRect> frames(w.frameGeometry(), kept->frameGeometry());
            const bool settled = !AwaitsFrame(w) && !AwaitsFrame(*kept) && !TFramePlace::Pending(w) &&
                                 !TFramePlace::Pending(*kept) && frames == *last;
            *last = frames;
            return !settled;
        },
        [kept, w = &window] {
            if (kept && w->isVisible() && kept->isVisible())
                PlaceBesideNow(*w, *kept);
        });
}

namespace {

void PlaceBesideNow(QWidget& window, QWidget& other)
{
    const QRect area = AvailableArea(other);
    if (area.isEmpty())
        return;
    const QSize size = ExpectedFrame(window).size();
    const QRect kept = ExpectedFrame(other);
    std::optional<QRect> spot = FreeBeside(size, kept, area);
    if (!spot) {
        for (const QPoint corner : {QPoint(kept.left(), area.top()), QPoint(area.left(), kept.top())}) {
            const QRect moved = MovedInside(QRect(corner, kept.size()), area);
            spot = FreeBeside(size, moved, area);
            if (spot) {
                MoveFrameTo(other, moved.topLeft());
                break;
            }
        }
    }
    if (spot)
        MoveFrameTo(window, spot->topLeft());
}

} // namespace

int TitleBarWidth(const QWidget& window)
{
    // Window managers set their titles in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

void WidenForTitle(QWidget& window)
{
    const int wanted = std::min(TitleBarWidth(window), AvailableArea(window).width() - 2 * kAssumedBorder);
    // A message box sizes itself from its layout's minimum when shown: the width
    // goes in as a row of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(window.layout()); grid && qobject_cast<QMessageBox*>(&window)) {
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(wanted - margins.left() - margins.right(), 0, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        return;
    }
    // A layout of fixed size sets the window's size itself: it takes the width as a strut.
    if (auto* box = qobject_cast<QBoxLayout*>(window.layout());
        box && box->sizeConstraint() == QLayout::SetFixedSize && box->direction() == QBoxLayout::TopToBottom) {
        box->addStrut(wanted);
        box->activate();
        return;
    }
    if (window.minimumWidth() < wanted)
        window.setMinimumWidth(wanted);
    if (window.width() < wanted)
        window.resize(wanted, window.height());
}

void FillAvailableArea(QWidget& window)
{
    // Under a window manager, which alone knows its frame before the window
    // is up, the window is maximised: the frame then fills the free area,
    // title bar included.
    if (FramedPlatform()) {
        if (window.isMaximized())
            return;
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        // Asked while being shown, the window manager now and then maps the
        // window unmaximised, and says so late: asked again until it is seen
        // filling the area.
        WatchShown(window, kFrameWatchSteps, [](QWidget& w) {
            if (AwaitsFrame(w))
                return true;
            if (!w.isMaximized()) {
                w.setWindowState(w.windowState() | Qt::WindowMaximized);
                return true;
            }
            return w.frameGeometry().width() < AvailableArea(w).width() - 2 * kAssumedBorder;
        });
        return;
    }
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QMargins decoration = Decoration(window);
    const QSize inner = area.size().shrunkBy(decoration).expandedTo(window.minimumSize());
    if (window.size() != inner)
        window.resize(inner);
    if (ExpectedFrame(window).topLeft() != area.topLeft())
        MoveFrameTo(window, area.topLeft());
}

void KeepFrameOnScreen(QWidget& window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty())
        return;
    const QRect frame = ExpectedFrame(window);
    const QPoint inside = MovedInside(frame, area).topLeft();
    if (inside != frame.topLeft())
        MoveFrameTo(window, inside);
}

namespace {

// A window not framed yet when shown may be put on the screen with its inside,
// not its frame, where it was placed (the window manager then draws the
// title bar above that place): once framed, its frame goes there. A window
// moved elsewhere meanwhile, or framed where placed, stays.
void KeepPlaceOnceFramed(QWidget& window)
{
    if (!AwaitsFrame(window))
        return;
    // Asked for the frame's place, the window manager puts the frame there
    // itself, and the window does not show a title bar's height higher first.
    if (QWindow* handle = window.windowHandle(); handle && !handle->isExposed()) {
        handle->resize(window.size());
        handle->setFramePosition(window.pos());
    }
    TFramePlace::Ask(window, window.pos(), true);
}

bool IsPlacedWindow(const QWidget& w)
{
    if (!w.isWindow())
        return false;
    switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TWindowPlaceKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Hide && type != QEvent::Show) || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!IsPlacedWindow(*w))
        return false;
    GuardedCall([&] {
        if (type == QEvent::Hide) {
            // Shown again, a dialog stays where its frame was instead of being
            // centred anew (which, with the frame known, lands a title bar lower).
            if (FrameMargins(*w))
                w->setAttribute(Qt::WA_Moved);
            return;
        }
        if (qobject_cast<QDialog*>(w) && !w->testAttribute(Qt::WA_Moved)) {
            // Its size as it will be shown.
            if (w->layout())
                w->layout()->activate();
            // Centred on its owner's frame, the same way at every opening (the
            // toolkit's own centring guesses the frames from whichever windows are
            // up); one without an owner on the screen's free area. Placed here,
            // before the place is kept for the frame below, not after it.
            const QRect owner =
                w->parentWidget() ? ExpectedFrame(*w->parentWidget()->window()) : AvailableArea(*w);
            const QSize size = ExpectedFrame(*w).size();
            if (!owner.isEmpty())
                w->move(owner.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        KeepFrameOnScreen(*w);
        KeepPlaceOnceFramed(*w);
        // Until it is up and the toolkit holds the frame drawn around it (see
        // RefreshFrame); one shown again starts with the frame of its last showing.
        WatchShown(*w, kFrameWatchSteps, [](QWidget& shown) {
            return !shown.windowHandle() || !shown.windowHandle()->isExposed() || AwaitsFrame(shown);
        });
    });
    return false;
}

} // namespace kv
