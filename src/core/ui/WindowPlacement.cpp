#include "core/ui/WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace kv {

namespace {

// A usual frame of a window manager: borders and a title bar.
constexpr int kAssumedBorder = 4;
constexpr int kAssumedTitleBar = 28;
// The title bar's buttons (close, and maybe minimise and maximise) and its margins.
constexpr int kTitleBarButtons = 110;

QScreen* ScreenOf(const QWidget& window)
{
    if (window.isVisible() && window.screen())
        return window.screen();
    if (const QWidget* parent = window.parentWidget())
        if (QScreen* s = parent->window()->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

QMargins Decoration(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    if (window.isVisible() && frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    return {kAssumedBorder, kAssumedTitleBar, kAssumedBorder, kAssumedBorder};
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

} // namespace

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QRect ExpectedFrame(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (window.isVisible() && frame != window.geometry())
        return frame;
    // Not framed yet: its position is where the frame will go.
    return QRect(window.pos(), window.size().grownBy(Decoration(window)));
}

QRect MovedInside(QRect frame, const QRect& area)
{
    frame.moveTo(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                 std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    return frame;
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
        window.move(topLeft);
}

void PlaceTopRightAt(QWidget& window, const QPoint& corner)
{
    const QRect frame = ExpectedFrame(window);
    window.move(corner.x() - frame.width() + 1, corner.y());
    KeepOnScreen(window);
}

void PlaceBeside(QWidget& window, QWidget& other)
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
                other.move(moved.topLeft());
                break;
            }
        }
    }
    if (spot)
        window.move(spot->topLeft());
}

int TitleBarWidth(const QWidget& window)
{
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

void WidenForTitle(QWidget& window)
{
    const int wanted = std::min(TitleBarWidth(window), AvailableArea(window).width() - 2 * kAssumedBorder);
    if (window.minimumWidth() < wanted)
        window.setMinimumWidth(wanted);
    if (window.width() < wanted)
        window.resize(wanted, window.height());
}

} // namespace kv
