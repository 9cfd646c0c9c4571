#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Colours are 0x00BBGGRR (red in the low byte); a palette-relative colour
// carries 0x02 in the top byte, which drawing ignores.
using TColor = uint32_t;

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
// Copy paints in the pen and brush colours; Not inverts what lies under
// every pixel a shape covers, each pixel once per shape.
enum class TPenMode { Copy, Not };
// Brush styles as stored in records.
enum class TBrushStyle : uint8_t { Solid = 0, Clear = 1, Horizontal = 2, Vertical = 3, FDiagonal = 4,
                                   BDiagonal = 5, Cross = 6, DiagCross = 7 };

struct TFontSpec {
    std::string name = "Arial";
    int size = 10;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor color = 0;
    bool strikeOut = false;
    // Above 0: the font's height in pixels, in place of its point size
    // (drawings that follow their zoom size their texts in pixels).
    int32_t pixelHeight = 0;
};

// The drawing surface that domain code draws on (floor plans, layouts,
// pictures, report pages). Forms implement it with QPainter; tests with a
// recording canvas or an in-memory image. Coordinates are device pixels,
// y downwards; text is placed by its top-left corner.
class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

    virtual TColor Pixel(int32_t x, int32_t y) const = 0;
    virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;

    virtual void SetPen(TColor color, int32_t width = 1, TPenStyle style = TPenStyle::Solid) = 0;
    virtual void SetBrush(TColor color, TBrushStyle style = TBrushStyle::Solid) = 0;
    virtual void SetFont(const TFontSpec& font) = 0;
    virtual void SetPenMode(TPenMode mode) = 0;
    // Whether Not really inverts here: a screen image can, a printer or PDF
    // page cannot (there Not paints like Copy).
    virtual bool CanInvert() const = 0;

    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;
    virtual void Polygon(const std::vector<TPoint>& points) = 0;   // outlined with the pen, filled with the brush
    virtual void Rectangle(const TRect& r) = 0;                     // outlined and filled
    virtual void FillRect(const TRect& r) = 0;                      // filled with the brush, no outline
    virtual void Ellipse(const TRect& r) = 0;
    virtual void TextOut(int32_t x, int32_t y, const std::string& utf8) = 0;
    // Drawing is kept inside `r` from now on (a printed picture on its part
    // of the page); nullptr draws everywhere again. A canvas that cannot
    // clip draws everywhere.
    virtual void ClipTo(const TRect* r) { (void)r; }
    virtual int32_t TextWidth(const std::string& utf8) = 0;
    virtual int32_t TextHeight(const std::string& utf8) = 0;
};

// Draws nothing: the base of canvases that only measure or record some of
// what is drawn on them. Size and text metrics stay for them to give.
class TBlankCanvas : public ICanvas {
public:
    TColor Pixel(int32_t, int32_t) const override { return 0; }
    void SetPixel(int32_t, int32_t, TColor) override {}
    void SetPen(TColor, int32_t, TPenStyle) override {}
    void SetBrush(TColor, TBrushStyle) override {}
    void SetFont(const TFontSpec&) override {}
    void SetPenMode(TPenMode) override {}
    bool CanInvert() const override { return true; }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void Polyline(const std::vector<TPoint>&) override {}
    void Polygon(const std::vector<TPoint>&) override {}
    void Rectangle(const TRect&) override {}
    void FillRect(const TRect&) override {}
    void Ellipse(const TRect&) override {}
    void TextOut(int32_t, int32_t, const std::string&) override {}
};

} // namespace kv
