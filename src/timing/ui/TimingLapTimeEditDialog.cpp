/*
 * Lets the user correct a finished session's lap times in a grid before they go back into the
 * session. On the first showing, the dialog copies the session's lanes into a TLapTimeWork. A
 * TLapTimeEditModel built over that work feeds the table, and the table's delegate edits each cell
 * through a masked line edit. Reset copies the session afresh. Delete removes the current cell's
 * lap from the work and reloads the model. OK writes the work back through Store before closing,
 * while Cancel writes nothing into the session.
 */
#include "timing/ui/TimingLapTimeEditDialog.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/WindowPlacement.h"
#include "masterdata/MasterData.h"
#include "timing/LapTimeWork.h"
#include "timing/ui/LaneTexts.h"
#include "timing/ui/LapTimeEditModel.h"

namespace kv {

namespace {

constexpr int kMinClientWidth = 569;
constexpr int kMinClientHeight = 423;
// Each grid row has this fixed height, since the vertical header is set to Fixed below.
constexpr int kRowHeight = 18;
// SizeColumns adds this to the width of each column's header text, so a header 80 pixels wide gets
// a column 100 pixels wide.
constexpr int kHeaderExtra = 20;

// One digit of minutes, two of seconds, three of milliseconds.
class TLapTimeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The editor is parented to the view's viewport, so the view deletes it when editing ends.
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("LapTimeEdit"));
        // Each 9 in the mask takes one digit, so the model receives text with its colons in place,
        // such as 1:23:456.
        edit->setInputMask(QStringLiteral("9:99:999"));
        edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The write runs inside GuardedCall, like this dialog's other handlers.
        GuardedCall([&] { model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole); });
    }
};

} // namespace

TTimingLapTimeEditDialog::TTimingLapTimeEditDialog(TTimingSessionData& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_session(session),
      m_work(std::make_unique<TLapTimeWork>())
{
    setObjectName(QStringLiteral("TimingLapTimeEditDialog"));
    // m_work already exists from the initialiser list, and it is declared before m_model, so it is
    // also destroyed after the model built over it.
    m_model = std::make_unique<TLapTimeEditModel>(*m_work, MasterData());
    EditGrid = Named(new QTableView(this), "EditGrid");
    EditGrid->setModel(m_model.get());
    // The grid is the delegate's parent and deletes it.
    EditGrid->setItemDelegate(new TLapTimeDelegate(EditGrid));
    EditGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed means that typing a digit on a cell starts editing it straight away.
    EditGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    EditGrid->setTabKeyNavigation(true);
    EditGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    EditGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    EditGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The filter sees Delete before the view does (see eventFilter).
    EditGrid->installEventFilter(this);

    OKBtn = Button(this, QStringLiteral("OKBtn"));
    CancelBtn = Button(this, QStringLiteral("CancelBtn"));
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    ResetBtn = Button(this, QStringLiteral("ResetBtn"));
    ReportBtn = Button(this, QStringLiteral("ReportBtn"));
    DontShowCheck = Named(new TmxFlatCheckBox(this), "DontShowCheck");

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(EditGrid, 1);
    root->addLayout(ButtonRow({DontShowCheck}, {ResetBtn, ReportBtn, OKBtn, CancelBtn, HelpBtn}, OKBtn));

    // Store runs only on this path, so the session receives the edits only through OK.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        done(ModalResult::OK);
    });
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TTimingLapTimeEditDialog::HelpBtnClick);
    ConnectGuarded(ResetBtn, &QPushButton::clicked, this, &TTimingLapTimeEditDialog::ResetBtnClick);
    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, &TTimingLapTimeEditDialog::ReportBtnClick);
    ConnectGuarded(DontShowCheck, &QCheckBox::clicked, this, &TTimingLapTimeEditDialog::DontShowCheckClick);
    // This runs last because it sizes the dialog from the widths of the translated captions.
    TranslateCaptions();
}

TTimingLapTimeEditDialog::~TTimingLapTimeEditDialog() = default;

void TTimingLapTimeEditDialog::TranslateCaptions()
{
    setWindowTitle(TimingMsg("LapTableDlg", "LapTable"));
    ResetBtn->setText(TimingMsg("TimingLapTimeEditDialog", "Reset"));
    ReportBtn->setText(TimingMsg("ChampionshipResultDlg", "Report") + QStringLiteral("..."));
    DontShowCheck->setText(TimingMsg("TimingLapTimeEditDialog", "DontShow"));
    OKBtn->setText(TimingMsg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(TimingMsg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(TimingMsg("ChampionshipsDlg", "Help"));
    // Never narrower than 569 x 423, nor than the captions need.
    DontShowCheck->setMinimumWidth(DontShowCheck->sizeHint().width());
    // Activating the layout now makes minimumSize reflect the new caption widths before it is read
    // on the next line.
    layout()->activate();
    setMinimumSize(QSize(kMinClientWidth, kMinClientHeight).expandedTo(layout()->minimumSize()));
    // The window only ever grows here: one that is already larger than the minimum keeps its size.
    resize(size().expandedTo(minimumSize()));
}

void TTimingLapTimeEditDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per showing: the report's window closing keeps the edits.
    if (!m_prepared)
        GuardedCall([this] { FormActivate(); });
}

void TTimingLapTimeEditDialog::FormActivate()
{
    m_prepared = true;
    FillFromModel();
    FitToLanes();
}

void TTimingLapTimeEditDialog::FillFromModel()
{
    // The check box is the inverse of the setting, so checked means the table is not shown after
    // sessions.
    DontShowCheck->setChecked(!KVGlobals().ShowLapTableAfterSession);
    // This overwrites any edits held in the work with the session's current laps, which is all
    // Reset needs.
    m_work->CopyFromSession(m_session);
    BuildGrid();
}

void TTimingLapTimeEditDialog::FitToLanes()
{
    // Every lane column in view without scrolling, as far as the screen allows.
    int needed = EditGrid->verticalHeader()->sizeHint().width() + 2 * EditGrid->frameWidth() +
                 EditGrid->verticalScrollBar()->sizeHint().width();
    // The column widths come from SizeColumns, run through BuildGrid, so FillFromModel must come
    // before this in FormActivate.
    for (int c = 0; c < m_model->columnCount(); ++c)
        needed += EditGrid->columnWidth(c);
    const QMargins margins = layout()->contentsMargins();
    // For example, a vertical header 30 wide, a frame of 2 x 1, a scroll bar 17 wide and four
    // columns of 100 need 449, and margins of 4 + 4 make 457.
    int target = needed + margins.left() + margins.right();
    // The window manager's frame counts too, even before it is drawn.
    const QRect avail = AvailableArea(*this);
    // ExpectedFrame's width minus width() is the frame's extra width, so the framed window stays
    // within the available width.
    if (avail.isValid())
        target = std::min(target, avail.width() - (ExpectedFrame(*this).width() - width()));
    // The window widens but never narrows.
    if (target > width())
        resize(target, height());
    KeepOnScreen(*this);
}

void TTimingLapTimeEditDialog::BuildGrid()
{
    m_model->SetStriped(KVGlobals().ColorizeTables);
    m_model->Reload();
    SizeColumns();
}

void TTimingLapTimeEditDialog::SizeColumns()
{
    const QFontMetrics fm = EditGrid->horizontalHeader()->fontMetrics();
    // Every column is reset to its header width, so widths the user dragged are lost on each call.
    for (int c = 0; c < m_model->columnCount(); ++c)
        EditGrid->setColumnWidth(
            c, fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + kHeaderExtra);
}

void TTimingLapTimeEditDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Every resize re-runs SizeColumns, so the column widths stay tied to their headers.
    SizeColumns();
}

void TTimingLapTimeEditDialog::Store()
{
    m_work->WriteBack(m_session);
}

void TTimingLapTimeEditDialog::ResetBtnClick()
{
    FillFromModel();
}

void TTimingLapTimeEditDialog::DeleteLapAtCurrent()
{
    const QModelIndex current = EditGrid->currentIndex();
    if (!current.isValid())
        return;
    // The model maps the cell's column to its lane, and the row is passed as the lap.
    const int lane = m_model->LaneOf(current);
    // When DeleteLap returns false, the grid and the current cell stay as they were.
    if (!m_work->DeleteLap(lane, current.row()))
        return;
    // The position is read before Reload, after which the old index may not be valid.
    const int column = current.column();
    const int row = current.row();
    m_model->Reload();
    const int lastLap = m_work->Lane(lane).LapCount;
    // The same row is kept unless the lane now has fewer laps: row 7 in a lane left with 5 laps
    // moves to row 5.
    EditGrid->setCurrentIndex(m_model->index(std::min(row, lastLap), column));
}

bool TTimingLapTimeEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        GuardedCall([this] { DeleteLapAtCurrent(); });
        // Delete is consumed even when no lap was removed, so the view never handles the key
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTimingLapTimeEditDialog::ReportBtnClick()
{
    TGenericReport report(ReportOutput::Printer, "");
    // The report is built from the work, not the session, so it shows edits that are not yet
    // stored.
    FillLapTimeReport(report, *m_work, MasterData());
    // The report's window opens over this one; hiding a modal dialog would
    // end its modal run.
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TTimingLapTimeEditDialog::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

void TTimingLapTimeEditDialog::DontShowCheckClick()
{
    // The setting changes at once, whether the dialog later ends with OK or Cancel.
    KVGlobals().ShowLapTableAfterSession = !DontShowCheck->isChecked();
}

} // namespace kv
