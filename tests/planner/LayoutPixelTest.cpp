// The drawing on a real image through the QPainter canvas, probed pixel by pixel.
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PlannerFixture.h"
#include "core/MyMath.h"
#include "core/ui/PainterCanvas.h"

namespace LayoutPixelTest {

using namespace kv;
using namespace kv::test;

constexpr int kWidth = 800;
constexpr int kHeight = 400;

class LayoutPixelTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // Along +x from (0, 0): a long straight, then the current piece.
        L().StartAngle = 90.0f;
        Put(straight500);
        Put(straight);
    }

    // Draws track 1 on a fresh image; `highlight` off as while printing.
    TLayoutDrawingContext DrawOnImage(QImage& image, bool highlight)
    {
        image = QImage(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        TPainterCanvas canvas(painter, kWidth, kHeight, 96);
        TLayoutDrawingContext c = Context();
        SetupLayoutDrawing(c, canvas, 1);
        c.HighlightCurrentSection = highlight;
        // The window fractions 0 to 1 on both axes draw the whole layout over the whole image, and
        // At must map through the same window.
        MeasureAndDraw(c, nullptr, 0, 0, kWidth, kHeight, canvas, true, 0, 1, 0, 1, TLayoutVisibility{});
        // The canvas dies when this method returns, so the returned context must not keep pointing
        // at it.
        c.Canvas = nullptr;
        return c;
    }

    static TColor At(const QImage& image, const TLayoutDrawingContext& c, float x, float y)
    {
        // Turns a layout position into the pixel where the drawing put it, using the full 0 to 1
        // window that DrawOnImage drew with.
        const TPoint p = MapLayoutPoint(LayoutWindow(c, 0, 1, 0, 1), x, y);
        return ColorFromQRgb(image.pixel(p.x, p.y));
    }
};

TEST_F(LayoutPixelTest, BackgroundAndAPiecesFillAtItsCentre)
{
    QImage image;
    const TLayoutDrawingContext c = DrawOnImage(image, true);
    // Both corners are white although the image starts black, so the drawing paints the background
    // over the whole image.
    EXPECT_EQ(ColorFromQRgb(image.pixel(0, 0)), 0xFFFFFFu);
    EXPECT_EQ(ColorFromQRgb(image.pixel(kWidth - 1, kHeight - 1)), 0xFFFFFFu);
    EXPECT_EQ(At(image, c, 250, 0), Colours::BodyFill);
    // The slots run 25 mm either side of the middle, in their lane colours.
    EXPECT_EQ(At(image, c, 250, 25), Colours::Slot1);
    EXPECT_EQ(At(image, c, 250, -25), Colours::Slot2);
}

TEST_F(LayoutPixelTest, TheCurrentPieceIsHighlightedOnScreenButNotInPrint)
{
    QImage screen;
    const TLayoutDrawingContext c = DrawOnImage(screen, true);
    // Point 600 on the x axis lies on the current piece, which is drawn in the selection colour on
    // screen and in the ordinary fill in print.
    EXPECT_EQ(At(screen, c, 600, 0), Colours::Selected);
    QImage print;
    const TLayoutDrawingContext p = DrawOnImage(print, false);
    EXPECT_EQ(At(print, p, 600, 0), Colours::BodyFill);
}

TEST_F(LayoutPixelTest, TheStartMarkInvertsWhatLiesUnderIt)
{
    QImage image;
    const TLayoutDrawingContext c = DrawOnImage(image, true);
    // Only the low 24 bits of the inverted fill are compared, matching the plain colour values the
    // probes return.
    EXPECT_EQ(At(image, c, 20, 0), InvertColor(Colours::BodyFill) & 0xFFFFFF);
    // Beside the mark the fill is untouched.
    EXPECT_EQ(At(image, c, 20, 45), Colours::BodyFill);
}

TEST_F(LayoutPixelTest, APrinterPageCannotInvertAndTakesTheDrawing)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("layout.pdf"));
    QPainter painter(&pdf);
    TPainterCanvas canvas(painter, pdf.width(), pdf.height(), pdf.resolution());
    // A PDF page reports that it cannot invert, so the start mark must be drawn without an
    // inverting mode.
    EXPECT_FALSE(canvas.CanInvert());
    TLayoutDrawingContext c = Context();
    SetupLayoutDrawing(c, canvas, 1);
    c.HighlightCurrentSection = false;
    MeasureAndDraw(c, nullptr, 0, 0, pdf.width(), pdf.height(), canvas, true, 0, 1, 0, 1, TLayoutVisibility{});
    // The lanes are measured on the PDF page as on the screen.
    EXPECT_FLOAT_EQ(c.LaneLengths[0], 700.0f);
    // After drawing, the painter is back in plain source-over mode, so no inverting mode was set
    // or left behind.
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

} // namespace LayoutPixelTest
