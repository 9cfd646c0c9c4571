#pragma once

#include <cstdint>
#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/HeapPages.h"

namespace kv {

// The memory of a picture's pixels. A large picture (a photograph) takes
// 2 MB pages, as the lists' bulk records do: the first touch of every 4 kB
// page of a 24-megapixel picture costs more than decoding it. Pixels added by
// growing are left unset, for whoever writes every one of them next (a
// decoder); filling sizes and values set them as usual.
template <typename T>
struct TPixelAllocator {
    using value_type = T;
    // Above this a block is a mapping of its own, unmapped when freed.
    static constexpr std::size_t kLargeBytes = std::size_t{4} << 20;

    TPixelAllocator() noexcept = default;
    template <typename U>
    TPixelAllocator(const TPixelAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes > kLargeBytes ? AllocateBulk(bytes) : ::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes > kLargeBytes)
            FreeBulk(p, bytes);
        else
            ::operator delete(p);
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const TPixelAllocator<U>&) const noexcept
    {
        return true;
    }
};

using TPixelBuffer = std::vector<TColor, TPixelAllocator<TColor>>;

// An in-memory picture that domain code and tests draw on. Pixels are real;
// shapes are drawn plainly (one-pixel steps, any pen or hatch style drawn
// solid, a clear pen or brush draws nothing); the Not pen mode inverts every
// pixel a shape covers once. Text is not rendered: it is recorded, and
// measured at a fixed kCharWidth per character and kTextHeight.
class TPixelImage final : public ICanvas {
public:
    static constexpr TColor kWhite = 0x00FFFFFF;
    // What reading outside the picture returns.
    static constexpr TColor kInvalidPixel = 0xFFFFFFFF;
    static constexpr int32_t kCharWidth = 8;
    static constexpr int32_t kTextHeight = 16;

    struct TTextItem {
        int32_t x = 0;
        int32_t y = 0;
        std::string text;
        TFontSpec font;
    };

    explicit TPixelImage(int32_t width = 0, int32_t height = 0, TColor fill = kWhite);
    // A picture that takes these pixels as its own, row after row, colours
    // without the palette flag; ERangeError unless there are width x height.
    TPixelImage(int32_t width, int32_t height, TPixelBuffer&& pixels);

    // New size, every pixel set to fill; recorded text is dropped.
    void SetSize(int32_t width, int32_t height, TColor fill = kWhite);
    const std::vector<TTextItem>& Texts() const { return m_texts; }

    int32_t Width() const override { return m_width; }
    int32_t Height() const override { return m_height; }
    // Colours are stored without the palette flag; outside the picture
    // Pixel gives kInvalidPixel and SetPixel does nothing.
    TColor Pixel(int32_t x, int32_t y) const override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;

    void SetPen(TColor color, int32_t width = 1, TPenStyle style = TPenStyle::Solid) override;
    void SetBrush(TColor color, TBrushStyle style = TBrushStyle::Solid) override;
    void SetFont(const TFontSpec& font) override;
    void SetPenMode(TPenMode mode) override { m_penMode = mode; }
    bool CanInvert() const override { return true; }

    // Lines leave out their end point, as on a screen canvas.
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(const std::vector<TPoint>& points) override;
    void Polygon(const std::vector<TPoint>& points) override;
    // Rectangles cover left..right-1 and top..bottom-1.
    void Rectangle(const TRect& r) override;
    void FillRect(const TRect& r) override;
    void Ellipse(const TRect& r) override;
    void TextOut(int32_t x, int32_t y, const std::string& utf8) override;
    int32_t TextWidth(const std::string& utf8) override;
    int32_t TextHeight(const std::string& utf8) override;

private:
    // Collects the pixels of one shape in Not mode and inverts each of them
    // once when the shape is done.
    class TShape;

    bool Inside(int32_t x, int32_t y) const;
    // A shape's pixel: painted in Copy mode, collected in Not mode.
    void Plot(int32_t x, int32_t y, TColor color);
    void PenDot(int32_t x, int32_t y);
    void PenLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void BrushSpan(int32_t y, int32_t x1, int32_t x2);   // x1..x2 inclusive
    bool PenDraws() const;
    bool BrushDraws() const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    TPixelBuffer m_pixels;
    TColor m_penColor = 0;
    int32_t m_penWidth = 1;
    TPenStyle m_penStyle = TPenStyle::Solid;
    TColor m_brushColor = kWhite;
    TBrushStyle m_brushStyle = TBrushStyle::Solid;
    TFontSpec m_font;
    TPoint m_penPos;
    TPenMode m_penMode = TPenMode::Copy;
    // Per pixel: collected by the current shape. Made at the first shape
    // drawn in Not mode, so a picture that is only read holds its pixels once.
    std::vector<uint8_t> m_inverted;
    std::vector<size_t> m_invertedList;  // the collected pixels, in order
    int m_shapeDepth = 0;
    std::vector<TTextItem> m_texts;
};

} // namespace kv
