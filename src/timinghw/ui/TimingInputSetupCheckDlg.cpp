/*
 * Implements the read-only check dialog. A radio group offers one item per lane count from
 * kCheckMinLanes to kLaneCount. RunCheck passes the picked count, together with the current
 * set-up, to CheckInputSetup and shows each returned line in an unwrapped memo. The check runs on
 * every show and on each change the user makes to the radio group. The set-ups are held by
 * reference, so the dialog must not outlive them.
 */
#include "timinghw/ui/TimingInputSetupCheckDlg.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "timinghw/TimingInputSetupCheck.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

// One radio item per lane count; counts from 2 to 8, for instance, give 7 items, all placed in a
// single row.
constexpr int kLaneChoices = kLaneCount - kCheckMinLanes + 1;
constexpr int kMemoWidth = 640;
constexpr int kMemoHeight = 260;

} // namespace

TTimingInputSetupCheckDlg::TTimingInputSetupCheckDlg(const TTimingAllInputSetups& setups, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_setups(setups)
{
    RadioGroup1 = new TmxFlatRadioGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    QStringList items;
    for (int lanes = kCheckMinLanes; lanes <= kLaneCount; ++lanes)
        items << QString::number(lanes);
    RadioGroup1->SetItems(items);
    RadioGroup1->SetColumns(kLaneChoices);
    RadioGroup1->SetItemIndex(0);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumSize(kMemoWidth, kMemoHeight);

    CloseBtn = new TmxFlatButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    // Closing returns OK; the dialog only reads, so there is nothing to save.
    CloseBtn->SetModalResult(ModalResult::OK);

    auto* buttons = ButtonRow({CloseBtn}, CloseBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(RadioGroup1);
    root->addWidget(Memo1, 1);
    root->addLayout(buttons);

    ConnectGuarded(RadioGroup1, &TmxFlatRadioGroup::userChanged, this, &TTimingInputSetupCheckDlg::RunCheck);
    TranslateCaptions();
}

void TTimingInputSetupCheckDlg::TranslateCaptions()
{
    setWindowTitle(Msg("TimingInputSetupCheckDlg", "Check"));
    RadioGroup1->setTitle(Msg("TimingInputSetupCheckDlg", "NumLanes"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
}

int TTimingInputSetupCheckDlg::LaneCount() const
{
    // A negative index, when no item is picked, counts as the first item, so the lowest lane count
    // is checked.
    return std::max(RadioGroup1->ItemIndex(), 0) + kCheckMinLanes;
}

void TTimingInputSetupCheckDlg::RunCheck()
{
    QStringList lines;
    for (const std::string& line : CheckInputSetup(m_setups.GetCurrentSetup(), LaneCount(), GMA()))
        lines << QString::fromStdString(line);
    // The memo is replaced as a whole, so each run shows only the lines for the current lane
    // count.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TTimingInputSetupCheckDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs after the base class has handled the show, and is guarded like the connected slot.
    GuardedCall([this] { RunCheck(); });
}

} // namespace kv
