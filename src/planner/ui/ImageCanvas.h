#pragma once

#include <QImage>

#include <memory>

#include "core/Canvas.h"

class QPainter;

namespace kv {

class TPainterCanvas;

// The editor's picture as a canvas the drawing keeps between commands: a
// QImage painted through the QPainter canvas. The painter opens with the
// first drawing call and stays open until the picture is shown or resized,
// so a drawing needs no begin and end of its own.
class TImageCanvas final : public ICanvas {
public:
    TImageCanvas();
    ~TImageCanvas() override;
    TImageCanvas(const TImageCanvas&) = delete;
    TImageCanvas& operator=(const TImageCanvas&) = delete;

    // A fresh white picture of the size (at least one pixel).
    void Resize(int width, int height);
    // The picture as drawn so far (the painter is closed first).
    const QImage& Image();
    void Finish();

    int32_t Width() const override { return m_image.width(); }
    int32_t Height() const override { return m_image.height(); }
    TColor Pixel(int32_t x, int32_t y) const override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void SetPen(TColor color, int32_t width, TPenStyle style) override;
    void SetBrush(TColor color, TBrushStyle style) override;
    void SetFont(const TFontSpec& font) override;
    void SetPenMode(TPenMode mode) override;
    bool CanInvert() const override { return true; }
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Rectangle(const TRect& r) override;
    void FillRect(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void TextOut(int32_t x, int32_t y, const std::string& utf8) override;
    int32_t TextWidth(const std::string& utf8) override;
    int32_t TextHeight(const std::string& utf8) override;

private:
    TPainterCanvas& Painting();

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<TPainterCanvas> m_canvas;
};

} // namespace kv
