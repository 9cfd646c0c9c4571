#include "core/ui/ReportPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "FormTexts.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/ui/FontNames.h"
#include "core/ui/PainterCanvas.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace ReportPrintingTest {

int PdfPageCount(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    static const QRegularExpression page("/Type\\s*/Page(?![s\\w])");
    int n = 0;
    auto it = page.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

TGenericReport LongReport(int rows)
{
    TGenericReport r(ReportOutput::Printer, "");
    r.AddHeaderLine("Drivers", ReportStyle::Bold);
    r.AddColumn(ReportColumnKind::Text, "Name", ReportStyle::Italic, ReportAlign::Left, ReportFormat::Plain);
    r.AddColumn(ReportColumnKind::Integer, "Best lap", ReportStyle::Italic, ReportAlign::Right,
                ReportFormat::LongTime);
    for (int i = 1; i <= rows; ++i) {
        r.AddStringCell("Driver " + std::to_string(i));
        r.AddIntegerCell(60000 + i);
    }
    return r;
}

class ReportPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A refused print names its file in the message's text.
        test::PrepareFormTexts();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.File("report.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    test::ScriptedResponder responder;
    test::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(ReportPrintingTest, PrintToPdfHasThePagesThePreviewCounts)
{
    TGenericReport report = LongReport(300);
    QImage preview(210, 297, QImage::Format_RGB32);
    const int counted = RenderReportPreview(report, printer, 0.1, preview);
    EXPECT_GT(counted, 1);
    EXPECT_EQ(report.OutputKind, ReportOutput::Printer);   // put back after the preview

    const int printed = PrintReport(report, printer, 0.1);
    EXPECT_EQ(printed, counted);
    EXPECT_EQ(PdfPageCount(printer.outputFileName()), printed);
}

TEST_F(ReportPrintingTest, PicturesPrintOnPagesOfTheirOwn)
{
    TGenericReport report = LongReport(3);
    for (int i = 0; i < 3; ++i)
        report.AddGraphic(TPixelImage(20, 10, 0x0000FF), "Picture");
    OutputReport(report, printer, 0.1);
    EXPECT_EQ(PdfPageCount(printer.outputFileName()), 4);
}

TEST_F(ReportPrintingTest, FailureNamesTheFileOrSaysNoPrinterIsSetUpInTheUsersLanguage)
{
    test::PrepareFormTexts();
    const std::string file = dir.File("no-such-folder/report.pdf");
    struct Case {
        QString outputFile;
        int language;
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {QString::fromStdString(file), 1, "CannotStartFile", "Printing to the file \"" + file + "\" could not be started."},
        {QString::fromStdString(file), 0, "CannotStartFile",
         "Der Druck in die Datei \"" + file + "\" konnte nicht gestartet werden."},
        {QString(), 1, "NoPrinter", "No printer is set up. Set up a printer, or write the report to a file."},
        {QString(), 0, "NoPrinter",
         "Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein oder geben Sie den Bericht in eine Datei aus."},
    };
    for (const Case& c : cases) {
        GMA().SetCurrentLanguage(c.language);
        printer.setOutputFileName(c.outputFile);
        ASSERT_TRUE(printer.printerName().isEmpty());   // a PDF printer: the file is the target
        TGenericReport report = LongReport(3);
        try {
            PrintReport(report, printer, 0.1);
            ADD_FAILURE() << c.key << ": printed";
        } catch (const EKorvaneError& e) {
            EXPECT_EQ(e.Group(), "ReportPrinting");
            EXPECT_EQ(e.Key(), c.key);
            EXPECT_EQ(e.what(), c.text);
        }
        EXPECT_TRUE(responder.messages.empty());   // told by the caller, not here
    }
    GMA().SetCurrentLanguage(1);
}

QByteArray FileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The PDF goes to a temporary file beside the target and takes the target's
// place only when the print ended: the old file stays whole until then, and
// no partial file is left by a print that failed or was given up.
TEST_F(ReportPrintingTest, APdfReplacesTheOldFileOnlyWhenThePrintEnded)
{
    const std::string target = dir.File("report.pdf");
    const std::string temp = target + ".tmp";
    const QByteArray old("an older report");
    const auto writeOld = [&] {
        QFile f(QString::fromStdString(target));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
    };

    // Given up halfway: a page drawn, the job never ended.
    writeOld();
    {
        TPrintJob job(printer);
        job.Begin().drawText(100, 100, QStringLiteral("half a report"));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(temp)));   // the pages go there
        EXPECT_EQ(FileBytes(target), old);
    }
    EXPECT_EQ(FileBytes(target), old);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(temp)));
    EXPECT_EQ(printer.outputFileName().toStdString(), target);

    // Printed: the new document in place, nothing beside it.
    TGenericReport report = LongReport(40);
    const int pages = PrintReport(report, printer, 0.1);
    EXPECT_EQ(PdfPageCount(QString::fromStdString(target)), pages);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(temp)));
    EXPECT_EQ(printer.outputFileName().toStdString(), target);

    // The target can't be replaced (a folder stands there): the print says
    // so, naming it, and the temporary file goes.
    const std::string folder = dir.File("folder.pdf");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/inside")));
    printer.setOutputFileName(QString::fromStdString(folder));
    try {
        PrintReport(report, printer, 0.1);
        ADD_FAILURE() << "printed over a folder";
    } catch (const EKorvaneError& e) {
        EXPECT_EQ(e.Key(), "CannotReplaceFile");
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "/inside")).isDir());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + ".tmp")));
}

TEST_F(ReportPrintingTest, OutputToFileWritesTheText)
{
    TGenericReport report = LongReport(2);
    report.OutputKind = ReportOutput::File;
    report.FileName = dir.File("out.txt");
    OutputReport(report, printer, 0.1);
    QFile f(QString::fromStdString(report.FileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Drivers\r\nName;Best lap\r\nDriver 1;01:00:001\r\nDriver 2;01:00:002\r\n"));
}

TEST_F(ReportPrintingTest, PreviewDrawsGreyBoxesOnWhite)
{
    TGenericReport report = LongReport(5);
    QImage preview(420, 594, QImage::Format_RGB32);
    RenderReportPreview(report, printer, 0.1, preview);
    bool grey = false;
    for (int y = 0; y < preview.height() && !grey; ++y)
        for (int x = 0; x < preview.width() && !grey; ++x)
            grey = preview.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
    EXPECT_TRUE(grey);
    EXPECT_EQ(preview.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PainterCanvas, TextIsPlacedByItsTopLeftCorner)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, 200, 100, 96);
    TFontSpec font;
    font.size = 20;
    canvas.SetFont(font);
    const int h = canvas.TextHeight("Ag");
    canvas.TextOut(10, 30, "HHHH");
    painter.end();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 30);
    EXPECT_LT(bottom, 30 + h);
}

TEST(PainterCanvas, ColoursAndPixelsRoundTrip)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, 10, 10, 96);
    canvas.SetBrush(0x0000FF, TBrushStyle::Solid);   // red in the low byte
    canvas.FillRect({0, 0, 10, 10});
    canvas.SetPixel(3, 4, 0x02FF0000);               // blue, palette flag ignored
    EXPECT_EQ(canvas.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(3, 4), 0xFF0000u);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(FontNames, InstalledFontsPlusAMissingReportFont)
{
    std::vector<std::string> names{"stale"};
    FillFontNames(names, "No Such Font 4711");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "No Such Font 4711");
    EXPECT_EQ(std::count(names.begin(), names.end(), "stale"), 0);
    if (names.size() > 1) {
        const std::string installed = names.front();
        FillFontNames(names, installed);
        EXPECT_EQ(std::count(names.begin(), names.end(), installed), 1);
    }
}

} // namespace ReportPrintingTest
} // namespace kv
