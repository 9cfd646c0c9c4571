/*
 * Widgets that show the parallel-port connector of one output signal. TLptConnectorImage renders
 * the whole connector into an image through the domain's DrawLPTConnector on each Draw and
 * repaints from that image. TLptConnectorPins draws only the outline and lays a clickable
 * TLptPinShape over each pin, placed by LptPinRect and coloured by LptPinColor from the same
 * masks. Both take a fixed size from the width they are given, and ConnectorHeight derives the
 * height from that width.
 */
#include "timinghw/ui/LptConnectorWidgets.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "timinghw/LptPins.h"

namespace kv {

namespace {

constexpr int kDpi = 96;

// Room for the two pin rows and a margin below them.
int ConnectorHeight(int width)
{
    // The height grows in whole steps of the width: width 340 gives 340 / 17 = 20, so 3 * 20 + 6 =
    // 66 pixels. The integer division drops any remainder, so widths 340 to 356 all give 66.
    return 3 * (width / 17) + 6;
}

QImage DrawConnector(int width, bool allOthersCleared, bool outlineOnly, const TLptMasks& m)
{
    QImage image(width, ConnectorHeight(width), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The domain drawing code paints through this canvas into the image at a fixed 96 dpi, not the
    // screen's.
    TPainterCanvas canvas(painter, image.width(), image.height(), kDpi);
    DrawLPTConnector(allOthersCleared, outlineOnly, canvas, m.DataSet, m.ControlSet, m.DataClear, m.ControlClear);
    return image;
}

} // namespace

TLptConnectorImage::TLptConnectorImage(int width, QWidget* parent) : QWidget(parent)
{
    setFixedSize(width, ConnectorHeight(width));
    setCursor(Qt::PointingHandCursor);
    // Starts with all four masks zero, so a picture exists before the caller's first Draw.
    Draw({});
}

void TLptConnectorImage::Draw(const TLptMasks& masks, bool allOthersCleared)
{
    m_masks = masks;
    m_allOthersCleared = allOthersCleared;
    // Rebuilt at the widget's own width, which the constructor fixed. update() only schedules the
    // repaint from m_image.
    m_image = DrawConnector(width(), allOthersCleared, false, masks);
    update();
}

void TLptConnectorImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    // A disabled picture is washed out by a translucent white layer (alpha 140 of 255) instead of
    // being redrawn.
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 140));
}

void TLptConnectorImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

TLptPinShape::TLptPinShape(int pin, QWidget* parent) : QWidget(parent), Pin(pin)
{
    SetColor(kPinInputColor);
}

void TLptPinShape::SetColor(uint32_t color)
{
    m_color = color;
    update();
}

void TLptPinShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(QColor::fromRgb(QRgbFromColor(m_color)));
    // Inset by half a pixel so the 1-pixel black outline stays inside the widget's rectangle.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TLptPinShape::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit pressed();
}

TLptConnectorPins::TLptConnectorPins(int width, bool numbers, QWidget* parent) : QWidget(parent)
{
    // Without numbers the label rows take no height. With them, one row of numbers goes above the
    // outline and one below it.
    const int labelHeight = numbers ? fontMetrics().height() + 2 : 0;
    m_outline = DrawConnector(width, false, true, {});
    setFixedSize(width, m_outline.height() + 2 * labelHeight);
    constexpr int kTopRowPins = 13;
    for (int pin = 1; pin <= kLptPinCount; ++pin) {
        const TRect r = LptPinRect(pin, width);
        auto* shape = Named(new TLptPinShape(pin, this), QStringLiteral("Pin%1").arg(pin));
        shape->setGeometry(r.left, r.top + labelHeight, r.Width(), r.Height());
        shape->SetColor(LptPinColor(pin, 0, 0, 0, 0));
        m_pins[static_cast<size_t>(pin - 1)] = shape;
        if (!numbers)
            continue;
        // The numbers of the top row stand above it, those of the bottom row below.
        auto* label = Named(new QLabel(QString::number(pin), this),
                            QStringLiteral("Label%1").arg(pin <= kTopRowPins ? pin : pin + 1));
        // The label names of the bottom row are one above their pin, so pin 14's label is
        // "Label15".
        label->setAlignment(Qt::AlignCenter);
        // y = 0 puts a top-row number above the outline. Bottom-row numbers start below the
        // outline, at its height plus the upper label row.
        const int y = pin <= kTopRowPins ? 0 : m_outline.height() + labelHeight;
        const int w = std::max(r.Width(), label->sizeHint().width());
        // The label is at least as wide as its text and centred on the pin: a 12-pixel pin with a
        // 20-pixel text starts (12 - 20) / 2 = 4 pixels left of the pin.
        label->setGeometry(r.left + (r.Width() - w) / 2, y, w, labelHeight);
    }
}

void TLptConnectorPins::Paint(const TLptMasks& m)
{
    for (TLptPinShape* shape : m_pins)
        shape->SetColor(LptPinColor(shape->Pin, m.DataSet, m.ControlSet, m.DataClear, m.ControlClear));
}

void TLptConnectorPins::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget is the outline plus two label rows, so this offset equals one label row and puts
    // the outline between the two rows of numbers.
    painter.drawImage(0, (height() - m_outline.height()) / 2, m_outline);
}

} // namespace kv
