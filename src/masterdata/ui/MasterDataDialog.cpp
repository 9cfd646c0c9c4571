/*
 * Implements the shared one-record form: a left column with the picker, a framed field grid and an
 * extra area, an optional side column, and a right column of buttons. m_index is the shown record,
 * 1-based, and 0 means nothing where the kind allows it. SetupRecord clamps m_index to the table,
 * refills the picker and calls the subclass's ShowFields and UpdateButtons. Moving, picking,
 * opening the list and closing all run Store first and stay on the record when it is refused.
 * Every child dialog is followed by Reactivate, which redraws the record from the table and
 * repeats the usage question.
 */
#include "masterdata/ui/MasterDataDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "controls/ArrowGlyphs.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatGroupBox.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/ManageListDialog.h"

namespace kv {

namespace {

constexpr int kPickerLines = 24;
constexpr int kNavButtonWidth = 26;
constexpr int kButtonWidth = 110;

} // namespace

TMasterDataDialog::TMasterDataDialog(QWidget* parent, const TFormKind& kind) : QDialog(parent), m_kind(kind)
{
    // CustomizeWindowHint without a close-button hint leaves a title bar with no close box.
    if (m_kind.closeBox)
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Initial position; BeforeInit and the clamp in SetupRecord may change it.
    m_index = m_kind.mayShowNothing ? 0 : 1;

    Label6 = new QLabel(this);
    RecCombo = new TmxFlatComboBox(this);
    RecCombo->setMaxVisibleItems(kPickerLines);
    RecCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    RecCombo->setMinimumContentsLength(24);
    Prev = new TmxFlatButton(this);
    Prev->SetGlyph(ArrowGlyph(TArrowDirection::Left));
    Prev->setFixedWidth(kNavButtonWidth);
    Next = new TmxFlatButton(this);
    Next->SetGlyph(ArrowGlyph(TArrowDirection::Right));
    Next->setFixedWidth(kNavButtonWidth);
    Add = new TmxFlatButton(this);
    Remove = new TmxFlatButton(this);
    FastLapsBtn = new TmxFlatButton(this);
    ReportBtn = new TmxFlatButton(this);
    OKBtn = new TmxFlatButton(this);
    OKBtn->setDefault(true);
    ListBtn = new TmxFlatButton(this);
    HelpBtn = new TmxFlatButton(this);
    // Only OKBtn is the default and the others lose autoDefault, so Enter in a field presses Close
    // and not the focused button.
    for (TmxFlatButton* b : {Add, Remove, FastLapsBtn, ReportBtn, OKBtn, ListBtn, HelpBtn}) {
        b->setMinimumWidth(kButtonWidth);
        b->setAutoDefault(false);
    }
    Prev->setAutoDefault(false);
    Next->setAutoDefault(false);

    auto* picker = new QGridLayout;
    picker->addWidget(Label6, 0, 0, 1, 3);
    picker->addWidget(RecCombo, 1, 0);
    picker->addWidget(Prev, 1, 1);
    picker->addWidget(Next, 1, 2);
    picker->setColumnStretch(0, 1);
    // Label6 is hidden along with the picker; a form without a picker may show it and use it
    // elsewhere.
    if (!m_kind.hasPicker) {
        Label6->hide();
        RecCombo->hide();
    }

    m_bevel = new TmxFlatBevel(this);
    m_bevel->SetShape(bsFrame);
    m_fields = new QGridLayout(m_bevel);
    m_fields->setColumnStretch(1, 1);
    m_fields->setHorizontalSpacing(8);

    m_extra = new QVBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(picker);
    left->addWidget(m_bevel);
    left->addLayout(m_extra);
    left->addStretch(1);

    m_side = new QVBoxLayout;

    auto* right = new QVBoxLayout;
    right->addWidget(Add);
    right->addWidget(Remove);
    right->addWidget(ListBtn);
    right->addWidget(FastLapsBtn);
    right->addWidget(ReportBtn);
    right->addStretch(1);
    right->addWidget(HelpBtn);
    right->addWidget(OKBtn);

    auto* root = new QHBoxLayout(this);
    root->addLayout(left, 1);
    root->addLayout(m_side);
    root->addLayout(right);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user can't resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Disabled until SetFastLapsOpener hands over an opener, and hidden for kinds without a
    // fast-lap filter.
    FastLapsBtn->setEnabled(false);
    FastLapsBtn->setVisible(m_kind.fastLapsFilter != nullptr);

    ConnectGuarded(Add, &QPushButton::clicked, this, &TMasterDataDialog::AddClicked);
    ConnectGuarded(Remove, &QPushButton::clicked, this, &TMasterDataDialog::RemoveClicked);
    ConnectGuarded(Prev, &QPushButton::clicked, this, &TMasterDataDialog::PrevClicked);
    ConnectGuarded(Next, &QPushButton::clicked, this, &TMasterDataDialog::NextClicked);
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TMasterDataDialog::CloseClicked);
    ConnectGuarded(ListBtn, &QPushButton::clicked, this, &TMasterDataDialog::ListBtnClick);
    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, &TMasterDataDialog::ReportBtnClick);
    ConnectGuarded(FastLapsBtn, &QPushButton::clicked, this, &TMasterDataDialog::FastLapsBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TMasterDataDialog::HelpBtnClick);
    ConnectGuarded(RecCombo, &QComboBox::activated, this, &TMasterDataDialog::RecComboChange);
}

void TMasterDataDialog::AddField(QWidget* caption, QWidget* control, QWidget* unit)
{
    // The first control added becomes the key field that FocusKeyField returns to.
    if (!m_keyField)
        m_keyField = control;
    m_fields->addWidget(caption, m_fieldRows, 0);
    if (unit) {
        m_fields->addWidget(control, m_fieldRows, 1);
        m_fields->addWidget(unit, m_fieldRows, 2);
    } else {
        // Without a unit label the control spans both the control column and the unit column.
        m_fields->addWidget(control, m_fieldRows, 1, 1, 2);
    }
    ++m_fieldRows;
}

void TMasterDataDialog::AddFieldWidget(QWidget* control)
{
    m_fields->addWidget(control, m_fieldRows, 1, 1, 2);
    ++m_fieldRows;
}

void TMasterDataDialog::FocusKeyField()
{
    if (m_keyField && m_keyField->isEnabled())
        m_keyField->setFocus(Qt::OtherFocusReason);
}

void TMasterDataDialog::TranslateCaptions()
{
    Add->setText(Msg("EditTrackDlg", "Add"));
    Remove->setText(Msg("ChampionshipsDlg", "Delete"));
    FastLapsBtn->setText(MsgEllipsis("ManageCarsDlg", "BestLaptimes"));
    ReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    OKBtn->setText(Msg("ChampionshipsDlg", "Close"));
    ListBtn->setText(MsgEllipsis("ManageCarsDlg", "List"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TMasterDataDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // PrepareShownForm runs Init for the shown form. Unless the show came from the window system,
    // the focus then goes to the first tab stop inside the fields frame.
    PrepareShownForm(*this, e, [this] { Init(); }, TabPath::FromLayout);
    if (!e->spontaneous())
        if (QWidget* first = FirstTabStop(m_bevel))
            first->setFocus(Qt::OtherFocusReason);
}

void TMasterDataDialog::keyPressEvent(QKeyEvent* e)
{
    // Plain Esc goes to EscapePressed, which stores and closes with OK, instead of QDialog's
    // reject.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        GuardedCall([this] { EscapePressed(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TMasterDataDialog::reject()
{
    // Without a close box, reject acts like Esc, so these ways out also store what the table
    // accepts.
    if (!m_kind.closeBox) {
        GuardedCall([this] { EscapePressed(); });
        return;
    }
    QDialog::reject();
}

void TMasterDataDialog::Init()
{
    BeforeInit();
    Reactivate();
}

void TMasterDataDialog::Reactivate()
{
    SetupRecord();
    AskUsage();
}

void TMasterDataDialog::AskUsage()
{
    // Only kinds with a usage flag ask, and only while that flag is off; answering Yes turns it
    // on.
    if (!m_kind.usage)
        return;
    TBasicDataUsage& usage = BasicDataUsage();
    if (usage.GetUsed(*m_kind.usage))
        return;
    const std::string text = GMA().GetMessage(m_kind.pluralGroup, m_kind.pluralKey) + " " +
                             GMA().GetMessage("BasicDataUsageDialog", "AreCurrentlyNotUsed");
    if (ShowMessage(text, TMsgDlgType::Confirmation, MsgButtons::YesNo) == ModalResult::Yes)
        usage.SetUsed(*m_kind.usage, true);
}

void TMasterDataDialog::SetupRecord()
{
    EnsureOneDefault();
    const int count = RecordCount();
    // The lower bound is 0 when the kind may show nothing or the table is empty, and 1 otherwise;
    // the upper bound is the count. For example, a kind without position 0, with 3 records and
    // index 0, moves to 1; an empty table always gives 0.
    m_index = std::clamp(m_index, m_kind.mayShowNothing || count == 0 ? 0 : 1, count);
    if (m_kind.hasPicker) {
        const QSignalBlocker block(RecCombo);
        RecCombo->clear();
        for (const std::string& text : PickerTexts())
            RecCombo->addItem(QText(text));
        // Record i is combo item i-1, so position 0 sets index -1, an empty selection.
        RecCombo->setCurrentIndex(m_index - 1);
    }
    ShowFields();
    UpdateButtons();
}

void TMasterDataDialog::UpdateButtons()
{
    const int count = RecordCount();
    // Base rules: Remove and List need at least two records, so these forms never delete their
    // last record.
    Prev->setEnabled(m_index > 1);
    Next->setEnabled(m_index < count);
    Remove->setEnabled(count > 1);
    ListBtn->setEnabled(count > 1);
}

bool TMasterDataDialog::Store()
{
    // Check runs first, so CommitFields only sees fields that passed; a refusal from the commit
    // itself puts the focus back on the key field.
    if (!AcceptFormCheck(Check()))
        return false;
    if (CommitFields())
        return true;
    FocusKeyField();
    return false;
}

void TMasterDataDialog::AddClicked()
{
    if (!AcceptFormCheck(CheckAdd()))
        return;
    // Lets the form notice a refused add: if the count is unchanged afterwards, the cursor returns
    // to the key field.
    const int before = RecordCount();
    AddFromFields();
    // A result of 0 from FindEnteredRecord keeps the current position.
    if (const int k = FindEnteredRecord(); k > 0)
        m_index = k;
    SetupRecord();
    if (RecordCount() == before)
        FocusKeyField();
}

void TMasterDataDialog::RemoveClicked()
{
    // Nothing to delete at position 0.
    if (m_index < 1)
        return;
    if (m_kind.askBeforeDelete &&
        ShowMessage(GMA().GetMessage("ManageCarsDlg", "ReallyDeleteRec"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    // After a delete the position stays, or moves to the new last record when the last one was
    // removed; a refused delete keeps it as it is.
    if (DeleteRecord(m_index))
        m_index = std::min(m_index, RecordCount());
    SetupRecord();
}

void TMasterDataDialog::PrevClicked()
{
    if (!Store())
        return;
    // Steps back, but not below 1, or not below 0 when the table is empty. For example, index 1
    // with count 5 gives max(0, 1) = 1, and index 0 with count 0 gives 0.
    m_index = std::max(m_index - 1, std::min(1, RecordCount()));
    SetupRecord();
}

void TMasterDataDialog::NextClicked()
{
    if (!Store())
        return;
    // Next never goes past the last record.
    m_index = std::min(m_index + 1, RecordCount());
    SetupRecord();
}

void TMasterDataDialog::RecComboChange(int item)
{
    // The store may re-sort the table: follow the picked record by its text.
    const std::vector<std::string> before = PickerTexts();
    const bool pickedOther = item + 1 != m_index;
    // On a refused store the combo goes back to the shown record and the pick is dropped.
    if (!Store()) {
        const QSignalBlocker block(RecCombo);
        RecCombo->setCurrentIndex(m_index - 1);
        return;
    }
    int index = item + 1;
    // Only a pick of another record is looked up, by its old text among the new texts. With
    // duplicate texts the first match wins, and a text no longer found keeps the plain position.
    // For example, picking item 2 when the store made the shown record sort after it finds that
    // text at item 1, which gives index 2.
    if (pickedOther && item >= 0 && item < static_cast<int>(before.size())) {
        const std::vector<std::string> after = PickerTexts();
        const auto it = std::find(after.begin(), after.end(), before[static_cast<size_t>(item)]);
        if (it != after.end())
            index = static_cast<int>(it - after.begin()) + 1;
    }
    m_index = index;
    SetupRecord();
}

void TMasterDataDialog::CloseClicked()
{
    if (!Store())
        return;
    // Checks the default again after the store, then closes with OK.
    EnsureOneDefault();
    done(ModalResult::OK);
}

void TMasterDataDialog::EscapePressed()
{
    // The refusal has been shown; what the table would not take is dropped.
    if (Store())
        EnsureOneDefault();
    // Closes with OK even when the store was refused.
    done(ModalResult::OK);
}

void TMasterDataDialog::ListBtnClick()
{
    if (!Store())
        return;
    // An empty table opens no list.
    if (RecordCount() == 0)
        return;
    TManageListDialog list(this);
    list.SetItems(ListTexts());
    const int result = RunModal(list);
    // SelectedIndex -1 becomes 0, which keeps the current position, and Cancel keeps it as well.
    const int picked = list.SelectedIndex() + 1;
    if (result == ModalResult::OK && picked > 0)
        m_index = picked;
    // Reactivate rather than SetupRecord, so the usage question is asked again as after every
    // child dialog.
    Reactivate();
}

void TMasterDataDialog::ReportBtnClick()
{
    // The report is built afresh from the tables on each click; the dialog gets its address and
    // runs modally while the report is still alive.
    TGenericReport report(ReportOutput::Printer, "");
    BuildReport(report);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
    Reactivate();
}

void TMasterDataDialog::SetFastLapsOpener(TFastLapsOpener opener)
{
    m_fastLaps = std::move(opener);
    FastLapsBtn->setEnabled(static_cast<bool>(m_fastLaps));
}

void TMasterDataDialog::FastLapsBtnClick()
{
    // Edits not stored stay unstored: the form shows the record afresh.
    if (!m_fastLaps || !m_kind.fastLapsFilter)
        return;
    TFastLapsPreselection preselection;
    // The kind's member pointer selects which filter of the preselection receives the shown
    // position.
    preselection.*m_kind.fastLapsFilter = m_index;
    m_fastLaps(*this, preselection);
    Reactivate();
}

void TMasterDataDialog::HelpBtnClick() { Help().ShowHelp(m_kind.helpContext); }

} // namespace kv
