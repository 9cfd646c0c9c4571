#include "planner/ui/LayoutImage.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QResizeEvent>

namespace kv {

TLayoutImage::TLayoutImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TLLayoutImg"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    m_canvas.Resize(width(), height());
}

void TLayoutImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas.Image());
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

} // namespace kv
