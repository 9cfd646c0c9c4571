/*
 * Edits the owned counts of one track system at a time in a two-column grid of names and counts.
 * The combo lists the catalogue's system names. Each change of choice first stores the grid into
 * the system it showed, found by m_systemId, then takes the new system's id and rebuilds m_rows
 * and the grid from that system. Close also stores before accepting. Column widths follow the
 * grid's viewport on every show and resize.
 */
#include "planner/ui/ManageSectionCountDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

// Row height in pixels, set as the vertical header's default section size.
constexpr int kRowHeight = 18;
// Fixed row colours for the count column; they do not follow the global table colours.
const QColor kOddRow(238, 238, 255);
const QColor kEvenRow(255, 255, 221);

} // namespace

// Works on the program-wide track system catalogue.
TManageSectionCountDialog::TManageSectionCountDialog(QWidget* parent)
    : TManageSectionCountDialog(TrackSystems(), parent)
{
}

TManageSectionCountDialog::TManageSectionCountDialog(TTrackSystems& catalogue, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ManageSectionCountDialog"));
    TSysCombo = Named(new QComboBox(this), "TSysCombo");
    EditGrid = Named(new QTableWidget(this), "EditGrid");
    EditGrid->setColumnCount(2);
    EditGrid->verticalHeader()->hide();
    EditGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    EditGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    EditGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    // Help does not become the default button when it has focus, so Enter does not open help.
    HelpBtn->setAutoDefault(false);

    auto* buttons = ButtonRow({CloseBtn}, {HelpBtn}, CloseBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(TSysCombo);
    root->addWidget(EditGrid, 1);
    root->addLayout(buttons);

    ConnectGuarded(TSysCombo, &QComboBox::currentIndexChanged, this, [this] { TSysComboChange(); });
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
    resize(420, 460);
    FillFromModel();
}

void TManageSectionCountDialog::FillFromModel()
{
    {
        // Blocked so that clearing and refilling the combo does not run TSysComboChange for each
        // index change; it is called once below.
        const QSignalBlocker quiet(TSysCombo);
        TSysCombo->clear();
        std::vector<std::string> names;
        m_catalogue.FillNameList(names);
        for (const std::string& name : names)
            TSysCombo->addItem(QString::fromStdString(name));
    }
    // With the id reset, the Store at the start of TSysComboChange writes nothing, so the grid's
    // old rows are dropped rather than stored.
    m_systemId = -1;
    TSysComboChange();
}

void TManageSectionCountDialog::TranslateCaptions()
{
    setWindowTitle(Msg("SectionCountDialog", "SectionAvailable"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    EditGrid->setHorizontalHeaderLabels(
        {Msg("PartListDialog", "Section"), Msg("ManageGlobalsDlg", "Count")});
}

void TManageSectionCountDialog::TSysComboChange()
{
    // Store must run before m_systemId changes, because it writes into the system that the id
    // still names.
    Store();
    const TTrackSystem* system = m_catalogue.GetSystem(TSysCombo->currentIndex());
    // Without a system the id becomes -1, so BuildGrid shows no rows and later Stores write
    // nothing.
    m_systemId = system ? system->Id : -1;
    BuildGrid();
}

void TManageSectionCountDialog::CloseBtnClick()
{
    Store();
    accept();
}

void TManageSectionCountDialog::BuildGrid()
{
    // The system is looked up again by id each time; the id is kept as an int so that -1 can mean
    // none, and is narrowed to uint8_t for FindById.
    const TTrackSystem* system = m_systemId >= 0 ? m_catalogue.FindById(static_cast<uint8_t>(m_systemId)) : nullptr;
    // m_rows and the grid rows match index for index, and Store pairs each row with its cell in
    // column 1 on that basis.
    m_rows = system ? OwnedCountRows(*system) : std::vector<TOwnedCountRow>{};
    EditGrid->clearContents();
    EditGrid->setRowCount(static_cast<int>(m_rows.size()));
    // Read once per build, so a change of the setting shows only when the grid is rebuilt.
    const bool colorize = KVGlobals().ColorizeTables;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int r = static_cast<int>(i);
        auto* name = new QTableWidgetItem(QString::fromStdString(m_rows[i].Name));
        // Only enabled: a name cannot be selected or edited, only its count.
        name->setFlags(Qt::ItemIsEnabled);
        auto* count = new QTableWidgetItem(QString::number(m_rows[i].Owned));
        // Only the count cell is coloured; r = 0 gets kOddRow, r = 1 kEvenRow, and so on
        // alternately.
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Grid rows count from 1 below the header row.
        if (colorize)
            count->setBackground((r + 1) % 2 == 1 ? kOddRow : kEvenRow);
        EditGrid->setItem(r, 0, name);
        EditGrid->setItem(r, 1, count);
    }
    FitColumns();
}

void TManageSectionCountDialog::Store()
{
    TTrackSystem* system = m_systemId >= 0 ? m_catalogue.FindById(static_cast<uint8_t>(m_systemId)) : nullptr;
    // When the id finds no system, the grid's edits are not stored.
    if (!system)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const QTableWidgetItem* cell = EditGrid->item(static_cast<int>(i), 1);
        // A missing cell is passed as empty text and read by StoreOwnedCount like any other text.
        StoreOwnedCount(*system, m_rows[i], cell ? cell->text().toStdString() : std::string());
    }
}

void TManageSectionCountDialog::FitColumns()
{
    const int w = EditGrid->viewport()->width();
    // Three quarters and one quarter of the viewport, less 5 pixels each; for example, w = 400
    // gives 295 and 95, with 10 pixels to spare.
    EditGrid->setColumnWidth(0, (w / 4) * 3 - 5);
    EditGrid->setColumnWidth(1, w / 4 - 5);
}

void TManageSectionCountDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    GuardedCall([this] {
        // Activated first so that the viewport already has its new size when FitColumns reads it.
        layout()->activate();
        FitColumns();
    });
}

void TManageSectionCountDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GuardedCall([this] {
        layout()->activate();
        FitColumns();
    });
}

} // namespace kv
