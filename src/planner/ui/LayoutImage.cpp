/*
 * Paints the editor's canvas picture and, on top of it, an optional outline, and turns the
 * widget's Qt events into the editor's signals. On every resize the canvas is resized with the
 * widget before resized is emitted, so listeners can redraw at the new size. Presses, moves and
 * releases all go out through the one mouseInput signal, told apart by a TMouseEventKind value.
 */
#include "planner/ui/LayoutImage.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace kv {

TLayoutImage::TLayoutImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TLLayoutImg"));
    // paintEvent covers the widget with the canvas image, which has the widget's size, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking makes Qt deliver moves with no button held, and these go out as Move.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(1, 1);
    m_canvas.Resize(width(), height());
}

void TLayoutImage::SetOutline(const std::optional<QRect>& outline)
{
    // An unchanged outline does not cause a repaint.
    if (outline == m_outline)
        return;
    m_outline = outline;
    update();
}

void TLayoutImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas.Image());
    if (m_outline) {
        // Seen on any background: a dark dashed line over a light one.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(*m_outline);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(*m_outline);
    }
}

void TLayoutImage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_canvas.Resize(e->size().width(), e->size().height());
    emit resized();
}

void TLayoutImage::contextMenuEvent(QContextMenuEvent* e)
{
    emit popupRequested(e->globalPos());
    e->accept();
}

void TLayoutImage::mousePressEvent(QMouseEvent* e)
{
    // buttons() holds the state after the event: on a press it includes the pressed button, and on
    // a release it no longer includes the released one.
    emit mouseInput(Press, e->position().toPoint(), e->buttons(), e->modifiers());
    e->accept();
}

void TLayoutImage::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseInput(Move, e->position().toPoint(), e->buttons(), e->modifiers());
    e->accept();
}

void TLayoutImage::mouseReleaseEvent(QMouseEvent* e)
{
    emit mouseInput(Release, e->position().toPoint(), e->buttons(), e->modifiers());
    e->accept();
}

} // namespace kv
