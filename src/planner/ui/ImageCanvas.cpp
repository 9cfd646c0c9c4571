/*
 * Wraps a QImage as an ICanvas that keeps its painting open across drawing calls. Each drawing
 * call goes through Painting(), which opens a QPainter on the image the first time and builds a
 * TPainterCanvas over it at the image's size and vertical DPI. Finish closes both; Resize, Image
 * and the destructor call it so the image is never replaced, read or destroyed while a painter is
 * still open on it.
 */
#include "planner/ui/ImageCanvas.h"

#include <QPainter>

#include <algorithm>

#include "core/ui/PainterCanvas.h"

namespace kv {

TImageCanvas::TImageCanvas() = default;

TImageCanvas::~TImageCanvas()
{
    // Closes any painter still open on the picture.
    Finish();
}

void TImageCanvas::Resize(int width, int height)
{
    // The painter must be closed before m_image is replaced, since it is bound to the old image.
    Finish();
    // A picture of no pixels can't be painted on: one pixel stands in.
    m_image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

const QImage& TImageCanvas::Image()
{
    // Ending the painter makes everything drawn so far part of the returned image.
    Finish();
    return m_image;
}

void TImageCanvas::Finish()
{
    // The canvas is dropped before the painter ends because it holds a reference to that painter.
    m_canvas.reset();
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}

TPainterCanvas& TImageCanvas::Painting()
{
    // Opens lazily, so the first drawing after Resize or Finish starts a fresh painter on the
    // current image.
    if (!m_canvas) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_canvas = std::make_unique<TPainterCanvas>(*m_painter, Width(), Height(), m_image.logicalDpiY());
    }
    return *m_canvas;
}

TColor TImageCanvas::Pixel(int32_t x, int32_t y) const
{
    // A point outside the image reads as colour 0 rather than failing.
    return m_image.valid(x, y) ? ColorFromQRgb(m_image.pixel(x, y)) : 0;
}

// Every drawing call below opens the painter first if it is closed.
void TImageCanvas::SetPixel(int32_t x, int32_t y, TColor color) { Painting().SetPixel(x, y, color); }
void TImageCanvas::SetPen(TColor color, int32_t width, TPenStyle style) { Painting().SetPen(color, width, style); }
void TImageCanvas::SetBrush(TColor color, TBrushStyle style) { Painting().SetBrush(color, style); }
void TImageCanvas::SetFont(const TFontSpec& font) { Painting().SetFont(font); }
void TImageCanvas::SetPenMode(TPenMode mode) { Painting().SetPenMode(mode); }
void TImageCanvas::MoveTo(int32_t x, int32_t y) { Painting().MoveTo(x, y); }
void TImageCanvas::LineTo(int32_t x, int32_t y) { Painting().LineTo(x, y); }
void TImageCanvas::Polyline(const std::vector<TPoint>& points) { Painting().Polyline(points); }
void TImageCanvas::Polygon(const std::vector<TPoint>& points) { Painting().Polygon(points); }
void TImageCanvas::Rectangle(const TRect& r) { Painting().Rectangle(r); }
void TImageCanvas::FillRect(const TRect& r) { Painting().FillRect(r); }
void TImageCanvas::Ellipse(const TRect& r) { Painting().Ellipse(r); }
void TImageCanvas::TextOut(int32_t x, int32_t y, const std::string& utf8) { Painting().TextOut(x, y, utf8); }
int32_t TImageCanvas::TextWidth(const std::string& utf8) { return Painting().TextWidth(utf8); }
int32_t TImageCanvas::TextHeight(const std::string& utf8) { return Painting().TextHeight(utf8); }

} // namespace kv
