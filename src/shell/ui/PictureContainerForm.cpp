#include "shell/ui/PictureContainerForm.h"

#include <QPainter>
#include <QPainterPath>

#include "core/MyMath.h"

namespace kv {

namespace {

// Place rectangles (x, y, width, height) over the car picture; place 1 at
// the rear, 18 at the nose, a narrow column along the car's left side and a
// wide one inside it up to the centre line.
constexpr std::array<std::array<int, 4>, TPictureContainerForm::kPlaceCount> kPlaces{{
    {24, 330, 25, 31}, {48, 330, 41, 45}, {48, 310, 41, 21}, {48, 286, 41, 25}, {48, 266, 41, 21},
    {26, 230, 23, 37}, {48, 230, 41, 37}, {26, 194, 23, 37}, {48, 194, 41, 37}, {26, 158, 23, 37},
    {48, 158, 41, 37}, {26, 122, 23, 37}, {48, 122, 41, 37}, {48, 100, 41, 23}, {48, 78, 41, 23},
    {48, 56, 41, 23}, {24, 26, 25, 31}, {48, 14, 41, 43},
}};

QColor FromTColor(TColor c)
{
    return QColor(RedOfColor(c), GreenOfColor(c), BlueOfColor(c));
}

} // namespace

TPictureContainerForm::TPictureContainerForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureContainerForm"));
    ImageA = DrawCarPicture();
    for (int n = 1; n <= kPlaceCount; ++n)
        PlaceImages[static_cast<size_t>(n - 1)] = ImageA.copy(PlaceRectOf(n));
    RainbowImage = DrawRainbow(kRainbowWidth, kRainbowHeight);
    Image3 = DrawLight(true);
    Image4 = DrawLight(false);
}

QRect TPictureContainerForm::PlaceRectOf(int n)
{
    if (n < 1 || n > kPlaceCount)
        return {};
    const auto& p = kPlaces[static_cast<size_t>(n - 1)];
    return QRect(p[0], p[1], p[2], p[3]);
}

const QImage& TPictureContainerForm::PlaceImage(int n) const
{
    static const QImage none;
    if (n < 1 || n > kPlaceCount)
        return none;
    return PlaceImages[static_cast<size_t>(n - 1)];
}

QImage TPictureContainerForm::DrawCarPicture()
{
    QImage img(kCarWidth, kCarHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = kCarWidth / 2.0;  // the centre line; the places cover the left half

    // Wheels, front and rear, on both sides.
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(45, 45, 45));
    for (double top : {24.0, 328.0}) {
        p.drawRoundedRect(QRectF(14, top, 36, 35), 5, 5);
        p.drawRoundedRect(QRectF(kCarWidth - 50, top, 36, 35), 5, 5);
    }
    // Axles.
    p.setPen(QPen(QColor(110, 110, 110), 3));
    p.drawLine(QPointF(50, 41), QPointF(kCarWidth - 50, 41));
    p.drawLine(QPointF(50, 345), QPointF(kCarWidth - 50, 345));

    // Body: narrow nose, side pods in the middle, wide rear.
    QPainterPath body;
    auto mirrored = [cx](double x) { return 2 * cx - x; };
    const QList<QPointF> left{{cx - 12, 12}, {56, 24}, {50, 64}, {50, 118}, {28, 128}, {26, 262},
                              {50, 272}, {50, 322}, {48, 372}, {cx - 20, 376}};
    body.moveTo(left.front());
    for (const QPointF& pt : left)
        body.lineTo(pt);
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        body.lineTo(QPointF(mirrored(it->x()), it->y()));
    body.closeSubpath();
    QLinearGradient shade(26, 0, kCarWidth - 26, 0);
    shade.setColorAt(0.0, QColor(150, 20, 20));
    shade.setColorAt(0.5, QColor(225, 45, 40));
    shade.setColorAt(1.0, QColor(150, 20, 20));
    p.setPen(QPen(QColor(90, 10, 10), 2));
    p.setBrush(shade);
    p.drawPath(body);

    // Front and rear wings.
    p.setBrush(QColor(60, 60, 70));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.drawRect(QRectF(44, 60, kCarWidth - 88, 8));
    p.drawRect(QRectF(40, 362, kCarWidth - 80, 12));

    // Cockpit and helmet.
    p.setBrush(QColor(30, 30, 40));
    p.drawRoundedRect(QRectF(cx - 17, 170, 34, 70), 14, 14);
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(QPointF(cx, 196), 11, 13);

    // Guide blade and its braids at the nose.
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(cx - 4, 1, 8, 14));
    p.setPen(QPen(QColor(190, 120, 40), 2));
    p.drawLine(QPointF(cx - 6, 4), QPointF(cx - 6, 13));
    p.drawLine(QPointF(cx + 6, 4), QPointF(cx + 6, 13));

    // Centre line stripe.
    p.setPen(QPen(QColor(255, 255, 255, 170), 3));
    p.drawLine(QPointF(cx, 20), QPointF(cx, 160));
    p.drawLine(QPointF(cx, 250), QPointF(cx, 355));
    p.end();
    return img;
}

QImage TPictureContainerForm::DrawRainbow(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    for (int x = 0; x < width; ++x) {
        const int32_t hue = MapRange(0, width - 1, x, 0, 255);
        p.setPen(FromTColor(HSVToRGB(hue, 1.0f, 1.0f)));
        p.drawLine(x, 0, x, height);
    }
    return img;
}

} // namespace kv
