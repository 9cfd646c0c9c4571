// A print the user set to grayscale goes to a PDF file through a writer
// without a colour mode: the canvas draws every colour in grey itself.
#include "core/ui/PainterCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <functional>
#include <string>
#include <vector>

#include "FormTexts.h"
#include "core/GenericReport.h"
#include "core/ui/ReportPrinting.h"
#include "support/PdfFiles.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace PrintColoursTest {

// Colours are 0xBBGGRR, so red is the lowest byte.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

TEST(GreyColor, IsTheLuminanceOfTheColour)
{
    // Each grey puts the weighted sum 0.299 R + 0.587 G + 0.114 B, rounded half-even, into all
    // three channels.
    const struct {
        TColor colour;
        TColor grey;
    } cases[] = {
        {0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF}, {0x808080, 0x808080},
        {kRed, 0x4C4C4C},                   // 0.299 x 255 = 76.2
        {kGreen, 0x969696},                 // 0.587 x 255 = 149.7
        {kBlue, 0x1D1D1D},                  // 0.114 x 255 = 29.1
        {0xFA0000, 0x1C1C1C},               // 0.114 x 250 = 28.5: to the even level
        {0x02FFFFFF, 0xFFFFFF},             // a palette colour's top byte is ignored
        {0x00FF00FF, 0x696969},             // magenta: 76.2 + 29.1
    };
    for (const auto& c : cases)
        EXPECT_EQ(GreyColor(c.colour), c.grey) << std::hex << c.colour;
}

// One way a colour reaches the page.
struct Drawing {
    const char* name;
    std::function<void(TPainterCanvas&)> draw;
};

// Each entry draws colour by a different route: pen, dashed pen, wide outline, solid and hatched
// brush, shapes, font colour, single pixels and a picture. The grey test runs every one.
std::vector<Drawing> EveryWayOfColour()
{
    return {
        {"pen", [](TPainterCanvas& c) { c.SetPen(kRed, 3, TPenStyle::Solid); c.MoveTo(2, 2); c.LineTo(60, 30); }},
        {"dashed pen", [](TPainterCanvas& c) { c.SetPen(kGreen, 1, TPenStyle::Dash); c.Polyline({{2, 5}, {60, 5}, {60, 30}}); }},
        {"wide outline", [](TPainterCanvas& c) {
             c.SetPen(kBlue, 4, TPenStyle::Solid);
             c.SetBrush(kRed, TBrushStyle::Solid);
             c.Polygon({{5, 5}, {60, 8}, {30, 35}});
         }},
        {"brush", [](TPainterCanvas& c) { c.SetBrush(kGreen, TBrushStyle::Solid); c.FillRect({4, 4, 50, 30}); }},
        {"hatched brush", [](TPainterCanvas& c) { c.SetBrush(kBlue, TBrushStyle::DiagCross); c.FillRect({4, 4, 50, 30}); }},
        {"rectangle and ellipse", [](TPainterCanvas& c) {
             c.SetPen(kRed, 1, TPenStyle::Solid);
             c.SetBrush(kGreen, TBrushStyle::Solid);
             c.Rectangle({2, 2, 30, 30});
             c.Ellipse({32, 2, 62, 30});
         }},
        {"text", [](TPainterCanvas& c) {
             TFontSpec font;
             font.color = kRed;
             font.pixelHeight = 24;
             font.bold = true;
             c.SetFont(font);
             c.TextOut(2, 2, "WMW");
         }},
        {"pixels", [](TPainterCanvas& c) {
             for (int x = 0; x < 40; ++x)
                 c.SetPixel(x, 10, x % 2 ? kRed : kBlue);
         }},
        {"picture", [](TPainterCanvas& c) {
             TPixelImage picture(3, 1);
             picture.SetPixel(0, 0, kRed);
             picture.SetPixel(1, 0, kGreen);
             picture.SetPixel(2, 0, kBlue);
             c.DrawPicture(picture, {0, 0, 60, 30});
         }},
    };
}

// Renders one drawing onto a fresh white 64 x 40 image, with the canvas in the given colour mode.
QImage Drawn(const Drawing& d, TCanvasColours colours)
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, image.width(), image.height(), 96, colours);
    d.draw(canvas);
    return image;
}

// Counts the pixels that are not white, to compare how much area two renderings cover.
int Drawn(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}

TEST(TPainterCanvas, InGreyEveryColourItDrawsIsGrey)
{
    for (const Drawing& d : EveryWayOfColour()) {
        const QImage colour = Drawn(d, TCanvasColours::AsGiven);
        const QImage grey = Drawn(d, TCanvasColours::Grey);
        // The colour rendering must show colour and the grey one none, when checked with the
        // argument 0.
        EXPECT_GT(test::ColouredPixels(colour), 0) << d.name;
        EXPECT_EQ(test::ColouredPixels(grey, 0), 0) << d.name;
        // Equal counts show that grey drawing neither drops nor adds any shape.
        EXPECT_EQ(Drawn(grey), Drawn(colour)) << d.name;   // the same shapes, only grey
    }
}

// Which prints draw in grey themselves: a printer follows its own colour mode.
TEST(PrintColours, OnlyAFileSetToGrayscaleIsDrawnInGreyByTheProgram)
{
    const struct {
        bool toFile;
        QPrinter::ColorMode mode;
        TCanvasColours colours;
    } cases[] = {
        {true, QPrinter::GrayScale, TCanvasColours::Grey},
        {true, QPrinter::Color, TCanvasColours::AsGiven},
        {false, QPrinter::GrayScale, TCanvasColours::AsGiven},
        {false, QPrinter::Color, TCanvasColours::AsGiven},
    };
    for (const auto& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        // An empty output file name means a printer rather than a file.
        printer.setOutputFileName(c.toFile ? QStringLiteral("/tmp/never-written.pdf") : QString());
        printer.setColorMode(c.mode);
        // Grey is expected only for file output set to GrayScale.
        EXPECT_EQ(PrintColours(printer), c.colours) << c.toFile << " " << c.mode;
    }
}

TEST(PrintColours, AReportPrintedToAFileInGrayscaleHasNoColour)
{
    test::PrepareFormTexts();
    test::ScriptedResponder responder;
    test::TempDir dir;
    // The report holds a header, a text cell and a chart in red, green and blue, so both text and
    // picture colour reach the page.
    TGenericReport report(ReportOutput::Printer, "");
    report.AddHeaderLine("Fast laps", ReportStyle::Bold);
    report.AddColumn(ReportColumnKind::Text, "Car", ReportStyle::Italic, ReportAlign::Left, ReportFormat::Plain);
    report.AddStringCell("Red car");
    TPixelImage chart(30, 20, kRed);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            chart.SetPixel(x, y, x < 15 ? kGreen : kBlue);
    report.AddGraphic(chart, "Chart");
    for (const QPrinter::ColorMode mode : {QPrinter::Color, QPrinter::GrayScale}) {
        const bool grey = mode == QPrinter::GrayScale;
        SCOPED_TRACE(grey ? "grayscale" : "colour");
        const std::string pdf = dir.File(grey ? "grey.pdf" : "colour.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setColorMode(mode);
        // Both the returned count and the rendered pages are expected to be two.
        ASSERT_EQ(PrintReport(report, printer, 0.1), 2);
        // Each pass renders into its own directory, so the pages of the two PDFs do not mix.
        const test::TempDir pages;
        const std::vector<QImage> rendered = test::RenderPdf(pdf, 40, pages.Path());
        ASSERT_EQ(rendered.size(), 2u) << "pdftoppm (scripts/setup-deps installs it)";
        int coloured = 0;
        for (const QImage& page : rendered)
            coloured += test::ColouredPixels(page);
        if (grey)
            EXPECT_EQ(coloured, 0);
        else
            EXPECT_GT(coloured, 0);
        // The text stays extractable from the PDF in both modes.
        EXPECT_NE(test::PdfText(pdf).find("Red car"), std::string::npos);
    }
    // Printing must not have sent any text to the scripted responder.
    EXPECT_TRUE(responder.Texts().empty());
}

} // namespace PrintColoursTest
} // namespace kv
