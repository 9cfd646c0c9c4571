/*
 * Tests for TPixelImage, an in-memory canvas that draws pen, brush, polygon, ellipse and Not-mode
 * shapes pixel by pixel, and for the free routines that invert lines, pixels and rectangle
 * outlines, copy areas and tint bitmaps. A new image is white. Writes outside it are ignored, and
 * reads outside it return kInvalidPixel. Text is recorded with fixed metrics instead of rendered.
 * Most checks count matching pixels with CountPixels, so shape sizes can be verified without
 * listing coordinates.
 */
#include "core/PixelImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Errors.h"
#include "core/MyMath.h"

namespace PixelImageTest {

using namespace kv;

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

// Counts exact colour matches over the whole image.
int CountPixels(const TPixelImage& image, TColor color)
{
    int n = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            n += image.Pixel(x, y) == color;
    return n;
}

TEST(TPixelImage, StoresPixelsWithoutThePaletteFlag)
{
    TPixelImage image(4, 3);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.Pixel(3, 2), kWhite);
    // The 0x02 top byte is stripped on storage, so Pixel returns the plain colour.
    image.SetPixel(1, 2, 0x02123456);
    EXPECT_EQ(image.Pixel(1, 2), 0x123456u);
    image.SetPixel(4, 0, kBlack);    // outside: ignored
    image.SetPixel(-1, 0, kBlack);
    EXPECT_EQ(CountPixels(image, kBlack), 0);
    EXPECT_EQ(image.Pixel(4, 0), TPixelImage::kInvalidPixel);
    EXPECT_EQ(image.Pixel(0, -1), TPixelImage::kInvalidPixel);
}

TEST(TPixelImage, DrawsShapesPixelByPixel)
{
    TPixelImage image(20, 20);
    image.SetBrush(0x0000FF);
    // {2,3,5,7} covers x 2..4 and y 3..6, which is 3 * 4 pixels.
    image.FillRect({2, 3, 5, 7});   // right and bottom excluded
    EXPECT_EQ(CountPixels(image, 0x0000FF), 3 * 4);
    EXPECT_EQ(image.Pixel(2, 3), 0x0000FFu);
    EXPECT_EQ(image.Pixel(5, 3), kWhite);

    image.SetPen(kBlack);
    image.MoveTo(0, 19);
    image.LineTo(10, 19);   // the end point is left out
    EXPECT_EQ(image.Pixel(0, 19), kBlack);
    EXPECT_EQ(image.Pixel(9, 19), kBlack);
    EXPECT_EQ(image.Pixel(10, 19), kWhite);

    TPixelImage rect(10, 10);
    rect.SetPen(kBlack);
    rect.SetBrush(0x00FF00);
    // A 1-pixel pen outlines x and y 0..4, which is 25 - 9 = 16 pixels. The brush fills the 3 x 3
    // inside.
    rect.Rectangle({0, 0, 5, 5});
    EXPECT_EQ(CountPixels(rect, kBlack), 16);      // the outline of 5 x 5
    EXPECT_EQ(CountPixels(rect, 0x00FF00), 9);     // the inside

    // With both pen and brush clear, no shape may touch a pixel.
    TPixelImage clear(10, 10);
    clear.SetPen(kBlack, 1, TPenStyle::Clear);
    clear.SetBrush(kBlack, TBrushStyle::Clear);
    clear.Rectangle({0, 0, 5, 5});
    clear.Polygon({{0, 0}, {9, 0}, {9, 9}});
    clear.Ellipse({0, 0, 10, 10});
    EXPECT_EQ(CountPixels(clear, kBlack), 0);

    TPixelImage poly(10, 10);
    poly.SetPen(kBlack, 1, TPenStyle::Clear);
    poly.SetBrush(0xFF0000);
    // The corners 0..4 fill 4 x 4 pixels, so the polygon's right and bottom edges are excluded as
    // in FillRect.
    poly.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(CountPixels(poly, 0xFF0000), 16);
}

TEST(TPixelImage, APictureTakesPixelsOnlyOfItsSize)
{
    TPixelImage image(2, 1, TPixelBuffer{0x010203, 0x040506});
    EXPECT_EQ(image.Pixel(0, 0), 0x010203u);
    EXPECT_EQ(image.Pixel(1, 0), 0x040506u);
    // The buffer must hold exactly width * height pixels: 2 x 2 needs 4, not 3.
    EXPECT_THROW(TPixelImage(2, 2, TPixelBuffer{1, 2, 3}), ERangeError);
    EXPECT_THROW(TPixelImage(-1, 0, TPixelBuffer{}), ERangeError);
}

TEST(TPixelImage, TheNotModeInvertsEveryPixelOfAShapeOnce)
{
    TPixelImage image(10, 10);
    image.SetBrush(0x0000FF);
    image.FillRect({0, 0, 5, 10});   // left half red
    image.SetPenMode(TPenMode::Not);
    // In Not mode the pen and brush colours are irrelevant, because only inversion is applied.
    image.SetPen(0x123456, 3);
    image.SetBrush(0x654321);
    // Outline and fill overlap, and wide pen dots overlap one another: still
    // every covered pixel is inverted once.
    image.Rectangle({2, 2, 8, 8});
    // The 3-pixel pen reaches one pixel beyond the outline: 1..8 both ways.
    EXPECT_EQ(CountPixels(image, 0xFFFF00), 4 * 8);   // red turned cyan
    EXPECT_EQ(CountPixels(image, kBlack), 4 * 8);     // white turned black
    EXPECT_EQ(image.Pixel(3, 4), 0xFFFF00u);
    EXPECT_EQ(image.Pixel(6, 4), kBlack);
    EXPECT_EQ(image.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(image.Pixel(9, 9), kWhite);
    // Drawing it again restores the picture.
    image.Rectangle({2, 2, 8, 8});
    EXPECT_EQ(CountPixels(image, 0x0000FF), 50);
    EXPECT_EQ(CountPixels(image, kWhite), 50);
    // Back in Copy mode the pen colour itself is drawn again.
    image.SetPenMode(TPenMode::Copy);
    image.SetPen(kBlack);
    image.MoveTo(0, 0);
    image.LineTo(3, 0);
    EXPECT_EQ(image.Pixel(1, 0), kBlack);
    EXPECT_TRUE(image.CanInvert());
}

TEST(TPixelImage, RecordsTextAtAFixedMetric)
{
    TPixelImage image(50, 50);
    TFontSpec font;
    font.bold = true;
    image.SetFont(font);
    image.TextOut(3, 4, "Zürich");
    ASSERT_EQ(image.Texts().size(), 1u);
    EXPECT_EQ(image.Texts()[0].text, "Zürich");
    EXPECT_EQ(image.Texts()[0].x, 3);
    EXPECT_TRUE(image.Texts()[0].font.bold);
    // The width counts characters, not bytes: "Zürich" has 6 characters but 7 UTF-8 bytes.
    EXPECT_EQ(image.TextWidth("Zürich"), 6 * TPixelImage::kCharWidth);
    EXPECT_EQ(image.TextHeight("x"), TPixelImage::kTextHeight);
    // Recording text leaves every pixel white.
    EXPECT_EQ(CountPixels(image, kWhite), 50 * 50);
    EXPECT_THROW(image.SetSize(-1, 2), ERangeError);
}

TEST(PixelRoutines, InvertLines)
{
    TPixelImage image(8, 8);
    // Both line ends are inclusive. Reversed ends draw nothing.
    InvertHLine(image, 0, 2, 1);   // x2 < x1: nothing
    InvertVLine(image, 0, 5, 4);
    EXPECT_EQ(CountPixels(image, kWhite), 64);
    // Row 1, x 1..3 gives 3 pixels. Column 7, y 2..5 gives 4 pixels.
    InvertHLine(image, 1, 1, 3);
    InvertVLine(image, 7, 2, 5);
    EXPECT_EQ(CountPixels(image, kBlack), 3 + 4);
    EXPECT_EQ(image.Pixel(1, 1), kBlack);
    EXPECT_EQ(image.Pixel(3, 1), kBlack);
    EXPECT_EQ(image.Pixel(7, 5), kBlack);
    InvertPixel(image, 1, 1);
    EXPECT_EQ(image.Pixel(1, 1), kWhite);
    image.SetPixel(4, 4, 0x102030);
    InvertPixel(image, 4, 4);
    // Inversion keeps no 0x02 top byte in the stored pixel.
    EXPECT_EQ(image.Pixel(4, 4), 0xEFDFCFu);
}

TEST(PixelRoutines, RectOutlineMarksCornersAndUndoesItself)
{
    TPixelImage image(30, 30);
    image.SetPixel(10, 10, 0x123456);
    const TRect r{0, 0, 20, 20};   // corner marks of length 2
    InvertRectOutline(image, r);
    struct Probe { int32_t x, y; TColor color; };
    const Probe probes[] = {
        {1, 0, kBlack}, {2, 0, kBlack}, {3, 0, kWhite},       // top left, along
        {0, 1, kBlack}, {0, 2, kBlack}, {0, 3, kWhite},       // top left, down
        {0, 0, kWhite}, {20, 0, kWhite},                      // corners inverted twice
        {18, 0, kBlack}, {20, 2, kBlack},
        {0, 18, kBlack}, {0, 19, kBlack}, {0, 20, kBlack},    // bottom marks end at bottom - 1, the line adds the corner
        {20, 20, kBlack}, {2, 20, kBlack}, {10, 20, kWhite}, {10, 10, 0x123456},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    // The second call restores the outline and marks, and the coloured pixel inside was never
    // touched.
    InvertRectOutline(image, r);
    EXPECT_EQ(CountPixels(image, kWhite), 30 * 30 - 1);
}

TEST(PixelRoutines, CopyBitmapAreaIncludesBothEnds)
{
    TPixelImage source(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            source.SetPixel(x, y, static_cast<TColor>(x + 16 * y));
    TPixelImage target(5, 5);
    // Target x 0..2 and y 0..1 take source (x + 1, y + 1), so the extents 2 and 1 give 3 columns
    // and 2 rows.
    CopyBitmapArea(source, target, 1, 1, 2, 1);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            const TColor expected = (x <= 2 && y <= 1) ? static_cast<TColor>(x + 1 + 16 * (y + 1)) : kWhite;
            EXPECT_EQ(target.Pixel(x, y), expected) << x << "," << y;
        }
}

TEST(PixelRoutines, TintBitmapTurnsGreyIntoBrightness)
{
    TPixelImage source(3, 1);
    source.SetPixel(0, 0, 0x000000);
    source.SetPixel(1, 0, 0xFFFFFF);
    source.SetPixel(2, 0, 0x808080);
    // The third argument fills the target with green before tinting. Black and white source pixels
    // still come out black and white.
    TPixelImage target(3, 1, 0x00FF00);
    TintBitmap(source, target, 0, 1.0f);
    EXPECT_EQ(target.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(target.Pixel(1, 0), 0xFFFFFFu);
    // level 128: red 128 from HSVToRGB, average 42, shifted by Round(86 * 1.5) = 129
    EXPECT_EQ(target.Pixel(2, 0), 0x8181FFu);
}

} // namespace PixelImageTest
