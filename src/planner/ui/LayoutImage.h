#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

#include "planner/ui/ImageCanvas.h"

namespace kv {

// The editor's drawing surface: shows the picture the layout is drawn on,
// which always has the widget's size. The editor draws again when the
// size changes; the right mouse button opens the editor's popup menu. The
// mouse's presses, moves (also without a button) and releases are passed
// on; an outline (an annotation being dragged) is shown over the picture.
class TLayoutImage final : public QWidget {
    Q_OBJECT
public:
    enum TMouseEventKind { Press = 0, Move = 1, Release = 2 };

    explicit TLayoutImage(QWidget* parent = nullptr);

    TImageCanvas& Canvas() { return m_canvas; }
    // Shows what was drawn since the last time.
    void Present() { update(); }
    void SetOutline(const std::optional<QRect>& outline);
    const std::optional<QRect>& Outline() const { return m_outline; }

signals:
    // After a change of size; the picture is blank until it is drawn again.
    void resized();
    void popupRequested(const QPoint& globalPos);
    // `kind` is a TMouseEventKind; the buttons held after the event.
    void mouseInput(int kind, const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TImageCanvas m_canvas;
    std::optional<QRect> m_outline;
};

} // namespace kv
