/*
 * Provides six small dialogs: choosing power lanes, adding feeds automatically by count or by
 * distance, picking a layout to copy, picking a track system, renaming a track, and a progress box
 * shown while lap times are saved. Most constructors create their widgets, lay them out with a
 * button row that names its default button, and connect Help to a fixed or stored help context.
 * They then set captions through TranslateCaptions and finally derive the tab order from the
 * finished layout. Shared helpers set the standard button captions, skipping absent buttons, and
 * read whole numbers from edits with a fallback. Callers read the results through the public
 * widgets or the getters once the dialog ends.
 */
#include "planner/ui/PickDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatListBox.h"
#include "controls/Win1252Input.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/TabOrder.h"
#include "core/ui/WindowPlacement.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LayoutOperations.h"

namespace kv {

namespace {

constexpr int kHelpContextAutoFeeds = 24050;
constexpr int kHelpContextCopyLayout = 30130;
constexpr int kHelpContextMergeSystems = 22070;
// What an unreadable distance counts as.
constexpr int32_t kDefaultFeedDistance = 5;
constexpr int kListWidth = 280;
constexpr int kListHeight = 160;
constexpr int kProgressMax = 100;

// A null pointer is skipped, so dialogs lacking a button, or captioning it differently, pass
// nullptr for it.
void SetButtonTexts(TmxFlatButton* ok, TmxFlatButton* cancel, TmxFlatButton* help)
{
    if (ok)
        ok->setText(Msg("ChampionshipResultDlg", "OK"));
    if (cancel)
        cancel->setText(Msg("DeleteEventsDlg", "Cancel"));
    if (help)
        help->setText(Msg("ChampionshipsDlg", "Help"));
}

// A whole number typed in an edit, or `otherwise`.
int32_t NumberIn(const QLineEdit* edit, int32_t otherwise)
{
    bool ok = false;
    // " 7 " gives 7; empty text, "12abc" or a number beyond the int range fails the conversion and
    // yields `otherwise`.
    const int32_t v = edit->text().trimmed().toInt(&ok);
    return ok ? v : otherwise;
}

} // namespace

// ---- power lanes ----------------------------------------------------------------------------

TPowerDialog::TPowerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PowerDialog"));
    LaneCheck1 = Named(new QCheckBox(this), "LaneCheck1");
    LaneCheck2 = Named(new QCheckBox(this), "LaneCheck2");
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(LaneCheck1);
    root->addWidget(LaneCheck2);
    root->addStretch(1);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    // Uses the stored m_helpContext rather than a fixed context.
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [this] { Help().ShowHelp(m_helpContext); });
    TranslateCaptions();
    // Runs last, once the layout holds every widget, since the order is taken from it.
    SetTabOrderFromLayout(this);
}

void TPowerDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "PowerTerminal"));
    LaneCheck1->setText(Msg("EditTrackDlg", "Lane") + QStringLiteral(" 1"));
    LaneCheck2->setText(Msg("EditTrackDlg", "Lane") + QStringLiteral(" 2"));
    SetButtonTexts(OKBtn, CancelBtn, HelpBtn);
    // Widens after the texts are set, because the translated title decides the width.
    WidenForTitle(*this);
}

// ---- additional feeds --------------------------------------------------------------------------

TTEAddPowerAutoDialog::TTEAddPowerAutoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEAddPowerAutoDialog"));
    SectionLitLabel = Named(new QLabel(this), "SectionLitLabel");
    SectionCombo = Named(new QComboBox(this), "SectionCombo");
    SectionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SectionLitLabel->setBuddy(SectionCombo);
    NumRadio = Named(new QRadioButton(this), "NumRadio");
    DistRadio = Named(new QRadioButton(this), "DistRadio");
    // Initial texts, replaced by Setup when a caller supplies values.
    NumEdit = Named(new QLineEdit(QStringLiteral("1"), this), "NumEdit");
    DistEdit = Named(new QLineEdit(QStringLiteral("5"), this), "DistEdit");
    DistUnitLitLabel = Named(new QLabel(this), "DistUnitLitLabel");
    for (QLineEdit* e : {NumEdit, DistEdit})
        e->setMaximumWidth(80);
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));

    auto* grid = new QGridLayout;
    grid->addWidget(NumRadio, 0, 0);
    grid->addWidget(NumEdit, 0, 1);
    grid->addWidget(DistRadio, 1, 0);
    grid->addWidget(DistEdit, 1, 1);
    grid->addWidget(DistUnitLitLabel, 1, 2);
    grid->setColumnStretch(3, 1);
    auto* root = new QVBoxLayout(this);
    root->addWidget(SectionLitLabel);
    root->addWidget(SectionCombo);
    root->addLayout(grid);
    root->addStretch(1);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));

    // m_tag follows the combo's index, -1 when the combo has no selection.
    ConnectGuarded(SectionCombo, &QComboBox::currentIndexChanged, this, [this](int i) { m_tag = i; });
    // Only NumRadio is connected: the two radios share a parent and are exclusive, so checking
    // DistRadio toggles NumRadio off and still calls EnableByMode.
    ConnectGuarded(NumRadio, &QRadioButton::toggled, this, [this] { EnableByMode(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContextAutoFeeds); });
    NumRadio->setChecked(true);
    EnableByMode();
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TTEAddPowerAutoDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "SugAddPower"));
    SectionLitLabel->setText(Msg("Main", "TrackSections"));
    NumRadio->setText(Msg("ManageGlobalsDlg", "Count"));
    DistRadio->setText(Msg("TEAddPowerAutoDialog", "Distance"));
    DistUnitLitLabel->setText(QString::fromStdString(GMA().ShortDistanceUnitText()));
    SetButtonTexts(OKBtn, CancelBtn, HelpBtn);
    // A small dialog with a long title.
    WidenForTitle(*this);
}

void TTEAddPowerAutoDialog::Setup(int sectionIndex, bool byCount, int32_t distance, int32_t count)
{
    SectionCombo->setCurrentIndex(sectionIndex);
    // Read back from the combo rather than copied from sectionIndex, so m_tag holds what the combo
    // accepted; currentIndexChanged does not fire when the index is unchanged.
    m_tag = SectionCombo->currentIndex();
    (byCount ? NumRadio : DistRadio)->setChecked(true);
    NumEdit->setText(QString::number(count));
    // Both edits are filled whatever the mode; only the enabled one matters to the user.
    DistEdit->setText(QString::number(distance));
    EnableByMode();
}

void TTEAddPowerAutoDialog::EnableByMode()
{
    // In count mode only the count edit is usable; in distance mode the distance edit and its unit
    // label are.
    const bool byCount = NumRadio->isChecked();
    NumEdit->setEnabled(byCount);
    DistEdit->setEnabled(!byCount);
    DistUnitLitLabel->setEnabled(!byCount);
}

bool TTEAddPowerAutoDialog::ByCount() const
{
    return NumRadio->isChecked();
}

int32_t TTEAddPowerAutoDialog::Count() const
{
    // Unreadable text counts as 0 feeds.
    return NumberIn(NumEdit, 0);
}

int32_t TTEAddPowerAutoDialog::Distance() const
{
    // Unreadable text counts as kDefaultFeedDistance; the value is returned even in count mode.
    return NumberIn(DistEdit, kDefaultFeedDistance);
}

// ---- copy a layout ------------------------------------------------------------------------------

TTLCopyTrackDialog::TTLCopyTrackDialog(TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TLCopyTrackDialog"));
    LayoutToCopyLitLabel = Named(new QLabel(this), "LayoutToCopyLitLabel");
    TLCopyTrackCombo = Named(new QComboBox(this), "TLCopyTrackCombo");
    TLCopyTrackCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LayoutToCopyLitLabel->setBuddy(TLCopyTrackCombo);
    CopyBtn = Button(this, QStringLiteral("CopyBtn"), ModalResult::OK);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(LayoutToCopyLitLabel);
    root->addWidget(TLCopyTrackCombo);
    root->addStretch(1);
    root->addLayout(ButtonRow({CopyBtn, CancelBtn, HelpBtn}, CopyBtn));
    // Captions are set before Fill, because the first combo entry is built from the translated
    // text.
    TranslateCaptions();
    Fill(tracks, catalogue, editedTrack);
    // Connected after Fill, so filling the combo does not run UpdateButtons through the signal;
    // Fill calls it itself.
    ConnectGuarded(TLCopyTrackCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContextCopyLayout); });
    SetTabOrderFromLayout(this);
}

void TTLCopyTrackDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "ChooseLayoutToCopy"));
    LayoutToCopyLitLabel->setText(Msg("Main", "ChooseLayoutToCopy"));
    SetButtonTexts(nullptr, CancelBtn, HelpBtn);
    CopyBtn->setText(Msg("TimingWindowLayoutSetupDialog", "Copy"));
}

void TTLCopyTrackDialog::Fill(TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack)
{
    TLCopyTrackCombo->clear();
    // The placeholder entry carries data 0; each real entry carries the track index returned by
    // CopyableLayouts.
    TLCopyTrackCombo->addItem(QStringLiteral("[") + Msg("Main", "ChooseLayoutToCopy") + QStringLiteral("]"), 0);
    for (const int32_t i : CopyableLayouts(tracks, catalogue, editedTrack))
        TLCopyTrackCombo->addItem(QString::fromStdString(tracks.Items(i).Name), i);
    TLCopyTrackCombo->setCurrentIndex(0);
    // Enabled only when at least one layout follows the placeholder.
    TLCopyTrackCombo->setEnabled(TLCopyTrackCombo->count() >= 2);
    UpdateButtons();
}

int32_t TTLCopyTrackDialog::SelectedTrack() const
{
    // With no current entry, currentData is invalid and toInt gives 0, which keeps Copy disabled.
    return TLCopyTrackCombo->currentData().toInt();
}

void TTLCopyTrackDialog::UpdateButtons()
{
    // The bracketed first entry holds no track.
    CopyBtn->setEnabled(SelectedTrack() != 0);
}

// ---- which track system ------------------------------------------------------------------------

TTrackSystemMergeDialog::TTrackSystemMergeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TrackSystemMergeDialog"));
    Label1 = Named(new QLabel(this), "Label1");
    Label2 = Named(new QLabel(this), "Label2");
    Label3 = Named(new QLabel(this), "Label3");
    for (QLabel* l : {Label1, Label2, Label3})
        l->setWordWrap(true);
    ListBox1 = Named(new TmxFlatListBox(this), "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setMinimumSize(kListWidth, kListHeight);
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label1);
    root->addWidget(Label2);
    root->addWidget(ListBox1, 1);
    root->addWidget(Label3);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContextMergeSystems); });
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TTrackSystemMergeDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "TrackSystems"));
    SetButtonTexts(OKBtn, CancelBtn, HelpBtn);
}

void TTrackSystemMergeDialog::SetSystems(const std::vector<std::string>& names)
{
    ListBox1->clear();
    for (const std::string& n : names)
        ListBox1->addItem(QString::fromStdString(n));
    // Selects the first system, or nothing for an empty list, in which case SelectedIndex returns
    // -1.
    ListBox1->setCurrentRow(names.empty() ? -1 : 0);
}

int TTrackSystemMergeDialog::SelectedIndex() const
{
    return ListBox1->currentRow();
}

// ---- rename -------------------------------------------------------------------------------------

TRenameTrackDlg::TRenameTrackDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RenameTrackDlg"));
    Label1 = Named(new QLabel(this), "Label1");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(kListWidth);
    // Entry in the name edit is restricted through LimitInputToWin1252.
    LimitInputToWin1252(Edit1);
    Label1->setBuddy(Edit1);
    OKBtn = Button(this, QStringLiteral("OKBtn"), ModalResult::OK);
    CancelBtn = Button(this, QStringLiteral("CancelBtn"), ModalResult::Cancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label1);
    root->addWidget(Edit1);
    root->addStretch(1);
    root->addLayout(ButtonRow({OKBtn, CancelBtn}, OKBtn));
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TRenameTrackDlg::TranslateCaptions()
{
    setWindowTitle(Msg("RenameTrackDlg", "RenameTrack"));
    Label1->setText(Msg("ChampionshipsDlg", "Name"));
    SetButtonTexts(OKBtn, CancelBtn, nullptr);
}

// ---- wait box -----------------------------------------------------------------------------------

TSaveFastlapsDialog::TSaveFastlapsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveFastlapsDialog"));
    Label1 = Named(new QLabel(this), "Label1");
    Label2 = Named(new QLabel(this), "Label2");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // Runs from 0 to kProgressMax (100), so callers set a value in that range.
    ProgressBar1->setRange(0, kProgressMax);
    ProgressBar1->setValue(0);
    ProgressBar1->setMinimumWidth(kListWidth);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label1, 0, Qt::AlignHCenter);
    root->addWidget(Label2, 0, Qt::AlignHCenter);
    root->addWidget(ProgressBar1);
    TranslateCaptions();
    // Widened here rather than in TranslateCaptions, unlike the other dialogs, so a later caption
    // change does not resize the box.
    WidenForTitle(*this);
}

void TSaveFastlapsDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ManageTimingDlg", "SaveLaptimes"));
    Label1->setText(Msg("SaveFastlapsDialog", "LaptimesAreSaved"));
    Label2->setText(Msg("SaveFastlapsDialog", "PleaseWait"));
}

} // namespace kv
