#pragma once

#include <QWidget>

#include "planner/ui/ImageCanvas.h"

namespace kv {

// The editor's drawing surface: shows the picture the layout is drawn on,
// which always has the widget's size. The editor draws again when the
// size changes; the right mouse button opens the editor's popup menu.
class TLayoutImage final : public QWidget {
    Q_OBJECT
public:
    explicit TLayoutImage(QWidget* parent = nullptr);

    TImageCanvas& Canvas() { return m_canvas; }
    // Shows what was drawn since the last time.
    void Present() { update(); }

signals:
    // After a change of size; the picture is blank until it is drawn again.
    void resized();
    void popupRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TImageCanvas m_canvas;
};

} // namespace kv
