/*
 * Adapts the domain canvas to a QPainter and converts colours and pictures between the domain's
 * 0x00BBGGRR values and Qt's. Pen, brush, pixel and text colours pass through Colour, where grey
 * mode is applied; pictures are greyed pixel by pixel. The current position and the font colour
 * live in the canvas, while pen, brush, font and clip live in the wrapped painter. On raster
 * images, wide solid strokes are drawn as separate square-capped segments, and polygons fill and
 * stroke in two passes. The painter must outlive the canvas, which holds only a reference.
 */
#include "core/ui/PainterCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QLine>
#include <QPolygon>
#include <QVector>

#include <cmath>

#include "core/Numbers.h"

namespace kv {

namespace {

// The colour is always opaque, because qRgb sets full alpha.
QColor ToQColor(TColor c) { return QColor::fromRgb(QRgbFromColor(c)); }

// Luminance weights in thousandths.
constexpr int kRedWeight = 299;
constexpr int kGreenWeight = 587;
constexpr int kBlueWeight = 114;
// The weights add up to 1000, so dividing the weighted sum by this keeps the level within 0..255.
constexpr double kWeightSum = 1000.0;

Qt::PenStyle ToQt(TPenStyle s)
{
    switch (s) {
    case TPenStyle::Solid: return Qt::SolidLine;
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    case TPenStyle::DashDot: return Qt::DashDotLine;
    case TPenStyle::DashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::Clear: return Qt::NoPen;
    }
    // Reached only for a value outside the listed enum cases.
    return Qt::SolidLine;
}

Qt::BrushStyle ToQt(TBrushStyle s)
{
    switch (s) {
    case TBrushStyle::Solid: return Qt::SolidPattern;
    case TBrushStyle::Clear: return Qt::NoBrush;
    case TBrushStyle::Horizontal: return Qt::HorPattern;
    case TBrushStyle::Vertical: return Qt::VerPattern;
    case TBrushStyle::FDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::Cross: return Qt::CrossPattern;
    case TBrushStyle::DiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QPolygon ToQt(const std::vector<TPoint>& points)
{
    QPolygon p;
    p.reserve(static_cast<int>(points.size()));
    for (const TPoint& pt : points)
        p << QPoint(pt.x, pt.y);
    return p;
}

// Outlined shapes cover left..right-1 and top..bottom-1, as the rectangle's
// fill does.
QRect Outline(const TRect& r) { return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1); }

} // namespace

TColor GreyColor(TColor c)
{
    // The low byte is red. Example: pure red 0x0000FF gives 299*255 = 76245; 76245/1000 = 76.245,
    // which rounds to 76 (0x4C), so the result is 0x4C4C4C.
    const int sum = kRedWeight * static_cast<int>(c & 0xFF) + kGreenWeight * static_cast<int>((c >> 8) & 0xFF) +
                    kBlueWeight * static_cast<int>((c >> 16) & 0xFF);
    const auto grey = static_cast<TColor>(RoundHalfEven(sum / kWeightSum));
    // The one level is copied into all three channels.
    return grey | (grey << 8) | (grey << 16);
}

unsigned int QRgbFromColor(TColor c)
{
    // The domain keeps red in the low byte and Qt keeps it in bits 16..23, so the channels are
    // picked apart and reassembled.
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

TColor ColorFromQRgb(unsigned int rgb)
{
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

QImage ToQImage(const TPixelImage& image)
{
    // Format_RGB32 stores each pixel as a 32-bit QRgb, which makes the scan-line cast below valid.
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int32_t x = 0; x < image.Width(); ++x)
            line[x] = QRgbFromColor(image.Pixel(x, y));
    }
    return out;
}

TPixelImage ToPixelImage(const QImage& image)
{
    // Converting first gives every source format that same 32-bit layout; alpha plays no part,
    // because ColorFromQRgb reads only the three colour channels.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TPixelImage out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.SetPixel(x, y, ColorFromQRgb(line[x]));
    }
    return out;
}

TPainterCanvas::TPainterCanvas(QPainter& painter, int32_t width, int32_t height, int dpiY, TCanvasColours colours)
    : m_painter(painter), m_width(width), m_height(height), m_dpiY(dpiY > 0 ? dpiY : 96), m_colours(colours)
{
    // Black one-pixel solid pen, white solid brush and the default font, so drawing works before
    // any Set call.
    SetPen(0, 1, TPenStyle::Solid);
    SetBrush(0xFFFFFF, TBrushStyle::Solid);
    SetFont(TFontSpec{});
}

TPainterCanvas::~TPainterCanvas() = default;

QColor TPainterCanvas::Colour(TColor color) const
{
    // Grey mode is applied at this single conversion point, so the pen, brush, pixel and text
    // colours all follow it.
    return ToQColor(m_colours == TCanvasColours::Grey ? GreyColor(color) : color);
}

TColor TPainterCanvas::Pixel(int32_t x, int32_t y) const
{
    // Pixels can be read back only when the painter draws on a QImage; any other device gives 0.
    auto* image = dynamic_cast<QImage*>(m_painter.device());
    if (!image)
        return 0;
    // Logical coordinates are mapped through the painter's transform to image pixels; a point
    // outside the image also gives 0.
    const QPoint p = m_painter.transform().map(QPoint(x, y));
    if (!image->rect().contains(p))
        return 0;
    return ColorFromQRgb(image->pixel(p));
}

void TPainterCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    // A 1x1 fill, rather than a direct image write, so it works on printers and previews as well.
    m_painter.fillRect(QRect(x, y, 1, 1), Colour(color));
}

void TPainterCanvas::SetPen(TColor color, int32_t width, TPenStyle style)
{
    QPen pen(Colour(color));
    pen.setWidth(width);
    pen.setStyle(ToQt(style));
    // SquareCap extends each end by half the pen width, so separately drawn segments overlap at
    // the corners and look joined.
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
}

void TPainterCanvas::SetBrush(TColor color, TBrushStyle style)
{
    m_painter.setBrush(QBrush(Colour(color), ToQt(style)));
}

void TPainterCanvas::SetFont(const TFontSpec& wanted)
{
    QFont font(QString::fromStdString(wanted.name));
    // Point size to pixels at the device's vertical resolution. Example: 10 pt at 300 dpi gives
    // 10*300/72 = 41.67, rounded to 42; max(1, ...) keeps a zero size from becoming a 0-pixel
    // font. An explicit pixelHeight wins over the point size.
    const double pixels = static_cast<double>(wanted.size) * m_dpiY / 72.0;
    font.setPixelSize(wanted.pixelHeight > 0 ? wanted.pixelHeight : std::max(1, RoundHalfEven(pixels)));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    m_painter.setFont(font);
    // The font colour is kept here because QPainter draws text with the pen; TextOut swaps it in
    // for the call.
    m_fontColor = wanted.color;
}

void TPainterCanvas::SetPenMode(TPenMode mode)
{
    // On other engines the composition mode is left as it is.
    if (!CanInvert())
        return;
    m_painter.setCompositionMode(mode == TPenMode::Not ? QPainter::RasterOp_NotDestination
                                                       : QPainter::CompositionMode_SourceOver);
}

bool TPainterCanvas::CanInvert() const
{
    // Only pixel images really invert; printer and PDF engines claim the
    // raster operations but cannot carry them out on paper.
    const QPaintEngine* engine = m_painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

void TPainterCanvas::ClipTo(const TRect* r)
{
    // A QRect built from two corners includes both, so r.right and r.bottom lie inside the clip; a
    // null r removes clipping.
    if (r)
        m_painter.setClipRect(QRect(QPoint(r->left, r->top), QPoint(r->right, r->bottom)));
    else
        m_painter.setClipping(false);
}

void TPainterCanvas::MoveTo(int32_t x, int32_t y) { m_pos = {x, y}; }

void TPainterCanvas::LineTo(int32_t x, int32_t y)
{
    // Draws from the current position set by MoveTo or the previous LineTo, then moves that
    // position to the end point.
    m_painter.drawLine(m_pos.x, m_pos.y, x, y);
    m_pos = {x, y};
}

bool TPainterCanvas::StrokesBySegments() const
{
    // Joining the corners of a wide stroke costs more than the stroke
    // itself; on a pixel image square-capped segments look the same.
    const QPen& pen = m_painter.pen();
    // Only solid pens wider than one pixel in normal composition on a raster engine qualify;
    // dashes would restart their pattern at each segment.
    return pen.style() == Qt::SolidLine && pen.width() > 1 && m_painter.compositionMode() ==
           QPainter::CompositionMode_SourceOver && CanInvert();
}

void TPainterCanvas::StrokeSegments(const std::vector<TPoint>& points, bool closed)
{
    QVector<QLine> lines;
    lines.reserve(static_cast<int>(points.size()));
    // Consecutive points become segments; fewer than two points give no lines at all.
    for (size_t i = 1; i < points.size(); ++i)
        lines.push_back(QLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y));
    // Closing needs three or more points; with two, the closing segment would only redraw the
    // single line.
    if (closed && points.size() > 2)
        lines.push_back(QLine(points.back().x, points.back().y, points.front().x, points.front().y));
    m_painter.drawLines(lines);
}

void TPainterCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (StrokesBySegments())
        StrokeSegments(points, false);
    else
        m_painter.drawPolyline(ToQt(points));
}

void TPainterCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (!StrokesBySegments()) {
        m_painter.drawPolygon(ToQt(points));
        return;
    }
    // The polygon is filled with the pen off, and the outline is then stroked as segments with the
    // saved pen restored.
    const QPen pen = m_painter.pen();
    m_painter.setPen(Qt::NoPen);
    m_painter.drawPolygon(ToQt(points));
    m_painter.setPen(pen);
    StrokeSegments(points, true);
}

void TPainterCanvas::Rectangle(const TRect& r) { m_painter.drawRect(Outline(r)); }

void TPainterCanvas::FillRect(const TRect& r)
{
    // Unlike Rectangle, this covers the full width and height with the current brush and draws no
    // outline.
    m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), m_painter.brush());
}

void TPainterCanvas::Ellipse(const TRect& r) { m_painter.drawEllipse(Outline(r)); }

void TPainterCanvas::TextOut(int32_t x, int32_t y, const std::string& utf8)
{
    // Metrics are taken for the painter's device, so the ascent matches the resolution the text is
    // drawn at.
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    const QPen saved = m_painter.pen();
    m_painter.setPen(Colour(m_fontColor));
    // Qt anchors text on its baseline; ours is placed by its top-left corner.
    m_painter.drawText(x, y + fm.ascent(), QString::fromStdString(utf8));
    m_painter.setPen(saved);
}

void TPainterCanvas::DrawPicture(const TPixelImage& picture, const TRect& r)
{
    QImage image = ToQImage(picture);
    // Pictures bypass Colour, so in grey mode each pixel is converted here.
    if (m_colours == TCanvasColours::Grey) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = QRgbFromColor(GreyColor(ColorFromQRgb(line[x])));
        }
    }
    // The image is scaled to fill r's full width and height.
    m_painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), image);
}

int32_t TPainterCanvas::TextWidth(const std::string& utf8)
{
    // Measured on the painter's device, so widths match what TextOut draws there.
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    return fm.horizontalAdvance(QString::fromStdString(utf8));
}

int32_t TPainterCanvas::TextHeight(const std::string&)
{
    // The string is ignored; the result is the font's line height on the painter's device.
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    return fm.height();
}

} // namespace kv
