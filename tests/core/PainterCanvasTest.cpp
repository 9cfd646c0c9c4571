/*
 * Tests for TPainterCanvas on real QPainter devices. On a raster image the Not pen mode inverts
 * what is already there. A PDF device reports that it cannot invert and keeps QPainter's normal
 * SourceOver composition. A font's size is turned into a pixel size from the canvas dpi unless a
 * pixel height is given.
 */
#include "core/ui/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace PainterCanvasTest {

using namespace kv;

TEST(TPainterCanvas, TheNotModeInvertsOnAnImage)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter, 20, 10, 96);
        ASSERT_TRUE(canvas.CanInvert());
        canvas.SetBrush(0x0000FF, TBrushStyle::Solid);
        canvas.FillRect({0, 0, 10, 10});
        // With a clear pen, only the brush area is affected. In Not mode the green brush colour
        // never shows: red at x 7 becomes cyan, and white at x 12 becomes black.
        canvas.SetPen(0, 1, TPenStyle::Clear);
        canvas.SetBrush(0x00FF00, TBrushStyle::Solid);
        canvas.SetPenMode(TPenMode::Not);
        canvas.FillRect({5, 0, 15, 10});
        canvas.SetPenMode(TPenMode::Copy);
        canvas.FillRect({18, 0, 20, 10});
    }
    EXPECT_EQ(ColorFromQRgb(image.pixel(2, 5)), 0x0000FFu);
    EXPECT_EQ(ColorFromQRgb(image.pixel(7, 5)), 0xFFFF00u);   // red inverted
    EXPECT_EQ(ColorFromQRgb(image.pixel(12, 5)), 0x000000u);  // white inverted
    EXPECT_EQ(ColorFromQRgb(image.pixel(16, 5)), 0xFFFFFFu);
    EXPECT_EQ(ColorFromQRgb(image.pixel(19, 5)), 0x00FF00u);  // copy mode again
}

TEST(TPainterCanvas, APdfPageCannotInvertAndStaysInCopyMode)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    QPainter painter(&pdf);
    TPainterCanvas canvas(painter, pdf.width(), pdf.height(), pdf.resolution());
    EXPECT_FALSE(canvas.CanInvert());
    canvas.SetPenMode(TPenMode::Not);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST(TPainterCanvas, AFontCanBeSizedInPixels)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, 10, 10, 96);
    TFontSpec font;
    font.size = 10;
    canvas.SetFont(font);
    // 10 pt at 96 dpi is 10 * 96 / 72 = 13.33 px, truncated to 13.
    EXPECT_EQ(painter.font().pixelSize(), 13);   // 10 pt at 96 dpi
    // A nonzero pixelHeight takes precedence over size.
    font.pixelHeight = 41;
    canvas.SetFont(font);
    EXPECT_EQ(painter.font().pixelSize(), 41);
}

} // namespace PainterCanvasTest
