#pragma once

#include "core/Canvas.h"
#include "core/PixelImage.h"

class QColor;
class QImage;
class QPainter;

namespace kv {

// How a canvas puts colours on its page: as they are given, or each as its
// grey (a print the user wants in grey on a device that has no colour mode
// of its own).
enum class TCanvasColours { AsGiven, Grey };

// The domain's canvas on a QPainter: printer pages, preview pictures,
// images. Coordinates are the painter's logical pixels; point sizes resolve
// at `dpiY` pixels per inch (the printer's, also when a scaled preview is
// drawn), and text is placed by its top-left corner. In grey, every colour
// it draws (pens, brushes, texts, pixels, pictures) is its grey.
class TPainterCanvas final : public ICanvas {
public:
    TPainterCanvas(QPainter& painter, int32_t width, int32_t height, int dpiY,
                   TCanvasColours colours = TCanvasColours::AsGiven);
    ~TPainterCanvas() override;

    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    TColor Pixel(int32_t x, int32_t y) const override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void SetPen(TColor color, int32_t width, TPenStyle style) override;
    void SetBrush(TColor color, TBrushStyle style) override;
    void SetFont(const TFontSpec& font) override;
    // Not inverts on pixel images; printer and PDF pages paint as in Copy.
    void SetPenMode(TPenMode mode) override;
    bool CanInvert() const override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Rectangle(const TRect& r) override;
    void FillRect(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void TextOut(int32_t x, int32_t y, const std::string& utf8) override;
    void ClipTo(const TRect* r) override;
    int32_t TextWidth(const std::string& utf8) override;
    int32_t TextHeight(const std::string& utf8) override;

    // The picture scaled into `r`.
    void DrawPicture(const TPixelImage& picture, const TRect& r);

private:
    QColor Colour(TColor color) const;
    bool StrokesBySegments() const;
    void StrokeSegments(const std::vector<TPoint>& points, bool closed);

    QPainter& m_painter;
    int32_t m_width;
    int32_t m_height;
    int m_dpiY;
    TCanvasColours m_colours;
    TPoint m_pos;
    TColor m_fontColor = 0;
};

// The grey of a colour: its luminance by the ITU-R BT.601 weights
// (0.299 red, 0.587 green, 0.114 blue), rounded to the nearest level.
TColor GreyColor(TColor color);

// 0x00BBGGRR (the top byte ignored) to Qt's 0xAARRGGBB, opaque.
unsigned int QRgbFromColor(TColor color);
TColor ColorFromQRgb(unsigned int rgb);

// Pictures between the domain's pixel images and Qt.
QImage ToQImage(const TPixelImage& image);
TPixelImage ToPixelImage(const QImage& image);

} // namespace kv
