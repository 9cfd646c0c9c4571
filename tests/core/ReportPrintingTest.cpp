#include "core/ui/ReportPrinting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FormTexts.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/ui/FontNames.h"
#include "core/ui/PainterCanvas.h"
#include "support/ChildProcess.h"
#include "support/PdfFiles.h"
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
        {QString::fromStdString(file), 1, "NoFolder",
         "The folder for \"" + file + "\" does not exist; the file was not written"},
        {QString::fromStdString(file), 0, "NoFolder",
         "Den Ordner für \"" + file + "\" gibt es nicht; die Datei wurde nicht geschrieben"},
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
            // A file is refused as a save refuses it.
            EXPECT_EQ(e.Group(), c.outputFile.isEmpty() ? "ReportPrinting" : "Files");
            EXPECT_EQ(e.Key(), c.key);
            EXPECT_EQ(ErrorText(e), c.text);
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
        EXPECT_EQ(e.Key(), "CannotWrite");
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "/inside")).isDir());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + ".tmp")));
}

// Runs `work` in a child process, so that the limits and mounts it sets stay
// its own; what `work` returned, and how the child ended where it failed.
std::string InChild(const std::function<std::string()>& work)
{
    auto [status, said] = test::RunInChild(work);
    if (status != 0)
        said += "\nchild ended with status " + std::to_string(status);
    return said;
}

// What the user reads about a print: its refusal, or that it printed.
std::string PrintOutcome(QPrinter& printer, int rows)
{
    try {
        TGenericReport report = LongReport(rows);
        return "printed " + std::to_string(PrintReport(report, printer, 0.1));
    } catch (const EKorvaneError& e) {
        return ErrorText(e);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The names in a folder but `keep`, sorted.
std::string OtherFiles(const std::string& folder, const std::vector<std::string>& keep)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names)
        all += n + " ";
    return all;
}

// A print that does not fit on the disk (or under the file-size limit) is
// refused in the user's language, naming the file; the user's old file
// stays as it was and no temporary file is left. A one-page print runs out
// of room only as it ends, a long one already between its pages.
TEST_F(ReportPrintingTest, APrintThatDoesNotFitIsRefusedAndTheOldFileStays)
{
    std::string oldText;
    while (oldText.size() < 20000)
        oldText += "%PDF-1.4 the club's old report\n";
    const std::vector<uint8_t> old(oldText.begin(), oldText.end());

    struct Case {
        const char* name;
        bool fullDisk;   // a small disk of its own; else a file-size limit
        int rows;
        int language;
    };
    const Case cases[] = {
        {"full-disk-1", true, 20, 0},   {"full-disk-50", true, 2500, 1},
        {"size-limit-1", false, 20, 1}, {"size-limit-50", false, 2500, 0},
    };
    std::map<int, int64_t> sizes;   // of the whole print, by its rows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole print, where there is room: the disk below has room for half of it.
        if (!sizes.contains(c.rows)) {
            printer.setOutputFileName(QString::fromStdString(dir.File(std::to_string(c.rows) + "-fits.pdf")));
            const std::string fits = PrintOutcome(printer, c.rows);
            ASSERT_EQ(fits.rfind("printed ", 0), 0u) << fits;
            EXPECT_EQ(std::stoi(fits.substr(8)) > 1, c.rows > 100) << fits;
            sizes[c.rows] = QFileInfo(printer.outputFileName()).size();
        }
        const int64_t whole = sizes[c.rows];
        ASSERT_GT(whole, 8 * 1024);

        const std::string folder = dir.File(c.name);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string target = folder + "/Bericht.pdf";
        if (!c.fullDisk)
            test::WriteFixtureFile(target, old);
        printer.setOutputFileName(QString::fromStdString(target));
        const std::string said = InChild([&]() -> std::string {
            if (c.fullDisk) {
                // Mounted in a namespace of the child's own: gone with it.
                if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0)
                    return "skip";
                test::WriteFixtureFile(target, old);
                struct statvfs fs {};
                if (::statvfs(folder.c_str(), &fs) != 0)
                    return "no statvfs";
                const int64_t room = static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
                test::WriteFixtureFile(folder + "/filler",
                                       std::vector<uint8_t>(static_cast<size_t>(std::max<int64_t>(room - whole / 2, 0))));
            } else {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{static_cast<rlim_t>(whole / 2), static_cast<rlim_t>(whole / 2)};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return "no limit";
            }
            GMA().SetCurrentLanguage(c.language);
            std::string seen = PrintOutcome(printer, c.rows);
            seen += FileBytes(target) == QByteArray(reinterpret_cast<const char*>(old.data()), static_cast<int>(old.size()))
                        ? "\nold file kept"
                        : "\nold file changed";
            return seen + "\nbeside it: " + OtherFiles(folder, {"Bericht.pdf", "filler"});
        });
        if (said == "skip") {
            std::cout << "[  SKIPPED ] " << c.name << ": no small disk of its own can be mounted here\n";
            continue;
        }
        // A file-size limit is not a full disk: the user is told which it was.
        const std::string refusal =
            c.fullDisk ? (c.language == 0 ? "Auf dem Datenträger ist kein Platz mehr für \"" + target +
                                                "\"; die Datei wurde nicht geschrieben"
                                          : "There is no room left on the disk for \"" + target +
                                                "\"; the file was not written")
                       : (c.language == 0 ? "\"" + target +
                                                "\" wäre größer, als eine Datei hier geschrieben werden darf; die "
                                                "Datei wurde nicht geschrieben"
                                          : "\"" + target +
                                                "\" would be larger than a file may be written here; the file was not "
                                                "written");
        EXPECT_EQ(said, refusal + "\nold file kept\nbeside it: ");
    }
}

// Whatever mode the umask gives the new file, the job writes it through the
// file it made: a umask that leaves the owner no write bit prints all the same.
TEST_F(ReportPrintingTest, PrintsWhenTheUmaskLeavesTheOwnerNoWriteBit)
{
    constexpr uid_t kUser = 61001;
    constexpr gid_t kGroup = 61000;
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);   // the user's way to the folder
    for (const mode_t mask : {mode_t{0222}, mode_t{0277}}) {
        SCOPED_TRACE(mask == 0222 ? "umask 0222" : "umask 0277");
        const std::string folder = dir.File("umask-" + std::to_string(mask));
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (root) {
            ASSERT_EQ(::chown(folder.c_str(), kUser, kGroup), 0);
        }
        const std::string target = folder + "/Bericht.pdf";
        printer.setOutputFileName(QString::fromStdString(target));
        const auto work = [&] { return PrintOutcome(printer, 200); };
        std::string said;
        if (root) {
            const auto [status, text] = test::RunAsUser(kUser, kGroup, mask, work);
            EXPECT_EQ(status, 0);
            said = text;
        } else {
            const mode_t before = ::umask(mask);
            said = work();
            ::umask(before);
        }
        ASSERT_EQ(said.rfind("printed ", 0), 0u) << said;
        const QByteArray pdf = FileBytes(target);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
        EXPECT_EQ("printed " + std::to_string(PdfPageCount(QString::fromStdString(target))), said);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);   // as the umask says
        EXPECT_EQ(OtherFiles(folder, {"Bericht.pdf"}), "");
    }
}

// A print over a file keeps what the user set on it, as a save does: its
// mode and its group; a write-protected file is not replaced.
TEST_F(ReportPrintingTest, APrintOverAFileKeepsItsModeAndGroupAndSparesAWriteProtectedOne)
{
    // A group other than the one new files get, where there is one.
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        group = 61000;
    } else {
        std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        for (gid_t g : groups)
            if (g != ::getegid())
                group = g;
    }
    struct Case {
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {{0600, true}, {0640, true}, {0604, true}, {0444, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
        const std::string target = dir.File("Bericht-" + std::to_string(c.mode) + ".pdf");
        test::WriteFixtureFile(target, {'o', 'l', 'd'});
        ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        printer.setOutputFileName(QString::fromStdString(target));
        const std::string said = PrintOutcome(printer, 20);
        if (c.replaced) {
            EXPECT_EQ(said, "printed 1");
            EXPECT_TRUE(FileBytes(target).endsWith("%%EOF\n"));
        } else {
            EXPECT_EQ(said, "\"" + target + "\" is write-protected and was not replaced");
            EXPECT_EQ(FileBytes(target), QByteArray("old"));
        }
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    }
}

// A page printed to a file is the printer's page: its paper, margins and
// resolution. What is laid out on the printer's page (its width, height and
// pixels per inch) lands in the same place on the paper.
TEST_F(ReportPrintingTest, APdfPageIsThePrintersPage)
{
    struct Case {
        const char* name;
        QPrinter::PrinterMode resolution;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        bool fullPage;
    };
    const Case cases[] = {
        {"a4", QPrinter::HighResolution, QPageSize::A4, QPageLayout::Portrait, false},
        {"a5-landscape", QPrinter::ScreenResolution, QPageSize::A5, QPageLayout::Landscape, false},
        {"letter-full-page", QPrinter::HighResolution, QPageSize::Letter, QPageLayout::Portrait, true},
    };
    constexpr int kDpi = 36;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".pdf");
        QPrinter page(c.resolution);
        page.setOutputFormat(QPrinter::PdfFormat);
        page.setOutputFileName(QString::fromStdString(file));
        page.setPageSize(QPageSize(c.paper));
        page.setPageOrientation(c.orientation);
        if (!c.fullPage)
            page.setPageMargins(QMarginsF(30, 20, 10, 40), QPageLayout::Millimeter);
        page.setFullPage(c.fullPage);
        {
            TPrintJob job(page);
            // The top-left quarter of the printer's page, black.
            job.Begin().fillRect(QRect(0, 0, page.width() / 2, page.height() / 2), Qt::black);
            job.End();
        }
        const std::string rendered = dir.File(std::string(c.name) + "-pages");
        ASSERT_TRUE(std::filesystem::create_directory(rendered));
        const std::vector<QImage> pages = test::RenderPdf(file, kDpi, rendered);
        ASSERT_FALSE(pages.empty()) << "pdftoppm (scripts/setup-deps installs it)";
        const QImage& image = pages.front();
        const double scale = kDpi / 72.0;
        const QRectF paper = page.pageLayout().fullRect(QPageLayout::Point);
        EXPECT_NEAR(image.width(), paper.width() * scale, 1.0);
        EXPECT_NEAR(image.height(), paper.height() * scale, 1.0);
        const QRectF painted = page.pageLayout().paintRect(QPageLayout::Point);
        const QRectF quarter(painted.x() * scale, painted.y() * scale, painted.width() * scale / 2,
                             painted.height() * scale / 2);
        const auto at = [&](double x, double y) { return qGray(image.pixel(qRound(x), qRound(y))) < 128; };
        EXPECT_TRUE(at(quarter.left() + 2, quarter.top() + 2));
        EXPECT_TRUE(at(quarter.right() - 2, quarter.bottom() - 2));
        EXPECT_FALSE(at(quarter.right() + 2, quarter.center().y()));
        EXPECT_FALSE(at(quarter.center().x(), quarter.bottom() + 2));
        if (!c.fullPage) {
            EXPECT_FALSE(at(quarter.left() - 3, quarter.center().y()));
            EXPECT_FALSE(at(quarter.center().x(), quarter.top() - 3));
        }
    }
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
