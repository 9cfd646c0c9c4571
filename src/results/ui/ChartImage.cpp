/*
 * RenderOnImage draws on a white RGB32 image through a painter canvas and returns it. TChartImage
 * keeps the last picture made by Draw and paints it at its top left corner. After each resize it
 * runs OnResize through GuardedCall, so the owner can call Draw again at the new size.
 */
#include "results/ui/ChartImage.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "results/LapTableCharts.h"

namespace kv {

QImage RenderOnImage(int width, int height, const std::function<void(ICanvas&)>& draw)
{
    // Each side is at least one pixel, so a widget that is not yet laid out (size 0×0) still gives
    // the painter a non-null image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, image.width(), image.height(), kChartFontDpi);
    draw(canvas);
    return image;
}

TChartImage::TChartImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartImage::Draw(const std::function<void(ICanvas&)>& draw)
{
    m_image = RenderOnImage(width(), height(), draw);
    update();
}

void TChartImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With WA_OpaquePaintEvent Qt does not clear the background, so white is filled first. This
    // covers the area outside a picture drawn at an older, smaller size.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}

void TChartImage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (OnResize)
        GuardedCall(OnResize);
}

} // namespace kv
