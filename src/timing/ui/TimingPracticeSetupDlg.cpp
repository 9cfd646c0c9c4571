/*
 * Sets up a practice session: the track, the duration kind and its value, the extra time and a
 * timing-window layout, which the caller reads back through FillSetupRecord after OK. The
 * constructor loads the last duration from the global settings once. Each showing refills the
 * track list, the layout list and the extra time. The destructor writes the duration and its kind
 * back to the settings whatever the dialog's result. Store, run by OK, falls back to an unlimited
 * practice when the typed duration is unusable, and it remembers the chosen track and layout
 * names. The extra time reaches the settings as soon as the spin box changes.
 */
#include "timing/ui/TimingPracticeSetupDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "model/Tracks.h"
#include "timing/SessionSetup.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

namespace {

// What the field holds when the duration it held was not usable.
constexpr const char* kFallbackDuration = "10";

// Keeps at most capacity bytes: "Monza" with capacity 3 gives "Mon", and shorter text passes
// through unchanged.
std::string Cut(const std::string& text, size_t capacity)
{
    return text.size() <= capacity ? text : text.substr(0, capacity);
}

} // namespace

TTimingPracticeSetupDlg::TTimingPracticeSetupDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TimingPracticeSetupDlg"));
    Label2 = Named(new QLabel(this), "Label2");
    TrackCombo = Named(new TmxFlatComboBox(this), "TrackCombo");
    // The combo is sized for at least 24 characters whatever the track names are.
    TrackCombo->setMinimumContentsLength(24);
    Label2->setBuddy(TrackCombo);
    RadioGroup1 = Named(new TmxFlatRadioGroup(this), "RadioGroup1");
    Label1 = Named(new QLabel(this), "Label1");
    DurEdit = Named(new TmxFlatEdit(this), "DurEdit");
    // The edit accepts at most five characters.
    DurEdit->setMaxLength(5);
    Label1->setBuddy(DurEdit);
    ExtraTimeLitLabel = Named(new QLabel(this), "ExtraTimeLitLabel");
    ExtraTimeUpDown = Named(new QSpinBox(this), "ExtraTimeUpDown");
    // The spin box cannot go above kMaxExtraTimeSeconds, so the settings never receive more than
    // that.
    ExtraTimeUpDown->setRange(0, kMaxExtraTimeSeconds);
    ExtraTimeLabel = Named(new QLabel(this), "ExtraTimeLabel");
    ExtraTimeLitLabel->setBuddy(ExtraTimeUpDown);
    LayoutGroup = Named(new TmxFlatGroupBox(this), "LayoutGroup");
    LayoutCombo = Named(new TmxFlatComboBox(LayoutGroup), "LayoutCombo");
    LayoutCombo->setMinimumContentsLength(20);
    LayoutConfigBtn = Named(new TmxFlatButton(LayoutGroup), "LayoutConfigBtn");
    // Buttons that are not auto-default leave Enter to OK, which ButtonRow is given as the
    // default.
    LayoutConfigBtn->setAutoDefault(false);
    HWBtn = Named(new TmxFlatButton(this), "HWBtn");
    HWBtn->setAutoDefault(false);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CancelBtn->setAutoDefault(false);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);

    auto* layoutRow = new QHBoxLayout(LayoutGroup);
    layoutRow->addWidget(LayoutCombo, 1);
    layoutRow->addWidget(LayoutConfigBtn);

    auto* grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(TrackCombo, 0, 1, 1, 3);
    // The radio group spans rows 1 to 3 in column 0, beside the duration label, the duration edit
    // and the extra-time row.
    grid->addWidget(RadioGroup1, 1, 0, 3, 1);
    grid->addWidget(Label1, 1, 1, 1, 3);
    grid->addWidget(DurEdit, 2, 1);
    grid->addWidget(ExtraTimeLitLabel, 3, 1);
    grid->addWidget(ExtraTimeUpDown, 3, 2);
    grid->addWidget(ExtraTimeLabel, 3, 3);
    grid->addWidget(LayoutGroup, 4, 0, 1, 4);
    // Column 3 takes all spare width, so the extra-time value label stays right after the spin
    // box.
    grid->setColumnStretch(3, 1);

    auto* buttons = ButtonRow({HWBtn}, {OKBtn, CancelBtn, HelpBtn}, OKBtn);

    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    // The dialog's size follows its layout and the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(RadioGroup1, &TmxFlatRadioGroup::userChanged, this, &TTimingPracticeSetupDlg::RadioGroup1Click);
    // valueChanged fires on every step, so each change is written to the settings at once.
    ConnectGuarded(ExtraTimeUpDown, &QSpinBox::valueChanged, this, &TTimingPracticeSetupDlg::ExtraTimeUpDownClick);
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        done(ModalResult::OK);
    });
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    ConnectGuarded(HWBtn, &QPushButton::clicked, this, &TTimingPracticeSetupDlg::HWBtnClick);
    ConnectGuarded(LayoutConfigBtn, &QPushButton::clicked, this, &TTimingPracticeSetupDlg::LayoutConfigBtnClick);

    TranslateCaptions();
    // This runs after TranslateCaptions, which finds no selection (index -1) and picks Unlimited,
    // so the saved kind replaces that choice.
    FillDurationFromSettings();
}

void TTimingPracticeSetupDlg::FillDurationFromSettings()
{
    const TKVGlobals& g = KVGlobals();
    DurEdit->setText(QString::number(g.RaceDuration));
    // A saved kind outside 0..2 becomes the nearest valid one, for example 5 becomes Unlimited.
    RadioGroup1->SetItemIndex(std::clamp<int>(g.PracticeDurationKind, kDurationTime, kDurationUnlimited));
}

TTimingPracticeSetupDlg::~TTimingPracticeSetupDlg()
{
    // This runs for OK and Cancel alike, so even a cancelled dialog's duration is offered next
    // time.
    GuardedCall([this] { StoreDuration(); });
}

void TTimingPracticeSetupDlg::TranslateCaptions()
{
    setWindowTitle(Msg("ManageTimingDlg", "Setup") + QLatin1Char(' ') + Msg("TimingKORaceDlg", "for") +
                   QLatin1Char(' ') + Msg("FastLapsDlg", "Practice"));
    // SetItems replaces the items and would lose the selection, so the old index is put back
    // afterwards.
    const int index = RadioGroup1->ItemIndex();
    RadioGroup1->setTitle(Msg("TimingClubRaceSetupDialog", "Duration"));
    RadioGroup1->SetItems({Msg("FastLapsDlg", "Time"), Msg("FastLapsDlg", "Laps"), Msg("TimingKORaceDlg", "Unlimited")});
    // A negative index means nothing was selected yet, and Unlimited is chosen then.
    RadioGroup1->SetItemIndex(index < 0 ? kDurationUnlimited : index);
    Label2->setText(Msg("ChampionshipsDlg", "Track"));
    Label1->setText(Msg("TimingClubRaceSetupDialog", "DurVal"));
    HWBtn->setText(Msg("TimingClubRaceSetupDialog", "Hardware") + QStringLiteral("..."));
    LayoutGroup->setTitle(Msg("TimingClubRaceSetupDialog", "WindowLayout"));
    LayoutConfigBtn->setText(Msg("EditTrackDlg", "Edit") + QStringLiteral("..."));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    ExtraTimeLitLabel->setText(Msg("TimingSimpleRaceDlg", "ExtraTimeSec") + QLatin1Char(':'));
}

void TTimingPracticeSetupDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The lists are refilled on every showing, so tracks or layouts edited elsewhere appear.
    GuardedCall([this] { FillFromModel(); });
}

void TTimingPracticeSetupDlg::FillFromModel()
{
    // The duration edit's enabled state is brought into line with the selected kind before
    // anything else.
    RadioGroup1Click();
    std::vector<std::string> names;
    Tracks().GetNames(names);
    TrackCombo->clear();
    for (const std::string& name : names)
        TrackCombo->addItem(QString::fromStdString(name));
    const int count = TrackCombo->count();
    if (count > 0) {
        // Tag n selects the nth track (index n-1), and tag 1 selects the last used track instead.
        int index = m_tag - 1;
        if (m_tag == 1)
            index = TTracks::IndexOfLastUsedTrack(names);
        else if (m_tag > count)
            index = count - 1;
        // The clamp also catches a tag of 0 or less and anything returned by IndexOfLastUsedTrack.
        TrackCombo->setCurrentIndex(std::clamp(index, 0, count - 1));
    }
    FillLayoutCombo();
    // The blocker stops setValue from running ExtraTimeUpDownClick and writing the value straight
    // back to the settings.
    const QSignalBlocker block(ExtraTimeUpDown);
    // A stored value above the maximum is shown as the maximum, and the settings keep it until the
    // spin box changes.
    ExtraTimeUpDown->setValue(std::min<int>(KVGlobals().ExtraTime, kMaxExtraTimeSeconds));
    ExtraTimeLabel->setText(QString::number(ExtraTimeUpDown->value()));
}

void TTimingPracticeSetupDlg::FillFromWizard(const TTimingWizardResult& wizard)
{
    // FillFromModel runs first so the lists exist before the wizard's 1-based track index selects
    // in them.
    FillFromModel();
    TrackCombo->setCurrentIndex(wizard.TrackIndex - 1);
    DurEdit->setText(QString::number(wizard.Duration));
    RadioGroup1->SetItemIndex(std::clamp(wizard.DurationKind, 0, kDurationUnlimited));
    // This keeps the duration edit's enabled state in line with the wizard's kind.
    RadioGroup1Click();
    // The wizard's result always uses the first layout, or none when the list is empty.
    LayoutCombo->setCurrentIndex(LayoutCombo->count() > 0 ? 0 : -1);
}

void TTimingPracticeSetupDlg::FillLayoutCombo()
{
    LayoutCombo->clear();
    std::vector<std::string> names;
    TimingWindowLayouts().GetNames(names);
    for (const std::string& name : names)
        LayoutCombo->addItem(QString::fromStdString(name));
    if (!names.empty())
        LayoutCombo->setCurrentIndex(TTimingWindowLayouts::IndexOfName(KVGlobals().PracticeLayoutName, names));
}

void TTimingPracticeSetupDlg::RadioGroup1Click()
{
    // The Unlimited kind disables the value field but keeps its text.
    DurEdit->setEnabled(RadioGroup1->ItemIndex() != kDurationUnlimited);
}

void TTimingPracticeSetupDlg::ExtraTimeUpDownClick()
{
    // The spin box's range 0..kMaxExtraTimeSeconds fits uint8_t.
    KVGlobals().ExtraTime = static_cast<uint8_t>(ExtraTimeUpDown->value());
    ExtraTimeLabel->setText(QString::number(ExtraTimeUpDown->value()));
}

void TTimingPracticeSetupDlg::Store()
{
    // A duration that is not a number 1..15000 never reaches the session:
    // the practice runs without a limit.
    if (!PracticeDuration(DurEdit->text().toStdString())) {
        RadioGroup1->SetItemIndex(kDurationUnlimited);
        // The field is given a usable number, which StoreDuration then saves as the next default
        // while the kind stays Unlimited.
        DurEdit->setText(QString::fromLatin1(kFallbackDuration));
        RadioGroup1Click();
    }
    TKVGlobals& g = KVGlobals();
    // Names are cut to what the settings field holds.
    g.LastUsedTrack = Cut(TrackCombo->currentText().toStdString(), kLastUsedTrackCapacity);
    g.PracticeLayoutName = Cut(LayoutCombo->currentText().toStdString(), kLayoutNameCapacity);
}

void TTimingPracticeSetupDlg::HWBtnClick()
{
    // The hardware dialog shares the links set through SetTimingOptionsLinks.
    TManageTimingDlg dlg(this, m_timingOptions);
    RunModal(dlg);
}

void TTimingPracticeSetupDlg::LayoutConfigBtnClick()
{
    // The current name is stored before the editor runs, because FillLayoutCombo selects by this
    // name afterwards.
    KVGlobals().PracticeLayoutName = Cut(LayoutCombo->currentText().toStdString(), kLayoutNameCapacity);
    // The index is 1-based both in and out, and an empty combo passes 0 (-1 + 1).
    const int index = m_timingOptions.Edit(this, LayoutCombo->currentIndex() + 1);
    FillLayoutCombo();
    // If the returned index is outside the refilled list, FillLayoutCombo's selection by name
    // stands.
    if (index >= 1 && index <= LayoutCombo->count())
        LayoutCombo->setCurrentIndex(index - 1);
}

void TTimingPracticeSetupDlg::StoreDuration() const
{
    TKVGlobals& g = KVGlobals();
    // ParseInt returns 64 bits. Text that is not a number, or a value outside int32, leaves the
    // saved duration unchanged. Unlike Store, there is no 1..15000 check here, so 0 or -5 is saved
    // as typed.
    if (const std::optional<int64_t> value = ParseInt(DurEdit->text().toStdString());
        value && *value >= INT32_MIN && *value <= INT32_MAX)
        g.RaceDuration = static_cast<int32_t>(*value);
    // The kind is clamped to 0..2 so the stored byte always names a valid kind.
    g.PracticeDurationKind = static_cast<uint8_t>(std::clamp(RadioGroup1->ItemIndex(), 0, kDurationUnlimited));
}

void TTimingPracticeSetupDlg::FillSetupRecord(TSessionSetupRecord& record) const
{
    // The combo index is 0-based and the record is 1-based, so no selected track (-1) gives 0.
    record.TrackIndex = TrackCombo->currentIndex() + 1;
    const std::optional<int32_t> duration = PracticeDuration(DurEdit->text().toStdString());
    // An unusable duration makes the limit unlimited with a value of 0, whatever kind is selected.
    const int kind = duration ? RadioGroup1->ItemIndex() : kDurationUnlimited;
    record.SetPracticeLimit(duration.value_or(0), kind);
    // An empty layout list (index -1) still yields layout 1.
    record.WindowLayout = static_cast<uint8_t>(std::max(LayoutCombo->currentIndex() + 1, 1));
}

} // namespace kv
