/*
 * Shows a table of stored tracks against part kinds, built by BuildPartMatrix into m_matrix, which
 * every other method reads. Each showing runs Init: the controls hide behind a progress bar that
 * advances as the builder reports, then the header and rows are filled and sized. Header clicks
 * sort m_matrix.Rows in place and redraw, so list row i is always m_matrix.Rows[i]. The
 * double-click handler relies on this when it stores the picked track in m_tag and accepts. Report
 * and the section-count editor work from the same matrix, and after the editor closes, Init
 * measures every track again.
 */
#include "planner/ui/PartMatrixDlg.h"

#include <algorithm>
#include <initializer_list>

#include <QHBoxLayout>
#include <QPalette>
#include <QHeaderView>
#include <QProgressBar>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/ManageSectionCountDlg.h"

namespace kv {

namespace {
constexpr int kMinClientWidth = 563;
constexpr int kMinClientHeight = 389;
} // namespace

// Uses the tracks from Tracks() and the catalogue from TrackSystems(); both are held by reference.
TPartMatrixDialog::TPartMatrixDialog(QWidget* parent) : TPartMatrixDialog(Tracks(), TrackSystems(), parent)
{
}

TPartMatrixDialog::TPartMatrixDialog(TTracks& tracks, TTrackSystems& catalogue, QWidget* parent)
    : QDialog(parent), m_tracks(tracks), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("PartMatrixDialog"));
    ListView1 = Named(new QTreeWidget(this), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setUniformRowHeights(true);
    // Qt's own sorting stays off, and header clicks go to ColumnClick instead, so the list order
    // always matches m_matrix.Rows.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    Button1 = Named(new TmxFlatButton(this), "Button1");
    Button1->SetModalResult(ModalResult::OK);
    Button1->setDefault(true);
    ReportBtn = Named(new TmxFlatButton(this), "ReportBtn");
    ReportBtn->setAutoDefault(false);
    SectionAvailabilityBtn = Named(new TmxFlatButton(this), "SectionAvailabilityBtn");
    SectionAvailabilityBtn->setAutoDefault(false);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(ReportBtn);
    buttons->addWidget(SectionAvailabilityBtn);
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ListView1, 1);
    root->addLayout(buttons);
    root->addWidget(ProgressBar1);
    setMinimumSize(kMinClientWidth, kMinClientHeight);
    resize(700, 420);

    ConnectGuarded(ListView1->header(), &QHeaderView::sectionClicked, this,
                   [this](int column) { ColumnClick(column); });
    ConnectGuarded(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    ConnectGuarded(SectionAvailabilityBtn, &QPushButton::clicked, this, [this] { SectionAvailabilityBtnClick(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
}

void TPartMatrixDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "PartMatrix"));
    Button1->setText(Msg("ChampionshipResultDlg", "OK"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    HelpBtn->setText(MsgEllipsis("ChampionshipsDlg", "Help"));
    SectionAvailabilityBtn->setText(MsgEllipsis("SectionCountDialog", "SectionAvailable"));
    // Only column 0's title is set here, and only once the list has columns; Init sets every title
    // again.
    if (ListView1->columnCount() > 0)
        ListView1->headerItem()->setText(0, Msg("ChampionshipsDlg", "Track"));
}

void TPartMatrixDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every showing rebuilds the matrix, measuring all tracks anew.
    GuardedCall([this] { Init(); });
}

void TPartMatrixDialog::ShowControls(bool on)
{
    // The list and buttons give way to the progress bar while measuring, and come back afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{ListView1, Button1, ReportBtn, SectionAvailabilityBtn, HelpBtn})
        w->setVisible(on);
    ProgressBar1->setVisible(!on);
}

void TPartMatrixDialog::Init()
{
    ShowControls(false);
    // One step per track; with no tracks, max keeps the range 0..0 instead of 0..-1.
    ProgressBar1->setRange(0, std::max(0, m_tracks.Count() - 1));
    ProgressBar1->setValue(0);
    // Drops the sort state kept from the previous matrix before a new one replaces it.
    m_sort.Forget();
    m_matrix = BuildPartMatrix(
        m_tracks, m_catalogue, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); },
        MeasureOptionsOf(KVGlobals()));
    // Column 0 is the track caption, followed by one title per matrix column, so setColumnCount
    // matches the cells each row produces.
    QStringList titles{Msg("ChampionshipsDlg", "Track")};
    for (const std::string& c : m_matrix.Columns)
        titles << QString::fromStdString(c);
    ListView1->clear();
    ListView1->setColumnCount(static_cast<int>(titles.size()));
    ListView1->setHeaderLabels(titles);
    for (int c = 1; c < ListView1->columnCount(); ++c)
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ShowRows();
    ListView1->header()->setSectionResizeMode(QHeaderView::Interactive);
    ShowControls(true);
    // Each column as wide as its title and its cells, measured now that the
    // list is shown; the user may change them afterwards.
    for (int c = 0; c < ListView1->columnCount(); ++c)
        ListView1->resizeColumnToContents(c);
}

void TPartMatrixDialog::ShowRows()
{
    // Rebuilds every item from m_matrix.Rows in their current order; odd rows counted from 0 take
    // the first colour.
    ListView1->clear();
    const bool colorize = KVGlobals().ColorizeTables;
    const QColor window = ListView1->palette().color(QPalette::Base);
    const QColor first = colorize ? QColor::fromRgb(QRgbFromColor(KVGlobals().TableColor1)) : window;
    const QColor second = colorize ? QColor::fromRgb(QRgbFromColor(KVGlobals().TableColor2)) : window;
    QList<QTreeWidgetItem*> items;
    for (size_t i = 0; i < m_matrix.Rows.size(); ++i) {
        const TPartMatrixRow& row = m_matrix.Rows[i];
        QStringList cells{QString::fromStdString(row.Caption)};
        for (int32_t n : row.Cells)
            cells << QString::number(n);
        auto* item = new QTreeWidgetItem(cells);
        const QColor back = i % 2 == 1 ? first : second;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            item->setBackground(c, back);
            if (c > 0)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        items.push_back(item);
    }
    ListView1->addTopLevelItems(items);
}

void TPartMatrixDialog::ColumnClick(int column)
{
    // The column index comes straight from the header, column 0 being the track caption; the rows
    // are sorted in place, then redrawn.
    m_sort.Sort(m_matrix.Rows, column);
    ShowRows();
}

void TPartMatrixDialog::ListView1DblClick()
{
    // With no current item, indexOfTopLevelItem gives -1, which the check below rejects.
    const int row = ListView1->indexOfTopLevelItem(ListView1->currentItem());
    if (row < 0 || static_cast<size_t>(row) >= m_matrix.Rows.size())
        return;
    // Valid because ShowRows adds items in m_matrix.Rows order and Qt sorting is off.
    m_tag = m_matrix.Rows[static_cast<size_t>(row)].Track;
    accept();
}

void TPartMatrixDialog::ReportBtnClick()
{
    // The report lives on this stack frame; the dialog gets a pointer to it and runs modally
    // before the report goes out of scope.
    TGenericReport report(ReportOutput::Printer, "");
    FillPartMatrixReport(m_matrix, GMA().GetMessageEllipsis("Main", "PartMatrix"),
                         GMA().GetMessage("ChampionshipsDlg", "Track"), report);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TPartMatrixDialog::SectionAvailabilityBtnClick()
{
    TManageSectionCountDialog dialog(m_catalogue, this);
    RunModal(dialog);
    // Rebuilds after the editor closes, so that the captions and cells follow the edited counts.
    Init();
}

} // namespace kv
