// The print set-up dialog driven by real input, and the editor's print
// command printing a real layout to a PDF file: one document whose pages
// are the raster's pages or the parts.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "LayoutEditorFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileRead.h"
#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "planner/LayoutPrinting.h"
#include "planner/ui/LayoutPrinter.h"
#include "planner/ui/PrintSetupDlg.h"
#include "support/Fifo.h"
#include "support/FormLayout.h"
#include "support/PdfFiles.h"
#include "support/PrintDialogInput.h"
#include "support/ModalDriver.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv::test {
namespace PrintSetupTest {

// Moves a slider to `value` with the keys, after a click that gives it the focus.
void Slide(QSlider* bar, int value)
{
    ClickAt(bar, QPoint(2, bar->height() / 2));
    PressKey(bar->window(), Qt::Key_Home);
    for (int v = bar->minimum(); v < value; ++v)
        PressKey(bar->window(), Qt::Key_Right);
    ASSERT_EQ(bar->value(), value) << bar->objectName().toStdString();
}

std::string ReplaceQuestion(const std::string& file)
{
    return FillArguments(GMA().GetMessage("TimingSoundDlg", "FileExists"), {file});
}

std::string OneBlank(const std::string& text)
{
    return QString::fromStdString(text).simplified().toStdString();
}

// The layout's pages drawn on pictures, as a printer would get them.
class PicturePrinter final : public ILayoutPrinter {
public:
    int32_t PageWidth() const override { return landscape ? 594 : 420; }
    int32_t PageHeight() const override { return landscape ? 420 : 594; }
    bool Landscape() const override { return landscape; }
    int32_t PixelsPerInch() const override { return 50; }
    ICanvas& BeginJob() override
    {
        pages.emplace_back(PageWidth(), PageHeight(), QImage::Format_RGB32);
        pages.back().fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&pages.back());
        m_canvas = std::make_unique<TPainterCanvas>(*m_painter, PageWidth(), PageHeight(), PixelsPerInch());
        return *m_canvas;
    }
    void EndJob() override
    {
        m_canvas.reset();
        m_painter.reset();
    }
    std::deque<QImage> pages;
    bool landscape = false;

private:
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<TPainterCanvas> m_canvas;
};

// The grid's lines on a rendered page, in its own colour (magenta): each
// vertical line's first and last row, each horizontal line's first and last
// column, and the box of every grid pixel.
struct GridLines {
    std::map<int, std::pair<int, int>> vertical;
    std::map<int, std::pair<int, int>> horizontal;
    QRect all;
};

GridLines FindGridLines(const QImage& page)
{
    auto grid = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) > 200; };
    const int w = page.width();
    const int h = page.height();
    std::vector<int> columnCount(static_cast<size_t>(w)), rowCount(static_cast<size_t>(h));
    std::vector<std::pair<int, int>> columnSpan(static_cast<size_t>(w), {h, -1});
    std::vector<std::pair<int, int>> rowSpan(static_cast<size_t>(h), {w, -1});
    GridLines lines;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!grid(page.pixel(x, y)))
                continue;
            lines.all |= QRect(x, y, 1, 1);
            ++columnCount[static_cast<size_t>(x)];
            ++rowCount[static_cast<size_t>(y)];
            auto& c = columnSpan[static_cast<size_t>(x)];
            c = {std::min(c.first, y), std::max(c.second, y)};
            auto& r = rowSpan[static_cast<size_t>(y)];
            r = {std::min(r.first, x), std::max(r.second, x)};
        }
    // A line is a column or row that the grid's colour fills for a good part
    // of the page; the crossing lines add only single pixels.
    for (int x = 0; x < w; ++x)
        if (columnCount[static_cast<size_t>(x)] > h / 6)
            lines.vertical[x] = columnSpan[static_cast<size_t>(x)];
    for (int y = 0; y < h; ++y)
        if (rowCount[static_cast<size_t>(y)] > w / 8)
            lines.horizontal[y] = rowSpan[static_cast<size_t>(y)];
    return lines;
}

int DarkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return n;
}

class PrintSetupTest : public LayoutEditorTest {
protected:
    void SetUp() override
    {
        LayoutEditorTest::SetUp();
        m_settings = KVGlobals();
        BuildOval();
        OpenOval();
        KVGlobals().PrintBorder = 0.05f;
    }
    void TearDown() override
    {
        m_modal.reset();
        KVGlobals() = m_settings;
        LayoutEditorTest::TearDown();
    }
    TPrintSetupDialog& Dlg() { return editor->PrintSetup(); }
    // The next print set-up is answered by `answer` (real input on the shown dialog).
    void Answer(std::function<void(TPrintSetupDialog&)> answer)
    {
        m_modal.emplace([answer](QDialog& d) {
            auto& dlg = dynamic_cast<TPrintSetupDialog&>(d);
            EXPECT_TRUE(ShowActive(&dlg));
            answer(dlg);
            const int result = dlg.result();
            dlg.hide();
            return result;
        });
    }
    void ToPdf(const std::string& path)
    {
        Dlg().Printer().setOutputFormat(QPrinter::PdfFormat);
        Dlg().Printer().setOutputFileName(QString::fromStdString(path));
    }

    // The layout printed on one page into `pdf` through the print button,
    // with nothing said.
    void PrintOnePageTo(const std::string& pdf)
    {
        ToPdf(pdf);
        Answer([](TPrintSetupDialog& dlg) {
            ClickAt(dlg.OnePageRadio);
            ClickAt(dlg.OKBtn);
        });
        ClickAt(editor->Button(QStringLiteral("PrintBtn")));
        EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
    }

    TempDir dir;
    ScriptedResponder ui;

private:
    TKVGlobals m_settings;
    std::optional<ModalDriver> m_modal;
};

// With the kept PDF file too, on a path longer than the dialog is wide:
// shortened in the middle, the file's name in sight.
TEST_F(PrintSetupTest, ShowsItsCaptionsInFullInGermanAndEnglish)
{
    const std::string pdf = dir.File("Vereinsabende/Saison 2024/Langstrecke mit Nachtfahrt/Bahnplan.pdf");
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        TPrintSetupDialog dlg;
        dlg.Printer().setOutputFormat(QPrinter::PdfFormat);
        dlg.Printer().setOutputFileName(QString::fromStdString(pdf));
        CheckFormLayout(dlg, "PrintSetupDialog", language);
        ASSERT_FALSE(dlg.PrintFileLabel->isHidden());
        EXPECT_TRUE(dlg.PrintFileLabel->text().startsWith(
            QString::fromStdString(GMA().GetMessage("GenericReportDlg", "PrintsToFile"))));
        EXPECT_TRUE(dlg.PrintFileLabel->text().endsWith(QStringLiteral("/Bahnplan.pdf")))
            << dlg.PrintFileLabel->text().toStdString();
        EXPECT_EQ(dlg.PrintFileLabel->toolTip().toStdString(), pdf);
    }
}

TEST_F(PrintSetupTest, ModeEnablesItsOwnControlsAndTheRowsAreSuggested)
{
    TPrintSetupDialog& dlg = Dlg();
    dlg.SetDrawing(&editor->Session().Context());
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_TRUE(dlg.OnePageGroup->isEnabled());
    EXPECT_FALSE(dlg.HorCountBar->isEnabled());
    EXPECT_FALSE(dlg.PartCountBar->isEnabled());
    ClickAt(dlg.RasterRadio);
    EXPECT_FALSE(dlg.OnePageGroup->isEnabled());
    EXPECT_TRUE(dlg.VerCountBar->isEnabled());
    Tick(dlg.CalcRowsCheck);
    EXPECT_FALSE(dlg.VerCountBar->isEnabled()) << "suggested rows are not set by hand";
    Slide(dlg.HorCountBar, 3);
    const TLayoutDrawingContext& c = editor->Session().Context();
    const auto want = SuggestColumnsAndRows(c, dlg.Printer().width(), dlg.Printer().height(), 0.05f, 3);
    EXPECT_EQ(dlg.Columns(), want.first);
    EXPECT_EQ(dlg.Rows(), want.second);
    EXPECT_EQ(dlg.VerCountLabel->text(), QString::number(want.second));
    ClickAt(dlg.PartRadio);
    EXPECT_TRUE(dlg.PartCountBar->isEnabled());
    EXPECT_FALSE(dlg.HorCountBar->isEnabled());
    Slide(dlg.PartCountBar, 5);
    EXPECT_EQ(dlg.PartCountLabel->text(), QStringLiteral("5"));
    dlg.SetDrawing(nullptr);
}

TEST_F(PrintSetupTest, ContentIsStoredOnCloseAndTheBorderAsTheBarMoves)
{
    KVGlobals().PrintOnePageMode = 0;
    Answer([](TPrintSetupDialog& dlg) {
        Tick(dlg.OnePageGroup->Button(PartListOnly));
        Slide(dlg.BorderBar, 3);
        ClickAt(dlg.CancelBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(KVGlobals().PrintOnePageMode, PartListOnly);
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.03f);
    EXPECT_TRUE(ui.Texts().empty()) << "Cancel prints nothing";
}

TEST_F(PrintSetupTest, CancelKeepsTheEditorsDisplayConfiguration)
{
    SetConfiguration(2, 0);
    KVGlobals().CurrentDisplayConfig = 1;
    Answer([](TPrintSetupDialog& dlg) {
        ASSERT_TRUE(ChooseInCombo(dlg.StyleSelectCombo, 1));
        EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 2);
        ClickAt(dlg.CancelBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(KVGlobals().CurrentDisplayConfig, 1);
}

TEST_F(PrintSetupTest, RasterToPdfIsOneDocumentOfAllPages)
{
    const std::string pdf = dir.File("raster.pdf");
    ToPdf(pdf);
    const int32_t current = editor->Session().CurrentSection();
    Answer([](TPrintSetupDialog& dlg) {
        ClickAt(dlg.RasterRadio);
        Slide(dlg.HorCountBar, 3);
        Slide(dlg.VerCountBar, 2);
        ClickAt(dlg.OKBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(PdfPages(pdf), 6);
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/raster.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(editor->Session().CurrentSection(), current);
    EXPECT_TRUE(editor->Session().Context().HighlightCurrentSection);

    // Printed again into the file the set-up kept: replaced on Yes.
    ui.Answer(ModalResult::Yes);
    Answer([](TPrintSetupDialog& dlg) {
        ClickAt(dlg.PartRadio);
        Slide(dlg.PartCountBar, 4);
        ClickAt(dlg.OKBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ReplaceQuestion(pdf)});
    EXPECT_EQ(PdfPages(pdf), 4);
    for (int i = 1; i <= O().Track1().GetCount(); ++i)
        EXPECT_EQ(P(i).Visible, 1);

    ui.Answer(ModalResult::Yes);
    Answer([](TPrintSetupDialog& dlg) {
        ClickAt(dlg.OnePageRadio);
        Tick(dlg.OnePageGroup->Button(GraphicsAndPartList));
        ClickAt(dlg.OKBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(ui.Texts().size(), 2u);
    EXPECT_EQ(PdfPages(pdf), 1);
    if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/onepage.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

// The one-page print on paper, read back from the PDF: every piece line
// (more and longer ones than the old print held) and all eight lanes, in
// both languages, portrait and landscape, with the default border.
TEST_F(PrintSetupTest, OnePagePdfHoldsEveryPieceLineAndLaneLength)
{
    KVGlobals().PrintBorder = TKVGlobals{}.PrintBorder;
    for (int language : {0, 1})
        for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            const std::string name = std::to_string(language) + (orientation == QPageLayout::Portrait ? "P" : "L");
            const std::string pdf = dir.File("onepage-" + name + ".pdf");
            GMA().SetCurrentLanguage(language);
            ToPdf(pdf);
            Dlg().Printer().setPageOrientation(orientation);
            std::vector<std::string> lines;
            Answer([](TPrintSetupDialog& dlg) {
                ClickAt(dlg.OnePageRadio);
                Tick(dlg.OnePageGroup->Button(GraphicsAndPartList));
                EXPECT_EQ(dlg.BorderPercentLabel->text(), QString::number(dlg.BorderBar->value()));
                ClickAt(dlg.OKBtn);
            });
            // Many kinds used, with long names: the counts of the kept measure.
            TLayoutDrawingContext& c = editor->Session().Context();
            std::vector<TTrackSection*> sections;
            std::vector<TCurbSection*> curbs;
            systems.CollectAllSectionsAndCurbs(sections, curbs);
            int n = 0;
            c.Measure.Pieces = TPieceTally{};
            auto use = [&n, &c](TPieceKind& k) {
                k.Name = "Kind " + std::to_string(++n) + " of the club's long-named track";
                k.OwnedCount = 40;
                c.Measure.Pieces.Take(k, static_cast<float>(n));
            };
            for (TTrackSection* k : sections)
                use(*k);
            for (TCurbSection* k : curbs)
                use(*k);
            auto& lengths = c.Measure.Extent.LaneLengths;
            for (size_t lane = 0; lane < lengths.size(); ++lane)
                lengths[lane] = 1000.0f * static_cast<float>(lane + 1) + 234.0f;
            lines = PrintedPartList(c);
            ASSERT_GE(lines.size(), 15u);
            ClickAt(editor->Button(QStringLiteral("PrintBtn")));
            EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
            ASSERT_EQ(PdfPages(pdf), 1) << name;
            const std::string text = PdfText(pdf);
            for (size_t i = 0; i < lines.size(); ++i) {
                if (i == 3) {
                    for (int lane = 1; lane <= 8; ++lane) {
                        const std::string slot = "Slot " + std::to_string(lane) + ":" +
                                                 GMA().LengthToText(1000 * lane + 234);
                        EXPECT_NE(text.find(slot), std::string::npos) << name << " " << slot << "\n" << text;
                    }
                } else if (!lines[i].empty()) {
                    EXPECT_NE(text.find(OneBlank(lines[i])), std::string::npos) << name << " " << lines[i] << "\n"
                                                                                 << text;
                }
            }
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                std::filesystem::copy_file(pdf, std::string(folder) + "/onepage-" + name + ".pdf",
                                           std::filesystem::copy_options::overwrite_existing);
        }
    GMA().SetCurrentLanguage(1);
}

// The set-up keeps its printer from print to print, and with it a PDF
// file, which it shows: a later print asks before it replaces the file
// there, naming it. On No the set-up stays open and the file keeps every
// byte; Yes replaces it. A file picked in the printer dialog just now, which
// asked itself, is not asked about again.
TEST_F(PrintSetupTest, APrintToTheKeptFileAsksBeforeReplacingIt)
{
    const std::string pdf = dir.File("Bahn.pdf");
    PrintOnePageTo(pdf);
    const std::vector<uint8_t> first = ReadFileBytes(pdf);
    ASSERT_EQ(PdfPages(pdf), 1);
    const int32_t current = editor->Session().CurrentSection();

    ui.Answer(ModalResult::No);
    bool stayed = false;
    QString shown;
    Answer([&stayed, &shown](TPrintSetupDialog& dlg) {
        if (dlg.PrintFileLabel->isVisible())
            shown = dlg.PrintFileLabel->toolTip();
        ClickAt(dlg.PartRadio);
        Slide(dlg.PartCountBar, 3);
        ClickAt(dlg.OKBtn);
        stayed = dlg.isVisible();
        ClickAt(dlg.CancelBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown.toStdString(), pdf);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, ReplaceQuestion(pdf));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadFileBytes(pdf), first);
    EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));
    EXPECT_EQ(editor->Session().CurrentSection(), current);

    ui.Answer(ModalResult::Yes);
    Answer([](TPrintSetupDialog& dlg) {
        ClickAt(dlg.PartRadio);
        Slide(dlg.PartCountBar, 3);
        ClickAt(dlg.OKBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(PdfPages(pdf), 3);

    ui.Clear();
    int qtQuestions = -1;
    Answer([&qtQuestions, &pdf](TPrintSetupDialog& dlg) {
        qtQuestions = ChoosePdfInPrintDialog(dlg.PrinterBtn, {pdf});
        ClickAt(dlg.OnePageRadio);
        ClickAt(dlg.OKBtn);
    });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(qtQuestions, 1);   // Qt's own, answered Yes
    EXPECT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(PdfPages(pdf), 1);
}

// "Grayscale" chosen in the printer dialog holds for a print to a PDF file,
// whose writer has no colour mode: no pixel of the page has colour. The
// same print in colour has colour, in the grid and in the pieces.
TEST_F(PrintSetupTest, GrayscaleChosenInThePrinterDialogPrintsThePdfInGrey)
{
    KVGlobals().UseRaster = true;
    KVGlobals().RasterColor = 0x00FF00FF;
    constexpr int kDpi = 50;
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grayscale" : "colour");
        const TempDir pages;
        const std::string pdf = dir.File(grey ? "grey.pdf" : "colour.pdf");
        int qtQuestions = -1;
        QString shown;
        Answer([&](TPrintSetupDialog& dlg) {
            qtQuestions = ChoosePdfInPrintDialog(dlg.PrinterBtn, {pdf, grey});
            // The file just chosen is the one the set-up shows.
            if (dlg.PrintFileLabel->isVisible())
                shown = dlg.PrintFileLabel->toolTip();
            ClickAt(dlg.OnePageRadio);
            Tick(dlg.OnePageGroup->Button(GraphicsAndPartList));
            ClickAt(dlg.OKBtn);
        });
        ClickAt(editor->Button(QStringLiteral("PrintBtn")));
        ASSERT_EQ(qtQuestions, 0);
        EXPECT_EQ(shown.toStdString(), pdf);
        ASSERT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(Dlg().Printer().colorMode(), grey ? QPrinter::GrayScale : QPrinter::Color);
        const std::vector<QImage> rendered = RenderPdf(pdf, kDpi, pages.Path());
        ASSERT_EQ(rendered.size(), 1u) << "pdftoppm (scripts/setup-deps installs it)";
        EXPECT_GT(DarkPixels(rendered[0]), 0);
        if (grey)
            EXPECT_EQ(ColouredPixels(rendered[0]), 0);
        else
            EXPECT_GT(ColouredPixels(rendered[0]), 0);
    }
}

TEST_F(PrintSetupTest, NoPrinterIsReportedAndTheEditorIsAsBefore)
{
    Dlg().Printer().setOutputFileName(QString());
    Dlg().Printer().setPrinterName(QString());
    Answer([](TPrintSetupDialog& dlg) { ClickAt(dlg.OKBtn); });
    ClickAt(editor->Button(QStringLiteral("PrintBtn")));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(editor->Session().Context().HighlightCurrentSection);
}

TEST_F(PrintSetupTest, EveryRasterPageShowsItsPartOfTheLayout)
{
    PicturePrinter printer;
    PrintLayoutRaster(editor->Session().Context(), printer, 2, 2, 0.05f, TLayoutVisibility{});
    ASSERT_EQ(printer.pages.size(), 4u);
    for (size_t i = 0; i < printer.pages.size(); ++i) {
        EXPECT_GT(DarkPixels(printer.pages[i]), 100) << i;
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
            printer.pages[i].save(QString::fromLatin1(folder) + QStringLiteral("/raster-%1.png").arg(i + 1));
    }
}

// A raster print of a wide layout (about 2.2 x 1.5 m, 36 pieces) to PDF,
// looked at as a user would: over the raster's pages the layout is whole,
// nothing of it at the raster's outer edges, centred over the pages, as
// large as the raster allows, and every page it crosses shows its part.
TEST_F(PrintSetupTest, ARasterShowsTheWholeLayoutCentredOverItsPages)
{
    // An oval of two 180 degree bends of sixteen wide curves and 700 mm of
    // straights on each side, as wide for its height as 2.47 x 1.69 m.
    TTrack* track = tracks.AddTrack("Wide", 2);
    const TTrackSection* bend = r5;
    for (const TTrackSection* kind : {terminal, straight}) {
        for (const TTrackSection* piece : std::initializer_list<const TTrackSection*>{kind, straight500})
            track->Layout.AddSectionToTrack(1, piece->SystemId, 3, false, false, false, false, false, piece->Id);
        for (int i = 0; i < 16; ++i)
            track->Layout.AddSectionToTrack(1, bend->SystemId, 3, false, false, false, false, false, bend->Id);
    }
    ASSERT_TRUE(editor->OpenTrackInEditor(tracks.Count()));
    QApplication::processEvents();
    const double aspect = static_cast<double>(track->Layout.SpaceWidth) / track->Layout.SpaceHeight;
    EXPECT_NEAR(aspect, 2.47 / 1.69, 0.05) << track->Layout.SpaceWidth << " x " << track->Layout.SpaceHeight;

    KVGlobals().UseRaster = false;
    KVGlobals().PrintBorder = 0.10f;
    constexpr int kDpi = 60;
    struct Case {
        int columns;
        int rows;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {3, 1, QPageLayout::Landscape},
        {3, 1, QPageLayout::Portrait},
        {2, 2, QPageLayout::Landscape},
        {2, 2, QPageLayout::Portrait},
    };
    for (const Case& k : cases) {
        const std::string name = std::to_string(k.columns) + "x" + std::to_string(k.rows) +
                                 (k.orientation == QPageLayout::Landscape ? "-landscape" : "-portrait");
        SCOPED_TRACE(name);
        const TempDir pages;
        const std::string pdf = dir.File("raster-" + name + ".pdf");
        ToPdf(pdf);
        Dlg().Printer().setResolution(kDpi);
        Dlg().Printer().setPageOrientation(k.orientation);
        Answer([&k](TPrintSetupDialog& dlg) {
            ClickAt(dlg.RasterRadio);
            if (dlg.CalcRowsCheck->isChecked())
                Tick(dlg.CalcRowsCheck);
            Slide(dlg.HorCountBar, k.columns);
            Slide(dlg.VerCountBar, k.rows);
            ClickAt(dlg.OKBtn);
        });
        ClickAt(editor->Button(QStringLiteral("PrintBtn")));
        ASSERT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
        const std::vector<QImage> rendered = RenderPdf(pdf, kDpi, pages.Path());
        ASSERT_EQ(rendered.size(), static_cast<size_t>(k.columns * k.rows)) << "pdftoppm (scripts/setup-deps installs it)";
        const int w = rendered[0].width();
        const int h = rendered[0].height();
        const int mx = qRound(w * 0.1);
        const int my = qRound(h * 0.1);
        const QRect picture(QPoint(mx, my), QPoint(w - mx - 1, h - my - 1));
        // The page label (column letter and row) lies 1.25 inch below the top margin.
        const QRect label(mx - 4, my + kDpi, kDpi, kDpi / 2);
        // The ink of the layout over the whole raster, in raster pixels
        // (each page's picture beside the next, the top row first), and
        // whether each page has any.
        QRect ink;
        std::vector<QRect> pageInk(rendered.size());
        for (size_t n = 0; n < rendered.size(); ++n) {
            const QImage& page = rendered[n];
            const int column = static_cast<int>(n) / k.rows;       // from the left
            const int rowFromTop = k.rows - 1 - static_cast<int>(n) % k.rows;
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                page.save(QString::fromLatin1(folder) + QStringLiteral("/raster-%1-%2.png")
                                                            .arg(QString::fromStdString(name))
                                                            .arg(n + 1));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (qGray(page.pixel(x, y)) >= 250 || label.contains(x, y))
                        continue;
                    // One pixel of play for where the picture's edge falls on the pixels.
                    ASSERT_TRUE(picture.adjusted(-1, -1, 1, 1).contains(x, y))
                        << "ink in the margin of page " << n + 1 << " at " << x << ", " << y;
                    pageInk[n] |= QRect(x, y, 1, 1);
                    ink |= QRect(x - mx + column * picture.width(), y - my + rowFromTop * picture.height(), 1, 1);
                }
        }
        ASSERT_FALSE(ink.isEmpty());
        const QRect raster(0, 0, k.columns * picture.width(), k.rows * picture.height());
        const int left = ink.left();
        const int right = raster.right() - ink.right();
        const int top = ink.top();
        const int bottom = raster.bottom() - ink.bottom();
        // Whole: clear of the raster's outer edges; centred: as far from
        // one as from the other (a few pixels of play for the lines' widths).
        EXPECT_GT(std::min({left, right, top, bottom}), 2)
            << left << " " << right << " " << top << " " << bottom;
        EXPECT_LE(std::abs(left - right), 4) << left << " " << right;
        EXPECT_LE(std::abs(top - bottom), 4) << top << " " << bottom;
        // As large as the raster allows with the drawing's margin around it.
        EXPECT_GT(std::max(static_cast<double>(ink.width()) / raster.width(),
                           static_cast<double>(ink.height()) / raster.height()),
                  0.6);
        // Every page the layout crosses shows its part.
        for (size_t n = 0; n < rendered.size(); ++n) {
            const int column = static_cast<int>(n) / k.rows;
            const int rowFromTop = k.rows - 1 - static_cast<int>(n) % k.rows;
            const QRect share(column * picture.width(), rowFromTop * picture.height(), picture.width(),
                              picture.height());
            const QRect crossed = share.intersected(ink);
            if (crossed.width() > 2 && crossed.height() > 2) {
                EXPECT_FALSE(pageInk[n].isEmpty()) << "page " << n + 1;
            }
        }
    }
}

// A free annotation beside the layout is printed whole on every page of the
// parts, its background box clear of the picture's edges: the page has the
// room when the part is drawn a little smaller.
TEST_F(PrintSetupTest, PartsPrintAFreeAnnotationWhole)
{
    constexpr TColor kGreen = 0x0000FF00;
    KVGlobals().FreeAnnotation = true;
    editor->Session().Redraw();
    const TLayoutDrawingContext& c = editor->Session().Context();
    const auto y = static_cast<int32_t>((c.MinY + c.MaxY) / 2);
    oval->Annotations.Add("Arial", "Boxengasse Süd über", 15, false, false, false, kGreen, 0,
                          static_cast<int32_t>(c.MaxX) + 100, y);
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        PicturePrinter printer;
        printer.landscape = landscape;
        ASSERT_TRUE(PrintLayoutSections(editor->Session().Context(), printer, 3, 0.05f, TLayoutVisibility{}));
        ASSERT_EQ(printer.pages.size(), 3u);
        const TPoint m = PrintMargins(printer, 0.05f);
        const QRect picture(QPoint(m.x, m.y), QPoint(printer.PageWidth() - m.x - 1, printer.PageHeight() - m.y - 1));
        for (size_t n = 0; n < printer.pages.size(); ++n) {
            const QImage& page = printer.pages[n];
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                page.save(QString::fromLatin1(folder) +
                          QStringLiteral("/parts-%1-%2.png").arg(landscape ? "landscape" : "portrait").arg(n + 1));
            QRect box;
            for (int py = 0; py < page.height(); ++py)
                for (int px = 0; px < page.width(); ++px) {
                    const QRgb p = page.pixel(px, py);
                    if (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60)
                        box |= QRect(px, py, 1, 1);
                }
            ASSERT_FALSE(box.isEmpty()) << "page " << n + 1;
            EXPECT_TRUE(picture.adjusted(1, 1, -1, -1).contains(box))
                << "page " << n + 1 << ": box from (" << box.left() << ", " << box.top() << ") to (" << box.right()
                << ", " << box.bottom() << ")";
            // Wider than high, as the whole text is.
            EXPECT_GT(box.width(), 5 * box.height()) << "page " << n + 1;
        }
    }
}

// Printed to PDF and looked at as a user would: on every page of every mode
// the grid's vertical and horizontal lines begin and end at the same places,
// and they and the layout stay inside the margins.
TEST_F(PrintSetupTest, PrintedGridLinesMeetInsideTheMargins)
{
    enum Mode { OnePage, Raster, Parts };
    struct Case {
        const char* name;
        Mode mode;
        int value;  // the content, the columns or the parts
        QPageLayout::Orientation orientation;
        int dpi;
        int32_t stepX;
        int32_t stepY;
    };
    const Case cases[] = {
        {"one page", OnePage, GraphicsOnly, QPageLayout::Landscape, 150, 1000, 500},
        {"one page, fine grid", OnePage, GraphicsOnly, QPageLayout::Landscape, 80, 100, 50},
        {"one page with list", OnePage, GraphicsAndPartList, QPageLayout::Landscape, 80, 100, 50},
        {"one page with list, portrait", OnePage, GraphicsAndPartList, QPageLayout::Portrait, 80, 100, 50},
        {"raster 3 x 1", Raster, 3, QPageLayout::Landscape, 80, 100, 50},
        {"parts 3", Parts, 3, QPageLayout::Landscape, 80, 100, 50},
    };
    KVGlobals().UseRaster = true;
    KVGlobals().RasterPriority = 0;   // in front, so that no piece hides a line's end
    KVGlobals().RasterColor = 0x00FF00FF;
    KVGlobals().PrintBorder = 0.10f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KVGlobals().RasterWidthX = k.stepX;
        KVGlobals().RasterWidthY = k.stepY;
        const TempDir pages;
        const std::string pdf = dir.File("grid " + std::string(k.name) + ".pdf");
        ToPdf(pdf);
        Dlg().Printer().setResolution(k.dpi);
        Dlg().Printer().setPageOrientation(k.orientation);
        Answer([&k](TPrintSetupDialog& dlg) {
            switch (k.mode) {
            case OnePage:
                ClickAt(dlg.OnePageRadio);
                Tick(dlg.OnePageGroup->Button(k.value));
                break;
            case Raster:
                ClickAt(dlg.RasterRadio);
                Slide(dlg.HorCountBar, k.value);
                Slide(dlg.VerCountBar, 1);
                break;
            case Parts:
                ClickAt(dlg.PartRadio);
                Slide(dlg.PartCountBar, k.value);
                break;
            }
            EXPECT_EQ(dlg.BorderBar->value(), 10);
            ClickAt(dlg.OKBtn);
        });
        ClickAt(editor->Button(QStringLiteral("PrintBtn")));
        ASSERT_TRUE(ui.Texts().empty()) << ::testing::PrintToString(ui.Texts());
        const std::vector<QImage> rendered = RenderPdf(pdf, k.dpi, pages.Path());
        ASSERT_EQ(rendered.size(), static_cast<size_t>(k.mode == OnePage ? 1 : k.value))
            << "pdftoppm (scripts/setup-deps installs it)";
        for (size_t n = 0; n < rendered.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            const QImage& page = rendered[n];
            if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
                page.save(QString::fromLatin1(folder) +
                          QStringLiteral("/grid-%1-%2.png").arg(QString::fromLatin1(k.name).replace(' ', '_')).arg(n + 1));
            const GridLines lines = FindGridLines(page);
            ASSERT_FALSE(lines.vertical.empty());
            ASSERT_FALSE(lines.horizontal.empty());
            int top = page.height(), bottom = 0, left = page.width(), right = 0;
            for (const auto& [x, rows] : lines.vertical) {
                top = std::min(top, rows.first);
                bottom = std::max(bottom, rows.second);
            }
            for (const auto& [y, columns] : lines.horizontal) {
                left = std::min(left, columns.first);
                right = std::max(right, columns.second);
            }
            // One pixel of play for where a line's edge falls on the pixels.
            constexpr int kPlay = 1;
            for (const auto& [x, rows] : lines.vertical) {
                EXPECT_LE(rows.first, top + kPlay) << "vertical at " << x;
                EXPECT_GE(rows.second, bottom - kPlay) << "vertical at " << x;
                EXPECT_GE(x, left - kPlay) << "vertical outside the horizontals";
                EXPECT_LE(x, right + kPlay) << "vertical outside the horizontals";
            }
            for (const auto& [y, columns] : lines.horizontal) {
                EXPECT_LE(columns.first, left + kPlay) << "horizontal at " << y;
                EXPECT_GE(columns.second, right - kPlay) << "horizontal at " << y;
                EXPECT_GE(y, top - kPlay) << "horizontal outside the verticals";
                EXPECT_LE(y, bottom + kPlay) << "horizontal outside the verticals";
            }
            EXPECT_TRUE(QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-kPlay, -kPlay, kPlay, kPlay)
                            .contains(lines.all))
                << "grid pixels from (" << lines.all.left() << ", " << lines.all.top() << ") to ("
                << lines.all.right() << ", " << lines.all.bottom() << ")";
            const int mx = qRound(page.width() * 0.1);
            const int my = qRound(page.height() * 0.1);
            EXPECT_GE(left, mx - kPlay);
            EXPECT_LE(right, page.width() - mx + kPlay);
            EXPECT_GE(top, my - kPlay);
            EXPECT_LE(bottom, page.height() - my + kPlay);
            // Nothing else runs into the margins either, not even the pieces
            // that lie beyond a raster page's or a part's share of the view.
            QRect ink;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (qGray(page.pixel(x, y)) < 250)
                        ink |= QRect(x, y, 1, 1);
            EXPECT_TRUE(QRect(QPoint(mx, my), QPoint(page.width() - mx, page.height() - my))
                            .adjusted(-kPlay, -kPlay, kPlay, kPlay)
                            .contains(ink))
                << "ink from (" << ink.left() << ", " << ink.top() << ") to (" << ink.right() << ", " << ink.bottom()
                << ")";
        }
    }
}

// A print killed half-way leaves "<target>.tmp" behind. The next print of
// the same file removes it; every other file in the folder is the user's,
// whatever its name ends in.
TEST_F(PrintSetupTest, APrintRemovesOnlyItsOwnLeftoverTemporary)
{
    auto write = [this](const std::string& name) {
        QFile f(QString::fromStdString(dir.File(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 cut off");
    };
    const std::vector<std::string> others = {"Notizen.pdf.tmp", "ANDERE.PDF.TMP", "NEW.PDF.TMP", "layout.pdf.tmp",
                                             "new.pdf.tmp.txt", "notes.tmp",      "Korvane.dat.tmp"};
    write("new.pdf.tmp");
    for (const std::string& name : others)
        write(name);

    const std::string pdf = dir.File("new.pdf");
    PrintOnePageTo(pdf);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
}

// Something planted at the print's temporary name is never written through
// or waited on: a link to another file, a dangling link, a FIFO. The print
// goes into a file of its own; the linked file keeps its bytes.
TEST_F(PrintSetupTest, APrintWritesNothingThroughWhatStandsAtItsTemporaryName)
{
    const std::string victim = dir.File("victim.txt");
    const std::string pdf = dir.File("Bericht.pdf");
    const std::string temp = pdf + ".tmp";
    enum Planted { Link, DanglingLink, Fifo };
    for (Planted planted : {Link, DanglingLink, Fifo}) {
        SCOPED_TRACE(planted == Link ? "link" : planted == DanglingLink ? "dangling link" : "FIFO");
        std::filesystem::remove(pdf);
        {
            QFile f(QString::fromStdString(victim));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("the user's own notes\n");
        }
        int reader = -1;
        std::atomic<bool> stop{false};
        std::atomic<size_t> drained{0};
        std::thread drain;
        switch (planted) {
        case Link:
            ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);
            break;
        case DanglingLink:
            ASSERT_EQ(::symlink(dir.File("nowhere.txt").c_str(), temp.c_str()), 0);
            break;
        case Fifo:
            MakeFifo(temp);
            // A reader that drains it keeps a print that went into the FIFO
            // from waiting, and after a while a writer lets go of one that
            // waits to read it: such a print fails here instead of hanging.
            reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            drain = std::thread([reader, temp, &stop, &drained] {
                const auto start = std::chrono::steady_clock::now();
                char buffer[4096];
                while (!stop) {
                    const ssize_t n = ::read(reader, buffer, sizeof buffer);
                    if (n > 0) {
                        drained += static_cast<size_t>(n);
                        continue;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    struct stat at {};
                    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20) &&
                        ::lstat(temp.c_str(), &at) == 0 && S_ISFIFO(at.st_mode)) {
                        const int writer = ::open(temp.c_str(), O_WRONLY | O_NONBLOCK);
                        if (writer >= 0)
                            ::close(writer);
                    }
                }
            });
            break;
        }
        PrintOnePageTo(pdf);
        if (reader >= 0) {
            stop = true;
            drain.join();
            ::close(reader);
            EXPECT_EQ(drained, 0u) << "the print went into the FIFO";
        }
        struct stat st {};
        ASSERT_EQ(::lstat(pdf.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(PdfPages(pdf), 1);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
        EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere.txt")));
        QFile f(QString::fromStdString(victim));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the user's own notes\n"));
    }
}

} // namespace PrintSetupTest
} // namespace kv::test
