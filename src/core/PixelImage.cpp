/*
 * Draws shapes pixel by pixel into a row-major buffer whose colours carry no palette flag. Shape
 * calls open a TShape guard. In Copy mode Plot writes at once. In Not mode it marks each covered
 * pixel in m_inverted and lists it in m_invertedList, and the outermost guard's destructor inverts
 * every listed pixel once. Guards nest through m_shapeDepth, so Rectangle's fill and outline are
 * inverted as one shape. Lines go through PenLine and PenDot, fills through BrushSpan; text is
 * only recorded.
 */
#include "core/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Errors.h"
#include "core/Win1252.h"

namespace kv {

namespace {

constexpr TColor kColorMask = 0x00FFFFFF;

} // namespace

// Scope guard for one drawing call; only the guard that brings the depth back to zero flushes the
// collected pixels.
class TPixelImage::TShape {
public:
    explicit TShape(TPixelImage& image) : m_image(image) { ++m_image.m_shapeDepth; }
    ~TShape()
    {
        // A shape drawn as part of another one is inverted with it.
        if (--m_image.m_shapeDepth > 0)
            return;
        for (size_t i : m_image.m_invertedList) {
            // Masking keeps the stored colour free of the palette flag; clearing the mark readies
            // the pixel for the next shape.
            m_image.m_pixels[i] = ~m_image.m_pixels[i] & kColorMask;
            m_image.m_inverted[i] = 0;
        }
        m_image.m_invertedList.clear();
    }
    TShape(const TShape&) = delete;
    TShape& operator=(const TShape&) = delete;

private:
    TPixelImage& m_image;
};

TPixelImage::TPixelImage(int32_t width, int32_t height, TColor fill)
{
    SetSize(width, height, fill);
}

TPixelImage::TPixelImage(int32_t width, int32_t height, TPixelBuffer&& pixels)
{
    if (width < 0 || height < 0)
        throw ERangeError("negative picture size");
    // The product is taken in size_t so large sizes do not overflow int32.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw ERangeError("pixel count");
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

void TPixelImage::SetSize(int32_t width, int32_t height, TColor fill)
{
    if (width < 0 || height < 0)
        throw ERangeError("negative picture size");
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill & kColorMask);
    // Dropping the marks makes Plot rebuild them at the new pixel count.
    m_inverted.clear();
    m_invertedList.clear();
    m_texts.clear();
}

bool TPixelImage::Inside(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

TColor TPixelImage::Pixel(int32_t x, int32_t y) const
{
    if (!Inside(x, y))
        return kInvalidPixel;
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void TPixelImage::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (Inside(x, y))
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = color & kColorMask;
}

void TPixelImage::Plot(int32_t x, int32_t y, TColor color)
{
    if (m_penMode == TPenMode::Copy) {
        SetPixel(x, y, color);
        return;
    }
    if (!Inside(x, y))
        return;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    // The marks are made lazily and rebuilt whenever their size no longer matches the pixels, as
    // after the buffer constructor. In Not mode the colour argument is not used.
    if (m_inverted.size() != m_pixels.size())
        m_inverted.assign(m_pixels.size(), 0);
    // A pixel covered twice by one shape is listed once, so it is inverted once.
    if (!m_inverted[i]) {
        m_inverted[i] = 1;
        m_invertedList.push_back(i);
    }
}

void TPixelImage::SetPen(TColor color, int32_t width, TPenStyle style)
{
    m_penColor = color;
    m_penWidth = std::max(1, width);
    m_penStyle = style;
}

void TPixelImage::SetBrush(TColor color, TBrushStyle style)
{
    m_brushColor = color;
    m_brushStyle = style;
}

void TPixelImage::SetFont(const TFontSpec& font)
{
    m_font = font;
}

bool TPixelImage::PenDraws() const
{
    return m_penStyle != TPenStyle::Clear;
}

bool TPixelImage::BrushDraws() const
{
    return m_brushStyle != TBrushStyle::Clear;
}

void TPixelImage::PenDot(int32_t x, int32_t y)
{
    // The pen is a square of side m_penWidth; an even width puts the extra pixel right and below.
    // For example, width 4 gives before 1 and covers x-1..x+2.
    const int32_t before = (m_penWidth - 1) / 2;
    for (int32_t j = 0; j < m_penWidth; ++j)
        for (int32_t i = 0; i < m_penWidth; ++i)
            Plot(x - before + i, y - before + j, m_penColor);
}

void TPixelImage::PenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!PenDraws())
        return;
    // Skip lines that lie wholly on one side of the picture.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= m_width + m_penWidth && x2 >= m_width + m_penWidth) ||
        (y1 >= m_height + m_penWidth && y2 >= m_height + m_penWidth))
        return;
    // Bresenham's line in 64 bits, so differences of extreme int32 coordinates cannot overflow.
    int64_t x = x1;
    int64_t y = y1;
    const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
    const int64_t dy = -std::llabs(static_cast<int64_t>(y2) - y1);
    const int64_t sx = x1 < x2 ? 1 : -1;
    const int64_t sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    // The loop stops on reaching (x2, y2) without plotting it. For example, (0,0) to (3,1) plots
    // (0,0), (1,0) and (2,1), and a line from a point to itself plots nothing.
    while (x != x2 || y != y2) {
        PenDot(static_cast<int32_t>(x), static_cast<int32_t>(y));
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TPixelImage::BrushSpan(int32_t y, int32_t x1, int32_t x2)
{
    if (y < 0 || y >= m_height)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, m_width - 1);
    if (x2 < x1)
        return;
    // In Copy mode the clipped span is filled directly; in Not mode each pixel goes through Plot
    // to be collected.
    if (m_penMode == TPenMode::Copy) {
        const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        std::fill(row + x1, row + x2 + 1, m_brushColor & kColorMask);
        return;
    }
    for (int32_t x = x1; x <= x2; ++x)
        Plot(x, y, m_brushColor);
}

void TPixelImage::MoveTo(int32_t x, int32_t y)
{
    m_penPos = {x, y};
}

void TPixelImage::LineTo(int32_t x, int32_t y)
{
    TShape shape(*this);
    PenLine(m_penPos.x, m_penPos.y, x, y);
    // The pen position moves even when a clear pen draws nothing.
    m_penPos = {x, y};
}

void TPixelImage::Polyline(const std::vector<TPoint>& points)
{
    TShape shape(*this);
    for (size_t i = 1; i < points.size(); ++i)
        PenLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void TPixelImage::Polygon(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    TShape shape(*this);
    if (BrushDraws()) {
        // Even-odd scan lines through the pixel rows; the right and bottom edges
        // are left to the outline.
        int32_t top = points[0].y;
        int32_t bottom = points[0].y;
        for (const TPoint& p : points) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, m_height - 1);
        std::vector<double> crossings;
        for (int32_t y = top; y <= bottom; ++y) {
            crossings.clear();
            // Each row is sampled at its integer y.
            const double sy = y;   // vertices are pixel centres
            for (size_t i = 0; i < points.size(); ++i) {
                const TPoint& a = points[i];
                const TPoint& b = points[(i + 1) % points.size()];
                // An edge counts only when exactly one end lies at or above the row. A shared
                // vertex therefore counts once and a horizontal edge never, which also keeps b.y -
                // a.y nonzero.
                if ((a.y <= sy) != (b.y <= sy))
                    crossings.push_back(a.x + (sy - a.y) * (static_cast<double>(b.x) - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            // The sorted crossings pair up as first with second, third with fourth, and so on,
            // which is the even-odd rule.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Pixels whose centre lies in [first, second).
                const double from = std::clamp(std::ceil(crossings[i]), -1.0, static_cast<double>(m_width));
                const double to = std::clamp(std::ceil(crossings[i + 1]), -1.0, static_cast<double>(m_width));
                const int32_t x1 = static_cast<int32_t>(from);
                const int32_t x2 = static_cast<int32_t>(to) - 1;
                BrushSpan(y, x1, x2);
            }
        }
    }
    // The outline closes back to the first point and joins the fill's shape, so in Not mode a
    // pixel under both is inverted once.
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % points.size()];
        PenLine(a.x, a.y, b.x, b.y);
    }
}

void TPixelImage::FillRect(const TRect& r)
{
    if (!BrushDraws())
        return;
    TShape shape(*this);
    // Rows are clipped to the picture, and each span covers left..right-1.
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, m_height); ++y)
        BrushSpan(y, r.left, r.right - 1);
}

void TPixelImage::Rectangle(const TRect& r)
{
    TShape shape(*this);
    // FillRect opens a nested guard, so the fill flushes with the outline, not on its own.
    FillRect(r);
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // The outline runs along the last covered row and column. Each line omits its end point, but
    // the next line starts there, so the corners are still drawn.
    const int32_t right = r.right - 1;
    const int32_t bottom = r.bottom - 1;
    PenLine(r.left, r.top, right, r.top);
    PenLine(right, r.top, right, bottom);
    PenLine(right, bottom, r.left, bottom);
    PenLine(r.left, bottom, r.left, r.top);
}

void TPixelImage::Ellipse(const TRect& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const double cx = (static_cast<double>(r.left) + r.right) / 2.0;
    const double cy = (static_cast<double>(r.top) + r.bottom) / 2.0;
    const double rx = (static_cast<double>(r.right) - r.left) / 2.0;
    const double ry = (static_cast<double>(r.bottom) - r.top) / 2.0;
    // A pixel is inside when its centre lies in the ellipse inscribed in r.
    auto inside = [&](int32_t x, int32_t y) {
        const double u = (x + 0.5 - cx) / rx;
        const double v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const int32_t x1 = std::max(r.left, 0);
    const int32_t x2 = std::min(r.right, m_width);
    const int32_t y1 = std::max(r.top, 0);
    const int32_t y2 = std::min(r.bottom, m_height);
    TShape shape(*this);
    for (int32_t y = y1; y < y2; ++y)
        for (int32_t x = x1; x < x2; ++x) {
            if (!inside(x, y))
                continue;
            // An inside pixel with a 4-neighbour outside takes the pen; with a clear pen it falls
            // to the brush like the others.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && PenDraws())
                Plot(x, y, m_penColor);
            else if (BrushDraws())
                Plot(x, y, m_brushColor);
        }
}

void TPixelImage::TextOut(int32_t x, int32_t y, const std::string& utf8)
{
    // No pixels change; the text and current font are stored until SetSize clears them.
    m_texts.push_back({x, y, utf8, m_font});
}

int32_t TPixelImage::TextWidth(const std::string& utf8)
{
    // The width is Win1252Length of the text times kCharWidth; the height is kTextHeight for any
    // text.
    return static_cast<int32_t>(Win1252Length(utf8)) * kCharWidth;
}

int32_t TPixelImage::TextHeight(const std::string&)
{
    return kTextHeight;
}

} // namespace kv
