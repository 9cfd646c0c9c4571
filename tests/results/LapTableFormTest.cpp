// The lap-table viewer and its save, pick, info and legend dialogs, driven
// by mouse and keyboard; the checks are on the lap tables they change and
// on what the windows show.
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatListBox.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/PainterCanvas.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/LapTableFixture.h"
#include "results/ui/ChartImage.h"
#include "results/ui/LapTableDialog.h"
#include "results/ui/LapTableDialogs.h"
#include "support/PdfFiles.h"
#include "support/RealInput.h"
#include "support/TempDir.h"

namespace kv::test {
namespace LapTableFormTest {

// Upper bound for polling the window geometry after the window manager changes it.
constexpr int kWaitMs = 2000;

// Each test starts from the same seeded tracks and tables. Tracks() is not owned by the fixture,
// so the destructor clears it again for the next test.
class LapTableForm : public FormTest {
protected:
    LapTableForm() { Seed(); }
    ~LapTableForm() override { Tracks().Clear(); }

    // Two tracks; on the second three tables on display (Cleo's saved) and
    // Cleo, Dora and Emil stored.
    static void Seed()
    {
        // Clearing first keeps tables from an earlier test out of the seed.
        Tracks().Clear();
        EXPECT_NE(Tracks().AddTrack("Default track", 2), nullptr);
        EXPECT_NE(Tracks().AddTrack("Club track", 4), nullptr);
        // Laps are in milliseconds. Anna's fastest lap is 4900 and her average is 15100 / 3 =
        // 5033, the values the info dialog shows.
        AddShownTable(Tables(), "Anna", 1, {5000, 5200, 4900});
        AddShownTable(Tables(), "Ben", 2, {5100, 5000});
        AddShownTable(Tables(), "Cleo", 3, {5300, 5250, 5100, 5050});
        // Cleo is stored and stays on display, so she counts as saved while Anna and Ben do not.
        Tables().StoreShown(3);
        // AddStoredTable shows each table, stores it and takes it off display again. This leaves
        // Cleo, Dora and Emil stored and three tables shown.
        AddStoredTable(Tables(), "Dora", {5500, 5400});
        AddStoredTable(Tables(), "Emil", {6000});
    }

    // Track 2 is the club track that Seed fills; track indices start at 1.
    static TLapTables& Tables() { return Tracks().Items(2).LapTables; }
    static std::vector<std::string> Drivers(bool stored)
    {
        std::vector<std::string> names;
        const int32_t n = stored ? Tables().StoredCount() : Tables().ShownCount();
        // Lap table indices start at 1, hence the loop over 1..n.
        for (int32_t i = 1; i <= n; ++i)
            names.push_back(stored ? Tables().Stored(i).Driver : Tables().Shown(i).Driver);
        return names;
    }
    void Open(int32_t track = 2)
    {
        dlg.Init(track);
        // ASSERT only ends this helper, so the test carries on even if the window never becomes
        // active.
        ASSERT_TRUE(ShowActive(&dlg));
    }
    void ClickTab(int index)
    {
        QTabBar* bar = dlg.PageControl1->tabBar();
        // Clicks the middle of the tab's own rectangle, in the tab bar's coordinates.
        ClickAt(bar, bar->tabRect(index).center());
    }
    // Opens a drop-down list with a click, closes it with Escape and steps
    // with the arrow keys, as with the keyboard.
    static void StepCombo(QWidget* combo, int key, int times = 1)
    {
        // The click opens the popup, and Escape closes it while leaving the combo focused. The
        // arrow keys then move the combo's selection.
        ClickAt(combo);
        PressFocusedKey(Qt::Key_Escape);
        for (int i = 0; i < times; ++i)
            PressFocusedKey(key);
    }
    static void ClickRow(QListWidget* list, int row)
    {
        // Item rectangles are in viewport coordinates, so the click goes to the viewport.
        ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    QString Cell(int row, int column) const
    {
        // Display text of one cell. Column 0 holds the row names, and each shown table has one
        // column after it.
        return dlg.ListView1->model()->index(row, column).data().toString();
    }

    static void ToA4PortraitPdf(QPrinter& printer, const QString& file)
    {
        // Sends the printout to the given file as a PDF on an upright A4 page.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    TLapTableDialog dlg;
};

TEST_F(LapTableForm, OpensOnTheTablePageWithOneColumnPerShownTable)
{
    Open();
    EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.TabPage);
    EXPECT_EQ(dlg.TrackCombo->currentText(), "Club track");
    ASSERT_EQ(dlg.TableCombo->count(), 3);
    EXPECT_EQ(dlg.TableCombo->itemText(0), QText(Tables().Shown(1).GetCaption()));
    EXPECT_EQ(dlg.TableCombo->currentIndex(), 0);
    QAbstractItemModel* model = dlg.ListView1->model();
    // Column 0 names the rows, and each of the three shown tables adds one more column.
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->rowCount(), 5) << "Start and four laps";
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QText(Tables().Shown(2).GetCaption()));
    EXPECT_EQ(Cell(0, 0), "Start");
    // Row 3 is lap 3, Anna's 4900 ms.
    EXPECT_EQ(Cell(3, 1), "0:04:900");
    EXPECT_EQ(Cell(3, 2), "") << "Ben has two laps";
    EXPECT_EQ(Cell(4, 0), "4");
    // Every column is wide enough for its title and every cell, "Start" too.
    const QAbstractItemView* view = dlg.ListView1;
    for (int c = 0; c < 4; ++c) {
        // Both the cells' size hint and the header's size hint bound the width from below.
        EXPECT_GE(dlg.ListView1->columnWidth(c), view->sizeHintForColumn(c)) << "column " << c;
        EXPECT_GE(dlg.ListView1->columnWidth(c), dlg.ListView1->horizontalHeader()->sectionSizeHint(c));
    }
    // Table page: no legend; three tables with two unsaved.
    EXPECT_FALSE(dlg.LegendBtn->isEnabled());
    // With Anna and Ben unsaved there are tables to save and remove, and there are stored tables
    // to add or delete.
    for (QWidget* w : {dlg.SaveBtn, dlg.RemoveBtn, dlg.InfoBtn, dlg.ReportBtn, dlg.AddBtn, dlg.DelBtn})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(LapTableForm, TabWalksThePagesThenTheControlsRowByRow)
{
    Open();
    dlg.PageControl1->tabBar()->setFocus();
    // Thirteen Tab presses visit the twelve controls and come back round to the tab bar.
    const std::vector<QWidget*> walk = TabWalk(&dlg, 13);
    const std::vector<QWidget*> expected{dlg.PageControl1->tabBar(), dlg.ListView1, dlg.TrackCombo, dlg.AddBtn,
                                         dlg.DelBtn, dlg.HelpBtn, dlg.TableCombo, dlg.SaveBtn, dlg.RemoveBtn,
                                         dlg.InfoBtn, dlg.ReportBtn, dlg.CloseBtn, dlg.PageControl1->tabBar()};
    // Only the first 13 steps are compared.
    std::vector<QWidget*> got(walk.begin(), walk.begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(got, expected) << "the legend button is off on the table page";
}

TEST_F(LapTableForm, FillsTheWorkAreaWhateverItIsResizedTo)
{
    Open();
    const QRect area = dlg.screen()->availableGeometry();
    // A window manager puts its frame round the window a moment later.
    const auto fills = [&] { return QTest::qWaitFor([&] { return dlg.frameGeometry() == area; }, kWaitMs); };
    EXPECT_TRUE(fills());
    // A resize or a move does not stick: the dialog goes back to filling the whole work area.
    dlg.resize(300, 200);
    EXPECT_TRUE(fills()) << "after a resize";
    dlg.move(area.topLeft() + QPoint(40, 30));
    EXPECT_TRUE(fills()) << "after a move";
}

TEST_F(LapTableForm, ChartPagesDrawTheTablesAndTheLegendShowsTheirColours)
{
    Open();
    ClickTab(1);
    EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.GFXPage);
    EXPECT_TRUE(dlg.LegendBtn->isEnabled());
    const QImage& diagram = dlg.GFXImg->Image();
    ASSERT_EQ(diagram.size(), dlg.GFXImg->size());
    // Anna's line (the chosen table) runs between her first two laps.
    const TColor annaColour = dlg.Viewer().Colours()[0];
    // The plot is rebuilt from the image's own size, so its points lie where the dialog drew them.
    const TChartFrame frame = ChartFrame(diagram.width(), diagram.height());
    const TChartPlot plot = DiagramPlot(ShownTables(Tables()), frame);
    const TPoint a = plot.Series[0].Points[0];
    const TPoint b = plot.Series[0].Points[1];
    // The midpoint of Anna's first segment must be in her colour, with the alpha byte masked off.
    EXPECT_EQ(ColorFromQRgb(diagram.pixel((a.x + b.x) / 2, (a.y + b.y) / 2)), annaColour & 0xFFFFFF);

    ClickTab(2);
    EXPECT_EQ(dlg.PageControl1->currentWidget(), dlg.EvolvePage);
    EXPECT_EQ(dlg.EvolveImg->Image().size(), dlg.EvolveImg->size());

    ClickAt(dlg.LegendBtn);
    TLapTableLegendDialog* legend = dlg.LegendWindow();
    ASSERT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->windowTitle(), "Legend");
    // Three tables, each with a caption and a line, need more than six text heights.
    EXPECT_GT(legend->Img->Image().height(), 3 * 2 * legend->fontMetrics().height());
    ClickAt(legend->CloseBtn);
    EXPECT_FALSE(legend->isVisible());
}

TEST_F(LapTableForm, ChoosingATableAndATrackFromTheKeyboard)
{
    Open();
    ClickTab(1);
    // Two steps down from Anna choose table 3, Cleo.
    StepCombo(dlg.TableCombo, Qt::Key_Down, 2);
    EXPECT_EQ(dlg.Viewer().Chosen(), 3);
    // One step up moves to the first track, which has no tables. Every table control then empties
    // or switches off, while the legend button stays enabled on the chart page.
    StepCombo(dlg.TrackCombo, Qt::Key_Up);
    EXPECT_EQ(dlg.Viewer().Track(), 1);
    EXPECT_EQ(dlg.TableCombo->count(), 0);
    EXPECT_FALSE(dlg.RemoveBtn->isEnabled());
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    EXPECT_FALSE(dlg.TableCombo->isEnabled());
    EXPECT_TRUE(dlg.LegendBtn->isEnabled());
}

TEST_F(LapTableForm, RemoveAsksAboutAnUnsavedTable)
{
    Open();
    // The answers are queued before the click. No leaves the unsaved table on display.
    responder.Answer(ModalResult::No);
    ClickAt(dlg.RemoveBtn);
    EXPECT_TRUE(WasShown("LapTableDlg", "TableNotSaved"));
    EXPECT_EQ(Drivers(false), (std::vector<std::string>{"Anna", "Ben", "Cleo"}));
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.RemoveBtn);
    // Removing the chosen table moves the choice to the table that is now first.
    EXPECT_EQ(Drivers(false), (std::vector<std::string>{"Ben", "Cleo"}));
    EXPECT_EQ(dlg.TableCombo->count(), 2);
    EXPECT_EQ(dlg.TableCombo->currentIndex(), 0);
    EXPECT_EQ(dlg.ListView1->model()->columnCount(), 3);
}

TEST_F(LapTableForm, AddPutsThePickedStoredTablesOnDisplay)
{
    Open();
    modal.Then([&](QDialog& d) {
        auto& pick = dynamic_cast<TLapTableAddDialog&>(d);
        EXPECT_TRUE(ShowActive(&pick));
        EXPECT_EQ(pick.windowTitle(), "Add Table");
        EXPECT_EQ(pick.ListBox1->count(), 3);
        // Rows 2 and 1 are Emil and Dora. They join the display in stored order, Dora before Emil,
        // not in the order they were clicked.
        ClickRow(pick.ListBox1, 2);
        ClickRow(pick.ListBox1, 1);
        ClickAt(pick.OKBtn);
        return pick.result();
    });
    ClickAt(dlg.AddBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TLapTableAddDialog"}));
    EXPECT_EQ(Drivers(false), (std::vector<std::string>{"Anna", "Ben", "Cleo", "Dora", "Emil"}));
    // A table brought back from the store counts as saved.
    EXPECT_TRUE(Tables().Shown(5).Saved);
    EXPECT_EQ(dlg.TableCombo->count(), 5);
    // Cancel puts nothing on display.
    modal.Then([&](QDialog& d) {
        auto& pick = dynamic_cast<TLapTableAddDialog&>(d);
        EXPECT_TRUE(ShowActive(&pick));
        // A row is picked, but Cancel still adds nothing.
        ClickRow(pick.ListBox1, 0);
        ClickAt(pick.CancelBtn);
        return pick.result();
    });
    ClickAt(dlg.AddBtn);
    EXPECT_EQ(Tables().ShownCount(), 5);
}

TEST_F(LapTableForm, DeleteAsksAboutEachPickedTable)
{
    Open();
    modal.Then([&](QDialog& d) {
        auto& pick = dynamic_cast<TLapTableAddDialog&>(d);
        EXPECT_TRUE(ShowActive(&pick));
        // The pick dialog is the same class as for Add, under a different title.
        EXPECT_EQ(pick.windowTitle(), "Delete Lap Table");
        ClickRow(pick.ListBox1, 0);
        ClickRow(pick.ListBox1, 2);
        ClickAt(pick.OKBtn);
        return pick.result();
    });
    // There is one answer per picked table, in list order: No keeps Cleo and Yes deletes Emil.
    responder.Answer(ModalResult::No);
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg.DelBtn);
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Drivers(true), (std::vector<std::string>{"Cleo", "Dora"}));
}

TEST_F(LapTableForm, SaveStoresTheCheckedTables)
{
    Open();
    modal.Then([&](QDialog& d) {
        auto& save = dynamic_cast<TLapTableSaveDialog&>(d);
        EXPECT_TRUE(ShowActive(&save));
        EXPECT_EQ(save.windowTitle(), "Save Lap Table");
        // Anna and Ben are unsaved and checked. Cleo's row is disabled and shows no caption.
        EXPECT_TRUE(save.Checks[0]->isChecked());
        EXPECT_TRUE(save.Checks[1]->isChecked());
        EXPECT_FALSE(save.Checks[2]->isEnabled());
        EXPECT_EQ(save.TableLabels[2]->text(), "---");
        EXPECT_EQ(save.TableLabels[1]->text(), QText(Tables().Shown(2).GetCaption()));
        ClickAt(save.Checks[0]);
        EXPECT_FALSE(save.Checks[0]->isChecked());
        // With Anna unchecked only Ben is stored, and the dialog then lists the tables that are
        // still unsaved.
        ClickAt(save.SaveBtn);
        // Ben is saved and drops out; Anna is offered alone, checked again.
        EXPECT_EQ(save.TableLabels[0]->text(), QText(Tables().Shown(1).GetCaption()));
        EXPECT_TRUE(save.Checks[0]->isChecked());
        EXPECT_FALSE(save.Checks[1]->isEnabled());
        ClickAt(save.CloseBtn);
        return save.result();
    });
    ClickAt(dlg.SaveBtn);
    // Ben is appended after the three tables already stored.
    EXPECT_EQ(Drivers(true), (std::vector<std::string>{"Cleo", "Dora", "Emil", "Ben"}));
    EXPECT_TRUE(Tables().Shown(2).Saved);
    EXPECT_FALSE(Tables().Shown(1).Saved);
    // Anna is still unsaved, so saving stays possible.
    EXPECT_TRUE(dlg.SaveBtn->isEnabled());
}

TEST_F(LapTableForm, SaveIsRefusedWhenTheStoredTablesWouldReachThreeHundred)
{
    // Empty stored tables fill the store from 3 up to 298.
    while (Tables().StoredCount() < 298)
        AddStoredTable(Tables(), "S", {});
    TLapTableSaveDialog save(Tables());
    ASSERT_TRUE(ShowActive(&save));
    // Anna and Ben together would make 300, which is refused.
    EXPECT_FALSE(save.SaveBtn->isEnabled()) << "298 + 2";
    // Unchecking Ben leaves 298 + 1 = 299, which is allowed.
    ClickAt(save.Checks[1]);
    EXPECT_TRUE(save.SaveBtn->isEnabled()) << "298 + 1";
    ClickAt(save.SaveBtn);
    EXPECT_EQ(Tables().StoredCount(), 299);
    // After Anna is stored, Ben is offered alone and checked, and 299 + 1 would reach 300.
    EXPECT_FALSE(save.SaveBtn->isEnabled());
}

TEST_F(LapTableForm, InfoShowsTheChosenTableAndHandsBackTheTableChosenThere)
{
    Open();
    modal.Then([&](QDialog& d) {
        auto& info = dynamic_cast<TLapTableInfoDialog&>(d);
        EXPECT_TRUE(ShowActive(&info));
        EXPECT_EQ(info.windowTitle(), "Info for Lap Table");
        EXPECT_EQ(info.NameLabels[0]->text(), "Date:");
        EXPECT_EQ(info.ValueLabels[0]->text(), "Sat, 8.6.2024");
        EXPECT_EQ(info.ValueLabels[1]->text(), "14:05");
        EXPECT_EQ(info.ValueLabels[2]->text(), "Practice");
        EXPECT_EQ(info.ValueLabels[3]->text(), "No");
        // Anna's fastest lap of 5000, 5200 and 4900 ms.
        EXPECT_EQ(info.ValueLabels[5]->text(), "0:04:900");
        // The average 15100 / 3 = 5033.3, shown in whole milliseconds.
        EXPECT_EQ(info.ValueLabels[7]->text(), "0:05:033");
        EXPECT_EQ(info.MaterialValueLabels[0]->text(), "Anna");
        // Stepping the info dialog's own combo changes which table it shows.
        StepCombo(info.TableCombo, Qt::Key_Down, 2);
        EXPECT_EQ(info.ValueLabels[3]->text(), "Yes") << "Cleo's table is saved";
        ClickAt(info.CloseBtn);
        return info.result();
    });
    ClickTab(1);
    ClickAt(dlg.InfoBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TLapTableInfoDialog"}));
    // Closing the info dialog makes the table it last showed the viewer's chosen one, at index 2
    // of the combo.
    EXPECT_EQ(dlg.Viewer().Chosen(), 3);
    EXPECT_EQ(dlg.TableCombo->currentIndex(), 2);
}

TEST_F(LapTableForm, InfoHidesTheMaterialKindsNotInUseAndShrinks)
{
    TBasicDataUsage& usage = BasicDataUsage();
    usage.MagnetsUsed = usage.WeightsUsed = usage.VoltagesUsed = true;
    TLapTableInfoDialog all(Tables(), 1);
    ASSERT_TRUE(ShowActive(&all));
    // The spacing of one material row, taken while all three kinds are shown.
    const int pitch = all.MaterialNameLabels[3]->y() - all.MaterialNameLabels[2]->y();
    usage.MagnetsUsed = usage.WeightsUsed = false;
    TLapTableInfoDialog fewer(Tables(), 1);
    ASSERT_TRUE(ShowActive(&fewer));
    EXPECT_FALSE(fewer.MaterialNameLabels[2]->isVisible());
    EXPECT_FALSE(fewer.MaterialValueLabels[3]->isVisible());
    EXPECT_EQ(fewer.MaterialNameLabels[4]->y(), all.MaterialNameLabels[4]->y() - 2 * pitch)
        << "the voltage row moves up two rows";
    // The dialog loses exactly the height of the two hidden rows.
    EXPECT_EQ(fewer.height(), all.height() - 2 * pitch);
}

TEST_F(LapTableForm, InfoOnATableWithoutLaps)
{
    AddShownTable(Tables(), "Finn", 4, {});
    TLapTableInfoDialog info(Tables(), 4);
    ASSERT_TRUE(ShowActive(&info));
    // With no laps the lap count reads 0, and the three time rows have no value.
    EXPECT_EQ(info.ValueLabels[4]->text(), "0");
    for (size_t row : {5u, 6u, 7u})
        EXPECT_EQ(info.ValueLabels[row]->text(), "---");
}

TEST_F(LapTableForm, ReportPrintsTheTableAndThreePageSizedChartsToPdf)
{
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    const QString file = QString::fromStdString(dir.File("laptables.pdf"));
    ToA4PortraitPdf(printer, file);
    // SetPrinter comes before Open so that the report below prints to this PDF.
    dlg.SetPrinter(&printer);
    Open();
    std::vector<QString> pictures;
    modal.Then([&](QDialog& d) {
        auto& report = dynamic_cast<TGenericReportDialog&>(d);
        EXPECT_TRUE(ShowActive(&report));
        for (int i = 0; i < report.GFXList->count(); ++i)
            pictures.push_back(report.GFXList->item(i)->text());
        EXPECT_EQ(report.ColsList->count(), 7) << "Lap and two per table";
        ClickAt(report.OKBtn);
        return report.result();
    });
    ClickAt(dlg.ReportBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TGenericReportDialog"}));
    // Three pictures are offered, and each is printed on a page of its own.
    EXPECT_EQ(pictures, (std::vector<QString>{"Diagram", "Head to Head", "Legend"}));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Matching the line end after /Type /Page keeps /Type /Pages out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 4) << "one table page, three pictures";
    // Setting KV_KEEP_REPORT to a path keeps a copy of the PDF to look at.
    if (const char* keep = std::getenv("KV_KEEP_REPORT"))
        QFile::copy(file, QString::fromLocal8Bit(keep));
}

// Four tables are wider than an A4 page upright: every column is printed
// all the same, its heading with it.
TEST_F(LapTableForm, AReportOfFourTablesPrintsEveryColumnOnA4Portrait)
{
    // A fourth shown table on lane 4, and a longer name for Cleo, make the columns wider than the
    // page.
    ASSERT_NE(AddShownTable(Tables(), "Dora Lindqvist", 4, {5400, 5350, 5300}), nullptr);
    Tables().Shown(3).Driver = "Cleo Brandstetter";
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    const QString file = QString::fromStdString(dir.File("four.pdf"));
    ToA4PortraitPdf(printer, file);
    dlg.SetPrinter(&printer);
    Open();
    modal.Then([&](QDialog& d) {
        auto& report = dynamic_cast<TGenericReportDialog&>(d);
        EXPECT_TRUE(ShowActive(&report));
        // Lap, plus two columns for each of the four tables.
        EXPECT_EQ(report.ColsList->count(), 9);
        ClickAt(report.OKBtn);
        return report.result();
    });
    ClickAt(dlg.ReportBtn);
    ASSERT_EQ(modal.shown, (std::vector<std::string>{"kv::TGenericReportDialog"}));
    const std::string text = PdfText(file.toStdString());
    std::vector<std::string> headings{"Lap"};
    for (int32_t i = 1; i <= Tables().ShownCount(); ++i) {
        // Each table has two columns, headed by its caption followed by a space and by its caption
        // followed by [ms].
        headings.push_back(Tables().Shown(i).GetCaption() + " ");
        headings.push_back(Tables().Shown(i).GetCaption() + "[ms]");
    }
    for (const std::string& heading : headings)
        EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
    if (const char* keep = std::getenv("KV_KEEP_REPORT"))
        QFile::copy(file, QString::fromLocal8Bit(keep));
}

TEST_F(LapTableForm, HelpShowsTheLapTablesTopic)
{
    Open();
    ClickAt(dlg.HelpBtn);
    // The help topic number of the lap tables.
    EXPECT_EQ(responder.helpShown, (std::vector<int>{26040}));
}

TEST_F(LapTableForm, CloseTakesEveryShownTableOffDisplayWithoutAsking)
{
    Open();
    ClickTab(2);
    // The legend is opened on the head-to-head page, so closing the dialog must hide it too.
    ClickAt(dlg.LegendBtn);
    ClickAt(dlg.CloseBtn);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.LegendWindow()->isVisible());
    // Unsaved Anna and Ben are dropped and saved Cleo stays in the store, so three tables remain
    // stored.
    EXPECT_EQ(Tables().ShownCount(), 0);
    EXPECT_EQ(Tables().StoredCount(), 3);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LapTableForm, EveryControlTakesItsClick)
{
    std::unique_ptr<TLapTableDialog> form;
    ClickEveryControlOptions options;
    // The legend button works on the chart pages.
    options.makeUsable = [](QWidget& f, QWidget* control) {
        auto& viewer = static_cast<TLapTableDialog&>(f);
        if (control == viewer.LegendBtn) {
            QTabBar* bar = viewer.PageControl1->tabBar();
            ClickAt(bar, bar->tabRect(1).center());
        }
        return control->isEnabled();
    };
    // For each control, the first function seeds the tables and builds a fresh dialog, and the
    // second tears it down.
    const std::vector<std::string> faults = ClickEveryControl(
        [&] {
            Seed();
            form = std::make_unique<TLapTableDialog>();
            form->Init(2);
            EXPECT_TRUE(ShowActive(form.get()));
            return form.get();
        },
        [&] { form.reset(); }, options);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace LapTableFormTest
} // namespace kv::test
