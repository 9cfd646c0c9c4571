/*
 * Builds the four dialogs the race runners use between heats and turns their buttons into choices.
 * The two standings dialogs close with a modal result, which Choice maps to the runner's choice.
 * The per-lane distance dialog keeps the rows it was given and hands them back with the spin-box
 * values. The per-participant dialog keeps a last valid value per row, so text that does not parse
 * is never accepted. Each constructor builds its widgets and calls TranslateCaptions last.
 */
#include "timing/ui/RaceResultDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatFloatSpinEdit.h"
#include "core/MyMath.h"
#include "core/UserInterface.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"

namespace kv {

namespace {

// Help topics for the Help buttons: the knock-out standings use the first, both distance dialogs
// the second.
constexpr int kKOHelpContext = 25050;
constexpr int kClubHelpContext = 25070;
// Closed by its Abort button (the third modal result).
constexpr int kAbortResult = 3;
// Two decimals in a field at least five characters wide, shared by the spin boxes and by
// FractionText.
constexpr int kFractionDecimals = 2;
constexpr int kFractionWidth = 5;
constexpr unsigned kLaneLabelBack = 0x808080;

// A Help button whose click opens the topic `context` through GuardedCall.
TmxFlatButton* HelpButton(QWidget* parent, int context)
{
    auto* b = Button(parent, QStringLiteral("HelpBtn"));
    QObject::connect(b, &QPushButton::clicked, parent, [context] { GuardedCall([context] { Help().ShowHelp(context); }); });
    return b;
}

// The leading stretch pushes the buttons to the right end of the row.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* w : widgets)
        row->addWidget(w);
    return row;
}

QString LaneCaption(int lane)
{
    return Msg("EditTrackDlg", "Lane") + QLatin1Char(' ') + QString::number(lane);
}

} // namespace

// Fixed-point with two decimals, padded on the left to five characters. For example, 3.456 becomes
// " 3.46". Longer values are never cut.
QString FractionText(double value)
{
    return QStringLiteral("%1").arg(value, kFractionWidth, 'f', kFractionDecimals);
}

// --- Knock-out standings -------------------------------------------------------------

TTimingKORaceResultDlg::TTimingKORaceResultDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingKORaceResultDlg"));
    auto* grid = new QGridLayout;
    // One grid row per lane. Column 0 holds the name and takes the spare width; column 1 holds the
    // value, right-aligned. Index k is the lane number minus one.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t k = static_cast<size_t>(n - 1);
        DriverLabel[k] = Named(new QLabel(this), QStringLiteral("DriverLabel%1").arg(n));
        DriverWins[k] = Named(new QLabel(this), QStringLiteral("DriverWins%1").arg(n));
        DriverWins[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(DriverLabel[k], n - 1, 0);
        grid->addWidget(DriverWins[k], n - 1, 1);
    }
    grid->setColumnStretch(0, 1);
    RacesDoneLabel = Named(new QLabel(this), "RacesDoneLabel");
    // Each button closes the dialog with its own result, which Choice reads: OK means Continue,
    // Cancel means Cancel, and kAbortResult from the End button means Quit.
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    OKBtn->setDefault(true);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    EndBtn = Button(this, QStringLiteral("EndBtn"), kAbortResult);
    HelpBtn = HelpButton(this, kKOHelpContext);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(RacesDoneLabel);
    root->addLayout(Row({OKBtn, HelpBtn}));
    root->addLayout(Row({CancelBtn, EndBtn}));
    // Fixed size, so the dialog shrinks and grows with the rows Fill shows or hides.
    root->setSizeConstraint(QLayout::SetFixedSize);
    TranslateCaptions();
}

void TTimingKORaceResultDlg::TranslateCaptions()
{
    setWindowTitle(Msg("TimingClubRaceResultDialog", "Standings"));
    OKBtn->setText(Msg("TimingKORaceResultDlg", "Continue"));
    // Fill sets the Cancel caption from the view. A later retranslation leaves that caption alone
    // and only supplies one while none is set.
    if (CancelBtn->text().isEmpty())
        CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    EndBtn->setText(Msg("Main", "Quit"));
}

void TTimingKORaceResultDlg::Fill(const TKOResultView& view)
{
    // Goes over every lane slot, so the view's Drivers, Values and Shown need at least
    // kSessionLaneCount entries. Hidden rows still get their texts.
    for (size_t k = 0; k < DriverLabel.size(); ++k) {
        DriverLabel[k]->setText(QText(view.Drivers[k]));
        DriverWins[k]->setText(QText(view.Values[k]));
        DriverLabel[k]->setVisible(view.Shown[k]);
        DriverWins[k]->setVisible(view.Shown[k]);
    }
    RacesDoneLabel->setText(QText(view.RacesDone));
    CancelBtn->setText(QText(view.CancelCaption));
}

TKOResultChoice TTimingKORaceResultDlg::Choice() const
{
    // Any result other than OK or kAbortResult, including closing the window, counts as Cancel.
    switch (result()) {
    case ModalResult::OK: return TKOResultChoice::Continue;
    case kAbortResult: return TKOResultChoice::Quit;
    default: return TKOResultChoice::Cancel;
    }
}

// --- Club-race standings --------------------------------------------------------------

TTimingClubRaceResultDialog::TTimingClubRaceResultDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingClubRaceResultDialog"));
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Captions and results do not pair by name. RepeatBtn returns Cancel (Restart), CancelBtn
    // returns kAbortResult (Cancel), and CloseBtn returns OK (Continue).
    RepeatBtn = Button(this, QStringLiteral("RepeatBtn"), ModalResult::Cancel);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), kAbortResult);
    CloseBtn = Button(this, QStringLiteral("CloseBtn"), ModalResult::OK);
    CloseBtn->setDefault(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Memo1, 1);
    root->addLayout(Row({RepeatBtn, CancelBtn, CloseBtn}));
    setMinimumSize(kMinClientWidth, kMinClientHeight);
    TranslateCaptions();
}

void TTimingClubRaceResultDialog::TranslateCaptions()
{
    // Fill puts the view's caption in the title, and that title is kept; only an empty title gets
    // the default.
    if (windowTitle().isEmpty())
        setWindowTitle(Msg("TimingClubRaceResultDialog", "Standings"));
    RepeatBtn->setText(Msg("TimingClubRaceResultDialog", "Restart"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    CloseBtn->setText(Msg("TimingKORaceResultDlg", "Continue"));
}

void TTimingClubRaceResultDialog::Fill(const TClubResultView& view)
{
    setWindowTitle(QText(view.Caption));
    QStringList lines;
    for (const std::string& line : view.Lines)
        lines.push_back(QText(line));
    // One text line per view line; NoWrap keeps long lines whole.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    CancelBtn->setEnabled(view.CancelEnabled);
}

TClubResultChoice TTimingClubRaceResultDialog::Choice() const
{
    // Any result other than OK or kAbortResult, including closing the window, counts as Restart.
    switch (result()) {
    case ModalResult::OK: return TClubResultChoice::Continue;
    case kAbortResult: return TClubResultChoice::Cancel;
    default: return TClubResultChoice::Restart;
    }
}

// --- Distances per lane ------------------------------------------------------------------

TTimingClubRaceFractionDialog::TTimingClubRaceFractionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingClubRaceFractionDialog"));
    auto* grid = new QGridLayout;
    // Two grid rows per lane: the lane caption and driver on row 2(n-1), and the laps entry on the
    // row below. Lane 3, for example, uses rows 4 and 5.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t k = static_cast<size_t>(n - 1);
        LaneLabel[k] = Named(new QLabel(this), QStringLiteral("LaneLabel%1").arg(n));
        // Without this, the Window colour that SetLaneColours sets would not be painted behind the
        // text.
        LaneLabel[k]->setAutoFillBackground(true);
        DriverLabel[k] = Named(new QLabel(this), QStringLiteral("DriverLabel%1").arg(n));
        LapsLitLabel[k] = Named(new QLabel(this), QStringLiteral("LapsLitLabel%1").arg(n));
        auto* edit = Named(new TmxFlatFloatSpinEdit(this), QStringLiteral("LapsEdit%1").arg(n));
        // Laps from 0 to kMaxLaps, with two decimals, stepping by one lap.
        edit->SetDecimals(kFractionDecimals);
        edit->SetIncrement(1.0);
        edit->SetMinValue(0.0);
        edit->SetMaxValue(kMaxLaps);
        edit->SetValue(0.0);
        LapsEdit[k] = edit;
        LapsLitLabel[k]->setBuddy(edit);
        grid->addWidget(LaneLabel[k], 2 * (n - 1), 0);
        grid->addWidget(DriverLabel[k], 2 * (n - 1), 1);
        grid->addWidget(LapsLitLabel[k], 2 * (n - 1) + 1, 0, Qt::AlignRight);
        grid->addWidget(edit, 2 * (n - 1) + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    OKBtn->setDefault(true);
    HelpBtn = HelpButton(this, kClubHelpContext);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(Row({OKBtn, HelpBtn}));
    root->setSizeConstraint(QLayout::SetFixedSize);
    TranslateCaptions();
}

void TTimingClubRaceFractionDialog::TranslateCaptions()
{
    setWindowTitle(Msg("TimingClubRaceFractionDialog", "AddDistances"));
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        LaneLabel[static_cast<size_t>(n - 1)]->setText(LaneCaption(n));
        LapsLitLabel[static_cast<size_t>(n - 1)]->setText(MsgColon("FastLapsDlg", "Laps"));
    }
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TTimingClubRaceFractionDialog::SetRows(const TFractionRows& rows)
{
    // Kept so that Rows can return the other fields, and the values of hidden rows, unchanged.
    // Only the first rows.size() slots are touched, so rows must not be longer than
    // kSessionLaneCount; any later slots keep their previous state.
    m_rows = rows;
    for (size_t k = 0; k < rows.size(); ++k) {
        const bool shown = rows[k].Shown;
        for (QWidget* w : {static_cast<QWidget*>(LaneLabel[k]), static_cast<QWidget*>(DriverLabel[k]),
                           static_cast<QWidget*>(LapsLitLabel[k]), static_cast<QWidget*>(LapsEdit[k])})
            w->setVisible(shown);
        DriverLabel[k]->setText(QText(rows[k].Driver));
        LapsEdit[k]->SetValue(rows[k].Laps);
    }
}

TFractionRows TTimingClubRaceFractionDialog::Rows() const
{
    // Starts from the stored rows. Only shown rows take the entry's value, passed through
    // CheckValue, so hidden rows come back as they were given.
    TFractionRows rows = m_rows;
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].Shown)
            rows[k].Laps = LapsEdit[k]->CheckValue(LapsEdit[k]->Value());
    return rows;
}

void TTimingClubRaceFractionDialog::SetLaneColours(const std::array<QColor, kSessionLaneCount>& colours)
{
    // Each lane label gets the fixed background kLaneLabelBack, with its lane's colour for the
    // text.
    for (size_t k = 0; k < colours.size(); ++k) {
        QPalette pal = LaneLabel[k]->palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(kLaneLabelBack));
        pal.setColor(QPalette::WindowText, colours[k]);
        LaneLabel[k]->setPalette(pal);
    }
}

// --- Distances per participant ----------------------------------------------------------

TTimingClubRaceEndFractionDialog::TTimingClubRaceEndFractionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingClubRaceEndFractionDialog"));
    EditGrid = Named(new QTableWidget(this), "EditGrid");
    // Column 0 holds the names and stretches; column 1 holds the values. Row 0 serves as the
    // heading row, since the real headers are hidden.
    EditGrid->setColumnCount(2);
    EditGrid->verticalHeader()->hide();
    EditGrid->horizontalHeader()->hide();
    EditGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    EditGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ResetBtn = Button(this, QStringLiteral("ResetBtn"));
    // OK has no modal result of its own: OKBtnClick takes the values first and then closes with
    // OK.
    OKBtn = Button(this, QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    HelpBtn = HelpButton(this, kClubHelpContext);
    auto* root = new QVBoxLayout(this);
    root->addWidget(EditGrid, 1);
    root->addLayout(Row({ResetBtn, OKBtn, HelpBtn}));
    ConnectGuarded(ResetBtn, &QPushButton::clicked, this, &TTimingClubRaceEndFractionDialog::FillValues);
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TTimingClubRaceEndFractionDialog::OKBtnClick);
    // Every change of current cell checks the row being left before anything else.
    ConnectGuarded(EditGrid, &QTableWidget::currentCellChanged, this,
                   [this](int row, int, int, int) { EditGridSelectCell(row); });
    TranslateCaptions();
}

void TTimingClubRaceEndFractionDialog::TranslateCaptions()
{
    setWindowTitle(Msg("TimingClubRaceFractionDialog", "AddDistances"));
    ResetBtn->setText(Msg("TimingLapTimeEditDialog", "Reset"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // Before SetRows the grid has no rows, so there are no heading items to set.
    if (EditGrid->rowCount() > 0) {
        EditGrid->item(0, 0)->setText(Msg("ChampionshipResultDlg", "Driver"));
        EditGrid->item(0, 1)->setText(Msg("FastLapsDlg", "Laps"));
    }
}

void TTimingClubRaceEndFractionDialog::SetRows(const TEndFractionRows& rows)
{
    m_rows = rows;
    // One value per driver: extra values are dropped, and missing ones are added as 0.
    m_rows.Values.resize(m_rows.Drivers.size());
    // The blocker lasts until SetRows returns, so neither the rebuild nor the setCurrentCell call
    // below reaches EditGridSelectCell. That is why m_currentRow is set by hand.
    const QSignalBlocker quiet(EditGrid);
    EditGrid->setRowCount(static_cast<int>(m_rows.Drivers.size()) + 1);
    // Headings and names are read-only; only the value column can be edited.
    auto fixed = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    EditGrid->setItem(0, 0, fixed(QString()));
    EditGrid->setItem(0, 1, fixed(QString()));
    // Grid row i + 1 holds driver i. Row 0 gets its heading texts from the TranslateCaptions call
    // below.
    for (size_t i = 0; i < m_rows.Drivers.size(); ++i) {
        EditGrid->setItem(static_cast<int>(i) + 1, 0, fixed(QText(m_rows.Drivers[i])));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        EditGrid->setItem(static_cast<int>(i) + 1, 1, value);
    }
    TranslateCaptions();
    FillValues();
    m_currentRow = 1;
    EditGrid->setCurrentCell(1, 1);
}

void TTimingClubRaceEndFractionDialog::FillValues()
{
    // Also resets the fallbacks, so Reset throws away every edit and returns to the values SetRows
    // gave.
    m_lastValid = m_rows.Values;
    const QSignalBlocker quiet(EditGrid);
    for (size_t i = 0; i < m_rows.Values.size(); ++i)
        EditGrid->item(static_cast<int>(i) + 1, 1)->setText(FractionText(m_rows.Values[i]));
}

void TTimingClubRaceEndFractionDialog::CheckRow(int row)
{
    // Ignores row 0 (the headings) and any row past the drivers.
    if (row < 1 || row > static_cast<int>(m_lastValid.size()))
        return;
    QTableWidgetItem* cell = EditGrid->item(row, 1);
    double value = 0.0;
    int32_t code = 0;
    TextToDouble(StdText(cell->text()), value, code);
    const size_t i = static_cast<size_t>(row - 1);
    // A code of 0 means the text parsed, and the number becomes the row's new fallback. Otherwise
    // the cell shows its last valid value again, with the grid's signals blocked while it is
    // rewritten.
    if (code == 0) {
        m_lastValid[i] = value;
    } else {
        const QSignalBlocker quiet(EditGrid);
        cell->setText(FractionText(m_lastValid[i]));
    }
}

void TTimingClubRaceEndFractionDialog::EditGridSelectCell(int row)
{
    // The row being left is checked before m_currentRow moves on.
    CheckRow(m_currentRow);
    m_currentRow = row;
}

void TTimingClubRaceEndFractionDialog::OKBtnClick()
{
    // Parses every cell again instead of relying on CheckRow, so a valid edit still sitting in the
    // current row counts. A cell that does not parse takes its last valid value: a cell reading
    // "x" with last valid 2.5 stores 2.5.
    for (size_t i = 0; i < m_rows.Values.size(); ++i) {
        double value = 0.0;
        int32_t code = 0;
        TextToDouble(StdText(EditGrid->item(static_cast<int>(i) + 1, 1)->text()), value, code);
        m_rows.Values[i] = code == 0 ? value : m_lastValid[i];
    }
    done(ModalResult::OK);
}

} // namespace kv
