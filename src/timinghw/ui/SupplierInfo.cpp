/*
 * Paints the two hardware pictures with QPainter onto transparent 96x64 canvases and builds the
 * editors' information block: a picture label, a caption label and a clickable address, with the
 * picture on the left and the text on the right. MakeSupplierInfo only creates and lays out the
 * widgets and gives them object names. The caller sets the caption's text, for example from
 * SupplierInfoCaption, and adds Layout to its own layout.
 */
#include "timinghw/ui/SupplierInfo.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "core/ui/LinkLabel.h"
#include "core/ui/Named.h"
#include "timinghw/ui/HwTexts.h"

namespace kv {

namespace {

constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 64;

// Premultiplied ARGB filled with transparent, so the corners a drawing leaves uncovered show
// whatever lies behind the label.
QImage Canvas()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage DrawRacecontrolBoxPicture()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Housing.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(70, 90, 120));
    p.drawRoundedRect(QRectF(6, 14, 84, 40), 5, 5);
    // Display.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 20));
    p.drawRect(QRectF(14, 20, 36, 12));
    p.setBrush(QColor(120, 230, 120));
    // Four lit digit blocks, 8 pixels apart, inside the dark display that spans x 14 to 50.
    for (int digit = 0; digit < 4; ++digit)
        p.drawRect(QRectF(17 + digit * 8, 23, 5, 6));
    // Lane sockets, one light each.
    for (int lane = 0; lane < 4; ++lane) {
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QRectF(14 + lane * 18, 38, 11, 11));
        p.setBrush(lane == 0 ? QColor(240, 60, 50) : QColor(90, 30, 30));
        // The four lamps form a 2x2 block to the right of the display: lane 2 maps to column 0,
        // row 1, at (56, 27). Only lane 0's lamp is drawn lit.
        p.drawEllipse(QRectF(56 + (lane % 2) * 14, 19 + (lane / 2) * 8, 6, 6));
    }
    // Serial plug and cable.
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(QRectF(38, 6, 20, 8));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    // The cable runs from the middle of the plug's top edge up to the top of the image.
    p.drawLine(QPointF(48, 6), QPointF(48, 0));
    return image;
}

QImage DrawOutputInterfacePicture()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Board.
    p.setPen(QPen(QColor(20, 60, 20), 2));
    p.setBrush(QColor(40, 120, 60));
    p.drawRect(QRectF(4, 10, 88, 48));
    // Parallel-port plug: a trapezoid with two rows of pins.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(170, 170, 180));
    const QPointF plug[] = {{10, 14}, {86, 14}, {80, 28}, {16, 28}};
    p.drawPolygon(plug, 4);
    p.setBrush(QColor(230, 200, 80));
    // Thirteen pins on the upper row and twelve on the lower row, shifted 3 pixels to the right,
    // all 5.2 pixels apart.
    for (int pin = 0; pin < 13; ++pin)
        p.drawEllipse(QRectF(15 + pin * 5.2, 16, 3, 3));
    for (int pin = 0; pin < 12; ++pin)
        p.drawEllipse(QRectF(18 + pin * 5.2, 22, 3, 3));
    // Relays with their lights.
    for (int relay = 0; relay < 4; ++relay) {
        p.setBrush(QColor(30, 60, 160));
        p.drawRect(QRectF(10 + relay * 20, 34, 14, 14));
        // Odd relays get a bright lamp and even relays a dim one.
        p.setBrush(relay % 2 ? QColor(250, 200, 40) : QColor(110, 90, 30));
        p.drawEllipse(QRectF(14 + relay * 20, 50, 5, 5));
    }
    return image;
}

TSupplierInfo MakeSupplierInfo(QWidget* parent, const QString& address, const QImage& picture)
{
    TSupplierInfo info;
    // The caption is left empty here. The address also serves as the picture's tooltip.
    info.Picture = Named(new QLabel(parent), "Image1");
    info.Picture->setPixmap(QPixmap::fromImage(picture));
    info.Picture->setToolTip(address);
    info.Caption = Named(new QLabel(parent), "Label5");
    info.Link = Named(new TLinkLabel(address, parent), "Label6");
    // Stretches above and below centre the caption and link vertically beside the picture. The
    // trailing stretch in the outer row keeps the block to the left.
    auto* text = new QVBoxLayout;
    text->addStretch(1);
    text->addWidget(info.Caption);
    text->addWidget(info.Link);
    text->addStretch(1);
    info.Layout = new QHBoxLayout;
    info.Layout->addWidget(info.Picture);
    info.Layout->addLayout(text);
    info.Layout->addStretch(1);
    return info;
}

QString SupplierInfoCaption()
{
    // The translated text with a colon appended.
    return HwMsg("TimingRCSetupDlg", "Information") + QLatin1Char(':');
}

} // namespace kv
