/*
 * Supplies the default starting-light pictures. DrawStartingLight paints a shaded red lamp on a
 * dark square, bright or dim. DrawnStartingLights hands out one shared object whose on and off
 * images are drawn when it is first used.
 */
#include "timinghw/ui/StartingLightPictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace kv {

namespace {

class TDrawnLights final : public IStartingLightPictures {
public:
    const QImage& LightOn() const override { return m_on; }
    const QImage& LightOff() const override { return m_off; }

private:
    QImage m_on = DrawStartingLight(true);
    QImage m_off = DrawStartingLight(false);
};

} // namespace

const IStartingLightPictures& DrawnStartingLights()
{
    // A function-local static, so both images are drawn on the first call only and the same object
    // is returned on every call after it.
    static const TDrawnLights drawn;
    return drawn;
}

QImage DrawStartingLight(bool on)
{
    constexpr double size = kStartingLightSize;
    QImage img(kStartingLightSize, kStartingLightSize, QImage::Format_RGB32);
    img.fill(QColor(40, 40, 40));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits up and to the left of the lamp's middle, which gives a highlight;
    // for 32 pixels it is at 12.8, 12.8 with radius 16.
    QRadialGradient glow(size * 0.4, size * 0.4, size * 0.5);
    glow.setColorAt(0.0, on ? QColor(255, 190, 170) : QColor(120, 60, 60));
    glow.setColorAt(1.0, on ? QColor(230, 0, 0) : QColor(70, 10, 10));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(glow);
    // Inset by 2 pixels on each side so the 1-pixel black outline stays inside the image.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return img;
}

} // namespace kv
