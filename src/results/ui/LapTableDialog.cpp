/*
 * The lap-table viewer shows a tab control with a table, a diagram and a head-to-head chart, above
 * two rows of combos and buttons. Its state lives in m_viewer, built on Tracks(). Each action
 * changes m_viewer, then redraws the current page with DrawData and sets the buttons from
 * m_viewer.Controls with SetupControls. The combos count from 0 while the viewer's track and table
 * numbers count from 1, hence the +1 and -1 at every hand-over. Showing, resizing and moving the
 * form fit it to the work area. A report renders both charts and the legend as images at the
 * printer's resolution, capped.
 */
#include "results/ui/LapTableDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "core/ui/PainterCanvas.h"
#include "core/ui/TabOrder.h"
#include "model/Tracks.h"
#include "results/LapTableReport.h"
#include "results/ui/ChartImage.h"
#include "results/ui/FormButtons.h"
#include "results/ui/LapTableDialogs.h"
#include "results/ui/LapTablesModel.h"

namespace kv {

namespace {

// The report's charts are drawn at the printer's resolution, but never
// finer than this: the chart's pens and fonts are sized for it, and a
// page-sized picture at a printer's 1200 dpi would take hundreds of
// megabytes. The report stretches the picture onto the page.
constexpr int kReportChartMaxDpi = 300;
// Pixel minimums for the two combos and for the chart images.
constexpr int kComboMinWidth = 220;
constexpr int kChartMinWidth = 200;
constexpr int kChartMinHeight = 150;

// The combo's size hint comes from its minimum contents length rather than its longest entry, so
// long names do not widen the form; kComboMinWidth is the floor.
TmxFlatComboBox* Combo(QWidget* parent, const char* name)
{
    auto* c = new TmxFlatComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(kComboMinWidth);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// A page of the page control holding one control that fills it.
QWidget* FilledPage(QWidget* content, const char* name)
{
    // The page has no parent until addTab reparents it into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    // Zero margins let the content fill the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

TPictureSize ReportPictureSize(const QPrinter& printer)
{
    // Example: a 600 dpi printer gives 300, a 150 dpi printer keeps 150. The paint rectangle is
    // then measured in pixels at that resolution, not at the printer's own.
    const int dpi = std::min(printer.resolution(), kReportChartMaxDpi);
    const QRect page = printer.pageLayout().paintRectPixels(dpi);
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // The page orientation and KVGlobals().PrintBorder go along to LapTableReportPictureSize,
    // which gives the picture size.
    return LapTableReportPictureSize(page.width(), page.height(), landscape, KVGlobals().PrintBorder);
}

} // namespace

void FitFormToWorkArea(QWidget& form)
{
    FillAvailableArea(form);
}

TLapTableDialog::TLapTableDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_viewer(Tracks())
{
    setObjectName(QStringLiteral("LapTableDialog"));
    // The widgets must exist before the legend dialog, the connections and the tab order; the
    // legend must exist before TranslateCaptions, which translates it as well.
    BuildControls();
    m_legend = new TLapTableLegendDialog(this);
    ConnectControls();
    SetTabOrderFromLayout(this);
    TranslateCaptions();
}

TLapTableDialog::~TLapTableDialog() = default;

void TLapTableDialog::BuildControls()
{
    ListView1 = new QTableView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The model is parented to the table view and is destroyed with it.
    m_model = new TLapTablesModel(ListView1);
    ListView1->setModel(m_model);
    // The table is read-only, and a click selects one whole row.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setWordWrap(false);
    // Tab leaves the list, as in every other list of the program.
    ListView1->setTabKeyNavigation(false);
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GFXImg = new TChartImage;
    GFXImg->setObjectName(QStringLiteral("GFXImg"));
    EvolveImg = new TChartImage;
    EvolveImg->setObjectName(QStringLiteral("EvolveImg"));
    for (TChartImage* image : {GFXImg, EvolveImg})
        image->setMinimumSize(kChartMinWidth, kChartMinHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabPage = FilledPage(ListView1, "TabPage");
    GFXPage = FilledPage(GFXImg, "GFXPage");
    EvolvePage = FilledPage(EvolveImg, "EvolvePage");
    // The tab titles are set by index in TranslateCaptions, and Page() maps the indices, so the
    // tab order must stay table, diagram, head-to-head.
    PageControl1->addTab(TabPage, QString());
    PageControl1->addTab(GFXPage, QString());
    PageControl1->addTab(EvolvePage, QString());

    TrackLabel = new QLabel(this);
    TrackCombo = Combo(this, "TrackCombo");
    TrackLabel->setBuddy(TrackCombo);
    TablesLabel = new QLabel(this);
    TableCombo = Combo(this, "TableCombo");
    TablesLabel->setBuddy(TableCombo);
    AddBtn = NamedButton(this, "AddBtn");
    SaveBtn = NamedButton(this, "SaveBtn");
    RemoveBtn = NamedButton(this, "RemoveBtn");
    DelBtn = NamedButton(this, "DelBtn");
    InfoBtn = NamedButton(this, "InfoBtn");
    LegendBtn = NamedButton(this, "LegendBtn");
    ReportBtn = NamedButton(this, "ReportBtn");
    HelpBtn = NamedButton(this, "HelpBtn");
    CloseBtn = NamedButton(this, "CloseBtn");

    // Two rows under the pages: the track with the buttons on the stored
    // tables, the shown tables with the buttons on them.
    auto* bottom = new QGridLayout;
    bottom->addWidget(TrackLabel, 0, 0);
    bottom->addWidget(TrackCombo, 0, 1);
    bottom->addWidget(AddBtn, 0, 2);
    bottom->addWidget(DelBtn, 0, 3);
    bottom->addWidget(LegendBtn, 0, 4);
    bottom->addWidget(HelpBtn, 0, 7);
    bottom->addWidget(TablesLabel, 1, 0);
    bottom->addWidget(TableCombo, 1, 1);
    bottom->addWidget(SaveBtn, 1, 2);
    bottom->addWidget(RemoveBtn, 1, 3);
    bottom->addWidget(InfoBtn, 1, 4);
    bottom->addWidget(ReportBtn, 1, 5);
    bottom->addWidget(CloseBtn, 1, 7);
    // Column 6 holds no widget; its stretch pushes Help and Close in column 7 to the right edge.
    bottom->setColumnStretch(6, 1);

    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    root->addLayout(bottom);
}

void TLapTableDialog::ConnectControls()
{
    // Button/handler pairs connected in one loop.
    const std::pair<TmxFlatButton*, void (TLapTableDialog::*)()> clicks[] = {
        {AddBtn, &TLapTableDialog::AddBtnClick},       {SaveBtn, &TLapTableDialog::SaveBtnClick},
        {RemoveBtn, &TLapTableDialog::RemoveBtnClick}, {DelBtn, &TLapTableDialog::DelBtnClick},
        {InfoBtn, &TLapTableDialog::InfoBtnClick},     {LegendBtn, &TLapTableDialog::LegendBtnClick},
        {ReportBtn, &TLapTableDialog::ReportBtnClick}, {HelpBtn, &TLapTableDialog::HelpBtnClick},
        {CloseBtn, &TLapTableDialog::CloseBtnClick},
    };
    for (const auto& [button, handler] : clicks)
        ConnectGuarded(button, &QPushButton::clicked, this, handler);
    // activated fires only for the user's choice. The 0-based row becomes the viewer's 1-based
    // track, and TrackSetup then starts that track at table 1.
    ConnectGuarded(TrackCombo, &QComboBox::activated, this, [this](int index) {
        m_viewer.ChooseTrack(index + 1);
        TrackSetup();
    });
    // The charts draw with the chosen table, so they are redrawn on a new choice; the table page
    // is not.
    ConnectGuarded(TableCombo, &QComboBox::activated, this, [this](int index) {
        m_viewer.Choose(index + 1);
        if (Page() != TLapTablePage::Table)
            DrawData();
        SetupControls();
    });
    // Switching tabs redraws the page that has just become current.
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] {
        DrawData();
        SetupControls();
    });
    // A chart is redrawn on resize only while its page is current; a hidden chart is redrawn when
    // its tab is chosen.
    GFXImg->OnResize = [this] {
        if (Page() == TLapTablePage::Diagram)
            DrawData();
    };
    EvolveImg->OnResize = [this] {
        if (Page() == TLapTablePage::HeadToHead)
            DrawData();
    };
}

void TLapTableDialog::TranslateCaptions()
{
    const char* g = "LapTableDlg";
    setWindowTitle(Msg(g, "LapTable"));
    // Tab indices 0 to 2 match the order in which the pages were added.
    PageControl1->setTabText(0, Msg(g, "Table"));
    PageControl1->setTabText(1, Msg(g, "Diagram"));
    PageControl1->setTabText(2, Msg(g, "H2H"));
    TrackLabel->setText(Msg("ChampionshipsDlg", "Track"));
    TablesLabel->setText(Msg(g, "Tables"));
    AddBtn->setText(MsgEllipsis("LapTableAddDlg", "Caption"));
    SaveBtn->setText(MsgEllipsis(g, "SaveTable"));
    DelBtn->setText(MsgEllipsis(g, "DeleteTables"));
    RemoveBtn->setText(MsgEllipsis(g, "RemoveTable"));
    InfoBtn->setText(MsgEllipsis(g, "Info"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    LegendBtn->setText(Msg(g, "Legend"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    // The legend dialog is translated with the form.
    m_legend->TranslateCaptions();
    // The "Start" row follows the language; its text is made when drawn.
    ListView1->viewport()->update();
}

void TLapTableDialog::Init(int32_t track)
{
    // Signals are blocked while the track list is refilled and preset.
    const QSignalBlocker block(TrackCombo);
    TrackCombo->clear();
    std::vector<std::string> names;
    Tracks().GetNames(names);
    for (const std::string& n : names)
        TrackCombo->addItem(QText(n));
    m_viewer.ChooseTrack(track);
    // The combo shows the track the viewer reports after ChooseTrack, not the argument itself.
    TrackCombo->setCurrentIndex(m_viewer.Track() - 1);
}

TLapTablePage TLapTableDialog::Page() const
{
    // Any other index, -1 included, counts as the table page.
    switch (PageControl1->currentIndex()) {
    case 1: return TLapTablePage::Diagram;
    case 2: return TLapTablePage::HeadToHead;
    default: return TLapTablePage::Table;
    }
}

void TLapTableDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // At show time the track comes from the combo, so Init must have filled it first; an empty
    // combo gives -1 + 1 = 0.
    PrepareShownForm(*this, e, [this] {
        FitFormToWorkArea(*this);
        m_viewer.ChooseTrack(TrackCombo->currentIndex() + 1);
        TrackSetup();
    });
}

void TLapTableDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Every resize and move refits the form through Fit.
    Fit();
}

// The window manager places the frame after the window is shown, which
// moves the window: it is fitted again once its frame is known.
void TLapTableDialog::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    Fit();
}

void TLapTableDialog::Fit()
{
    // FitFormToWorkArea resizes and moves the form, which raises resize and move events that call
    // Fit again. The flag makes those inner calls return at once, and nothing is fitted before the
    // form is visible.
    if (m_fitting || !isVisible())
        return;
    m_fitting = true;
    GuardedCall([this] { FitFormToWorkArea(*this); });
    m_fitting = false;
}

void TLapTableDialog::TrackSetup()
{
    // A new track or a new set of tables starts at table 1; the combo, the page and the buttons
    // follow in that order.
    m_viewer.Choose(1);
    FillTableCombo();
    DrawData();
    SetupControls();
}

void TLapTableDialog::FillTableCombo()
{
    const QSignalBlocker block(TableCombo);
    TableCombo->clear();
    for (const std::string& caption : m_viewer.Captions())
        TableCombo->addItem(QText(caption));
    // Chosen() of 0 gives -1, which leaves the combo without a current row.
    TableCombo->setCurrentIndex(m_viewer.Chosen() - 1);
}

void TLapTableDialog::DrawData()
{
    switch (Page()) {
    case TLapTablePage::Table: DrawTablePage(); break;
    case TLapTablePage::Diagram: DrawChartPage(GFXImg, false); break;
    case TLapTablePage::HeadToHead: DrawChartPage(EvolveImg, true); break;
    }
}

void TLapTableDialog::DrawTablePage()
{
    // Updates are off while the model and the widths change, so the table repaints once at the
    // end.
    ListView1->setUpdatesEnabled(false);
    m_model->SetTables(m_viewer.Shown(), m_viewer.Captions());
    // Each column as wide as its title and its longest text, measured once.
    QHeaderView* header = ListView1->horizontalHeader();
    // With the grid shown, each cell gets one more pixel for its line.
    const int grid = ListView1->showGrid() ? 1 : 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // LongestRow returns -1 for an empty column, which then takes its width from the header
        // alone. Example: a header hint of 60 and a cell of 85 give 85.
        const int row = m_model->LongestRow(c);
        const int cell = row < 0 ? 0 : ListView1->sizeHintForIndex(m_model->index(row, c)).width() + grid;
        ListView1->setColumnWidth(c, std::max(header->sectionSizeHint(c), cell));
    }
    ListView1->setUpdatesEnabled(true);
}

void TLapTableDialog::DrawChartPage(TChartImage* image, bool headToHead)
{
    const TLapTableList tables = m_viewer.Shown();
    const std::vector<TColor> colours = m_viewer.Colours();
    image->Draw([&](ICanvas& canvas) {
        // The frame is taken from the canvas size at each drawing, so the chart fits the image as
        // it is now.
        const TChartFrame frame = ChartFrame(canvas.Width(), canvas.Height());
        const TChartPlot plot = headToHead ? HeadToHeadPlot(tables, frame) : DiagramPlot(tables, frame);
        DrawChart(canvas, plot, colours, m_viewer.Chosen(), ScreenChartStyle());
    });
}

void TLapTableDialog::SetupControls()
{
    // The legend is redrawn only while it is open.
    if (m_legend->isVisible())
        DrawLegend();
    // All enabled states come from one Controls call for the current page.
    const TLapTableControls c = m_viewer.Controls(Page());
    LegendBtn->setEnabled(c.Legend);
    TableCombo->setEnabled(c.TableChoice);
    TablesLabel->setEnabled(c.TableChoice);
    RemoveBtn->setEnabled(c.Remove);
    InfoBtn->setEnabled(c.Info);
    ReportBtn->setEnabled(c.Report);
    SaveBtn->setEnabled(c.Save);
    AddBtn->setEnabled(c.Add);
    DelBtn->setEnabled(c.Delete);
}

void TLapTableDialog::DrawLegend()
{
    m_legend->DrawLegend(m_viewer.Captions(), m_viewer.Colours());
}

void TLapTableDialog::RunPick(const char* group, const char* key, bool forDelete)
{
    // Without stored tables for the track, there is nothing to pick.
    const TLapTables* tables = m_viewer.Tables();
    if (!tables)
        return;
    TLapTableAddDialog pick(*tables, this);
    pick.SetCaption(group, key);
    // A cancelled pick changes nothing.
    if (RunModal(pick) == QDialog::Rejected)
        return;
    const std::vector<int32_t> chosen = pick.Selected();
    if (forDelete)
        m_viewer.DeleteStored(chosen);
    else
        m_viewer.ShowStored(chosen);
    // After a delete or an add the set of tables differs, so the track is set up again from table
    // 1.
    TrackSetup();
}

void TLapTableDialog::AddBtnClick()
{
    RunPick("LapTableAddDlg", "Caption", false);
}

void TLapTableDialog::DelBtnClick()
{
    RunPick("LapTableDlg", "DeleteLapTable", true);
}

void TLapTableDialog::SaveBtnClick()
{
    TLapTables* tables = m_viewer.Tables();
    if (!tables)
        return;
    TLapTableSaveDialog dlg(*tables, this);
    RunModal(dlg);
    // The buttons are reset and the page redrawn whatever the save dialog returned.
    SetupControls();
    // Saved tables take their position's colour.
    DrawData();
}

void TLapTableDialog::RemoveBtnClick()
{
    // When RemoveChosen reports that nothing was removed, no redraw happens.
    if (!m_viewer.RemoveChosen())
        return;
    FillTableCombo();
    DrawData();
    SetupControls();
}

void TLapTableDialog::InfoBtnClick()
{
    const TLapTables* tables = m_viewer.Tables();
    // Chosen() of 0 means no table is chosen, so there is nothing to show.
    if (!tables || m_viewer.Chosen() == 0)
        return;
    TLapTableInfoDialog dlg(*tables, m_viewer.Chosen(), this);
    RunModal(dlg);
    // The info dialog's Tag is the table chosen when it closed; if it is unchanged, nothing is
    // redone.
    if (dlg.Tag() == m_viewer.Chosen())
        return;
    m_viewer.Choose(dlg.Tag());
    FillTableCombo();
    // As with the table combo, only the chart pages depend on the choice.
    if (Page() != TLapTablePage::Table)
        DrawData();
    SetupControls();
}

void TLapTableDialog::LegendBtnClick()
{
    DrawLegend();
    // The legend is modeless; raise brings it to the front if it is already open.
    m_legend->show();
    m_legend->raise();
}

void TLapTableDialog::ReportBtnClick()
{
    const TLapTableList tables = m_viewer.Shown();
    // With no shown tables there is nothing to report.
    if (tables.empty())
        return;
    TGenericReportDialog dlg(this);
    // A printer held by this dialog replaces the report dialog's own before any size is taken.
    if (m_printer)
        dlg.SetPrinter(m_printer);
    // The picture size comes from the report dialog's printer, so the printer must be set before
    // this line.
    const TPictureSize size = ReportPictureSize(*dlg.Printer());
    const std::vector<TColor> colours = m_viewer.Colours();
    const TChartFrame frame = ChartFrame(size.Width, size.Height);
    const TChartStyle style = ReportChartStyle();
    TLapTableReportPictures pictures;
    pictures.Diagram = ToPixelImage(RenderOnImage(size.Width, size.Height, [&](ICanvas& c) {
        // The report charts pass 0 where the screen passes Chosen().
        DrawChart(c, DiagramPlot(tables, frame), colours, 0, style);
    }));
    pictures.HeadToHead = ToPixelImage(RenderOnImage(size.Width, size.Height, [&](ICanvas& c) {
        DrawChart(c, HeadToHeadPlot(tables, frame), colours, 0, style);
    }));
    // The legend image is drawn at the same size as the charts.
    pictures.Legend = ToPixelImage(RenderOnImage(size.Width, size.Height, [&](ICanvas& c) {
        DrawLapTableLegend(c, m_viewer.Captions(), colours, ReportLegendStyle());
    }));
    TGenericReport report(ReportOutput::Printer, "");
    // The pictures are moved into the report and are empty afterwards.
    BuildLapTableReport(report, tables, m_viewer.TrackName(), std::move(pictures));
    // The report is a local object, and the dialog gets only its address; the dialog runs before
    // the report goes out of scope.
    dlg.SetReport(&report);
    RunModal(dlg);
}

void TLapTableDialog::HelpBtnClick()
{
    Help().ShowHelp(kLapTableHelpContext);
}

void TLapTableDialog::CloseBtnClick()
{
    // The viewer is closed and the modeless legend hidden before the form ends with accept().
    m_viewer.Close();
    m_legend->hide();
    accept();
}

} // namespace kv
