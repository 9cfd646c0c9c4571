/*
 * A six-page dialog for the timing options, kept mostly in KVGlobals and in the sound, output and
 * track lists. On the first show after each opening, FillFromModel copies the stored values into
 * the controls. Check boxes and radio buttons write their flag into KVGlobals as soon as they are
 * clicked, and refresh which controls are enabled. Edit fields only record that the user changed
 * them, through QLineEdit's modified flag. When the dialog closes by any route, done calls Store,
 * which passes only the changed fields, through TTimingOptionsEntry, to StoreTimingOptions and the
 * track helpers. m_fillingControls keeps signals raised while filling from writing back.
 */
#include "timinghw/ui/ManageTimingDlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/CoreLists.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "model/FastLaps.h"
#include "model/TimingSettings.h"
#include "model/Tracks.h"
#include "timinghw/PortAccess.h"
#include "timinghw/SerialLines.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOptions.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "timinghw/ui/HwTexts.h"
#include "timinghw/ui/TimingInputSetupDlg.h"
#include "timinghw/ui/TimingOutputSignalConfigDlg.h"
#include "timinghw/ui/TimingRNDSetupDlg.h"
#include "timinghw/ui/TimingSoundDlg.h"
#include "timinghw/ui/TimingStartingLightsDlg.h"

namespace kv {

namespace {

constexpr int kHelpContext = 21030;
constexpr int kMinLights = 2;
// The range of the spin box for the number of starting lights.
constexpr int kMaxLights = 5;

// The names of a list into its combo, the 1-based current entry selected.
template <typename TList>
void FillNames(QComboBox* combo, const TList& list)
{
    std::vector<std::string> names;
    list.GetNames(names);
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(QString::fromStdString(name));
    // The list's current index is 1-based, so it is kept within 1..entries before the 0-based
    // combo index is taken. Current 5 with 3 names selects index 2. Current 0 selects index 0. An
    // empty list still gives 1, because the upper bound is at least 1.
    combo->setCurrentIndex(std::clamp(list.GetCurrentIndex(), 1, std::max<int>(combo->count(), 1)) - 1);
}

QString N(int64_t n) { return QString::number(n); }

// Leading and trailing blanks are dropped before the text goes to kv::ParseInt. The result is
// nullopt for any text that function refuses.
std::optional<int64_t> ParseInt(const QString& text) { return kv::ParseInt(text.trimmed().toStdString()); }

// A lane length in the display unit, one decimal in a field of 8.
QString LaneLengthText(int32_t mm)
{
    // Right-aligned in 8 characters with one decimal: 1234.5 in the display unit shows as "
    // 1234.5".
    return QStringLiteral("%1").arg(static_cast<double>(GMA().LengthMmToDisplay(mm)), 8, 'f', 1);
}

} // namespace

// Builds the controls and their connections only. Captions come from TranslateCaptions, and values
// are not loaded until the first showEvent.
TManageTimingDlg::TManageTimingDlg(QWidget* parent, TTimingOptionsLinks links)
    : QDialog(parent), m_timingOptions(std::move(links))
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setUsesScrollButtons(false);

    // Common.
    TabSheet1 = Named(new QWidget, "TabSheet1");
    PauseLabel = new QLabel(TabSheet1);
    PauseEdit = Named(new TmxFlatEdit(TabSheet1), "PauseEdit");
    InLabel = new QLabel(TabSheet1);
    InCombo = Named(new TmxFlatComboBox(TabSheet1), "InCombo");
    InSetup = Named(new TmxFlatButton(TabSheet1), "InSetup");
    SoundGroup = Named(new TmxFlatGroupBox(TabSheet1), "SoundGroup");
    OutputSoundCheck = Named(new TmxFlatCheckBox(SoundGroup), "OutputSoundCheck");
    Label13 = Named(new QLabel(SoundGroup), "Label13");
    SoundCombo = Named(new TmxFlatComboBox(SoundGroup), "SoundCombo");
    SoundSetupBtn = Named(new TmxFlatButton(SoundGroup), "SoundSetupBtn");
    OutputGroup = Named(new TmxFlatGroupBox(TabSheet1), "OutputGroup");
    OutputCheck = Named(new TmxFlatCheckBox(OutputGroup), "OutputCheck");
    OutputLitLabel = Named(new QLabel(OutputGroup), "OutputLitLabel");
    OutputConfigCombo = Named(new TmxFlatComboBox(OutputGroup), "OutputConfigCombo");
    OutputSetupBtn = Named(new TmxFlatButton(OutputGroup), "OutputSetupBtn");
    ShowWizardCheck = Named(new TmxFlatCheckBox(TabSheet1), "ShowWizardCheck");
    SaveDatAfterSessionCheck = Named(new TmxFlatCheckBox(TabSheet1), "SaveDatAfterSessionCheck");
    {
        auto* v = new QVBoxLayout(TabSheet1);
        auto* g = new QGridLayout;
        g->addWidget(PauseLabel, 0, 0);
        g->addWidget(PauseEdit, 0, 1);
        g->addWidget(InLabel, 1, 0);
        g->addWidget(InCombo, 1, 1);
        g->addWidget(InSetup, 1, 2);
        v->addLayout(g);
        // Both groups get the same grid: the check box across three columns, then label, combo and
        // setup button, with the combo's column taking the spare width.
        for (auto [group, check, label, combo, button] :
             {std::tuple{SoundGroup, OutputSoundCheck, Label13, SoundCombo, SoundSetupBtn},
              std::tuple{OutputGroup, OutputCheck, OutputLitLabel, OutputConfigCombo, OutputSetupBtn}}) {
            auto* gg = new QGridLayout(group);
            gg->addWidget(check, 0, 0, 1, 3);
            gg->addWidget(label, 1, 0);
            gg->addWidget(combo, 1, 1);
            gg->addWidget(button, 1, 2);
            gg->setColumnStretch(1, 1);
            combo->setMinimumWidth(160);
            v->addWidget(group);
        }
        v->addWidget(ShowWizardCheck);
        v->addWidget(SaveDatAfterSessionCheck);
        v->addStretch(1);
    }

    // Start procedure.
    TabSheet2 = Named(new QWidget, "TabSheet2");
    StartGroup = Named(new TmxFlatGroupBox(TabSheet2), "StartGroup");
    NumLightsLitLabel = Named(new QLabel(StartGroup), "NumLightsLitLabel");
    NumLightsUpDown = Named(new QSpinBox(StartGroup), "NumLightsUpDown");
    NumLightsUpDown->setRange(kMinLights, kMaxLights);
    BeforeLabel = new QLabel(StartGroup);
    BeforeEdit = Named(new TmxFlatEdit(StartGroup), "BeforeEdit");
    OnLabel = new QLabel(StartGroup);
    OnEdit = Named(new TmxFlatEdit(StartGroup), "OnEdit");
    OffMinLabel = new QLabel(StartGroup);
    OffMinEdit = Named(new TmxFlatEdit(StartGroup), "OffMinEdit");
    OffMaxLabel = new QLabel(StartGroup);
    OffMaxEdit = Named(new TmxFlatEdit(StartGroup), "OffMaxEdit");
    StartOutputBtn = Named(new TmxFlatButton(StartGroup), "StartOutputBtn");
    StartPreviewBtn = Named(new TmxFlatButton(StartGroup), "StartPreviewBtn");
    GroupBox3 = Named(new TmxFlatGroupBox(TabSheet2), "GroupBox3");
    JumpStartRadioNONE = Named(new TmxFlatRadioButton(GroupBox3), "JumpStartRadioNONE");
    JumpStartRadioDISQ = Named(new TmxFlatRadioButton(GroupBox3), "JumpStartRadioDISQ");
    JumpStartRadioLPT = Named(new TmxFlatRadioButton(GroupBox3), "JumpStartRadioLPT");
    JumpStartLPTEdit = Named(new TmxFlatEdit(GroupBox3), "JumpStartLPTEdit");
    JumpStartLPTSetupBtn = Named(new TmxFlatButton(GroupBox3), "JumpStartLPTSetupBtn");
    {
        auto* g = new QGridLayout(StartGroup);
        g->addWidget(NumLightsLitLabel, 0, 0);
        g->addWidget(NumLightsUpDown, 0, 1);
        int row = 1;
        for (auto [label, edit] : {std::pair{BeforeLabel, BeforeEdit}, std::pair{OnLabel, OnEdit},
                                   std::pair{OffMinLabel, OffMinEdit}, std::pair{OffMaxLabel, OffMaxEdit}}) {
            g->addWidget(label, row, 0);
            g->addWidget(edit, row++, 1);
        }
        auto* b = new QHBoxLayout;
        b->addWidget(StartOutputBtn);
        b->addWidget(StartPreviewBtn);
        b->addStretch(1);
        g->addLayout(b, row, 0, 1, 2);
        auto* j = new QGridLayout(GroupBox3);
        j->addWidget(JumpStartRadioNONE, 0, 0);
        j->addWidget(JumpStartRadioDISQ, 1, 0);
        j->addWidget(JumpStartRadioLPT, 2, 0);
        j->addWidget(JumpStartLPTEdit, 2, 1);
        j->addWidget(JumpStartLPTSetupBtn, 2, 2);
        auto* v = new QVBoxLayout(TabSheet2);
        v->addWidget(StartGroup);
        v->addWidget(GroupBox3);
        v->addStretch(1);
    }

    // Refuel.
    TabSheet3 = Named(new QWidget, "TabSheet3");
    GroupBox1 = Named(new TmxFlatGroupBox(TabSheet3), "GroupBox1");
    UseFuelOptionCheck = Named(new TmxFlatCheckBox(GroupBox1), "UseFuelOptionCheck");
    TotalFuelLabel = Named(new QLabel(GroupBox1), "TotalFuelLabel");
    TotalFuelEdit = Named(new TmxFlatEdit(GroupBox1), "TotalFuelEdit");
    FuelSpeedLabel = Named(new QLabel(GroupBox1), "FuelSpeedLabel");
    FuelSpeedEdit = Named(new TmxFlatEdit(GroupBox1), "FuelSpeedEdit");
    FuelConsumptionLabel = Named(new QLabel(GroupBox1), "FuelConsumptionLabel");
    FuelConsuptionEdit = Named(new TmxFlatEdit(GroupBox1), "FuelConsuptionEdit");
    FuelWaitLabel = Named(new QLabel(GroupBox1), "FuelWaitLabel");
    FuelWaitEdit = Named(new TmxFlatEdit(GroupBox1), "FuelWaitEdit");
    UseLapTimeCheck = Named(new TmxFlatCheckBox(GroupBox1), "UseLapTimeCheck");
    LapTimeEdit = Named(new TmxFlatEdit(GroupBox1), "LapTimeEdit");
    EmptyActionGroup = Named(new TmxFlatGroupBox(GroupBox1), "EmptyActionGroup");
    EmptyRadioDISQ = Named(new TmxFlatRadioButton(EmptyActionGroup), "EmptyRadioDISQ");
    EmptyRadioPenalty = Named(new TmxFlatRadioButton(EmptyActionGroup), "EmptyRadioPenalty");
    EmptyRadioLPT = Named(new TmxFlatRadioButton(EmptyActionGroup), "EmptyRadioLPT");
    EmptyPenaltyTimeEdit = Named(new TmxFlatEdit(EmptyActionGroup), "EmptyPenaltyTimeEdit");
    EmptyLPTTimeEdit = Named(new TmxFlatEdit(EmptyActionGroup), "EmptyLPTTimeEdit");
    LPTSetupBtn = Named(new TmxFlatButton(EmptyActionGroup), "LPTSetupBtn");
    {
        auto* g = new QGridLayout(GroupBox1);
        g->addWidget(UseFuelOptionCheck, 0, 0, 1, 2);
        int row = 1;
        for (auto [label, edit] : {std::pair{TotalFuelLabel, TotalFuelEdit}, std::pair{FuelSpeedLabel, FuelSpeedEdit},
                                   std::pair{FuelConsumptionLabel, FuelConsuptionEdit},
                                   std::pair{FuelWaitLabel, FuelWaitEdit}}) {
            g->addWidget(label, row, 0);
            g->addWidget(edit, row++, 1);
        }
        g->addWidget(UseLapTimeCheck, row, 0);
        g->addWidget(LapTimeEdit, row++, 1);
        g->addWidget(EmptyActionGroup, row, 0, 1, 2);
        auto* e = new QGridLayout(EmptyActionGroup);
        e->addWidget(EmptyRadioDISQ, 0, 0);
        e->addWidget(EmptyRadioPenalty, 1, 0);
        e->addWidget(EmptyPenaltyTimeEdit, 1, 1);
        e->addWidget(EmptyRadioLPT, 2, 0);
        e->addWidget(EmptyLPTTimeEdit, 2, 1);
        e->addWidget(LPTSetupBtn, 2, 2);
        auto* v = new QVBoxLayout(TabSheet3);
        v->addWidget(GroupBox1);
        v->addStretch(1);
    }

    // Saving of lap times.
    TabSheet4 = Named(new QWidget, "TabSheet4");
    Label7 = Named(new QLabel(TabSheet4), "Label7");
    MinLapsForAvgEdit = Named(new TmxFlatEdit(TabSheet4), "MinLapsForAvgEdit");
    SaveAllLapsCheck = Named(new TmxFlatCheckBox(TabSheet4), "SaveAllLapsCheck");
    SaveBestLapsNoLabel = Named(new QLabel(TabSheet4), "SaveBestLapsNoLabel");
    SaveBestLapsNoEdit = Named(new TmxFlatEdit(TabSheet4), "SaveBestLapsNoEdit");
    Label12 = Named(new QLabel(TabSheet4), "Label12");
    MaxNumFastLapsEdit = Named(new TmxFlatEdit(TabSheet4), "MaxNumFastLapsEdit");
    SaveLapsGroup = Named(new TmxFlatRadioGroup(TabSheet4), "SaveLapsGroup");
    {
        auto* g = new QGridLayout(TabSheet4);
        g->addWidget(Label7, 0, 0);
        g->addWidget(MinLapsForAvgEdit, 0, 1);
        g->addWidget(SaveAllLapsCheck, 1, 0, 1, 2);
        g->addWidget(SaveBestLapsNoLabel, 2, 0);
        g->addWidget(SaveBestLapsNoEdit, 2, 1);
        g->addWidget(Label12, 3, 0);
        g->addWidget(MaxNumFastLapsEdit, 3, 1);
        g->addWidget(SaveLapsGroup, 4, 0, 1, 2);
        g->setRowStretch(5, 1);
    }

    // Timing window.
    TabSheet5 = Named(new QWidget, "TabSheet5");
    Label14 = Named(new QLabel(TabSheet5), "Label14");
    LayoutCombo = Named(new TmxFlatComboBox(TabSheet5), "LayoutCombo");
    LayoutCombo->setMinimumWidth(160);
    EditLayoutBtn = Named(new TmxFlatButton(TabSheet5), "EditLayoutBtn");
    Label10 = Named(new QLabel(TabSheet5), "Label10");
    TimerIntervalEdit = Named(new TmxFlatEdit(TabSheet5), "TimerIntervalEdit");
    ShowLapTableAfterSessionCheck = Named(new TmxFlatCheckBox(TabSheet5), "ShowLapTableAfterSessionCheck");
    {
        auto* g = new QGridLayout(TabSheet5);
        g->addWidget(Label14, 0, 0);
        g->addWidget(LayoutCombo, 0, 1);
        g->addWidget(EditLayoutBtn, 0, 2);
        g->addWidget(Label10, 1, 0);
        g->addWidget(TimerIntervalEdit, 1, 1);
        g->addWidget(ShowLapTableAfterSessionCheck, 2, 0, 1, 3);
        g->setRowStretch(3, 1);
    }

    // The Default-Track.
    TabSheet6 = Named(new QWidget, "TabSheet6");
    NumLanesGroup = Named(new TmxFlatRadioGroup(TabSheet6), "NumLanesGroup");
    QStringList lanes;
    for (int n = 1; n <= kLaneCount; ++n)
        lanes << N(n);
    NumLanesGroup->SetItems(lanes);
    NumLanesGroup->SetColumns(2);
    SlotLengthGroup = Named(new TmxFlatGroupBox(TabSheet6), "SlotLengthGroup");
    auto* lengths = new QGridLayout(SlotLengthGroup);
    // The lanes fill columns of four, each lane taking a label column and an edit column: lane 6
    // sits in row (6 - 1) % 4 = 1, columns (6 - 1) / 4 * 2 = 2 and 3.
    for (int n = 1; n <= kLaneCount; ++n) {
        SlotLitLabels[n - 1] = new QLabel(SlotLengthGroup);
        SlotLitLabels[n - 1]->setObjectName(QStringLiteral("SlotLitLabel%1").arg(n));
        LaneEdits[n - 1] = new TmxFlatEdit(SlotLengthGroup);
        LaneEdits[n - 1]->setObjectName(QStringLiteral("L%1Edit").arg(n));
        lengths->addWidget(SlotLitLabels[n - 1], (n - 1) % 4, (n - 1) / 4 * 2);
        lengths->addWidget(LaneEdits[n - 1], (n - 1) % 4, (n - 1) / 4 * 2 + 1);
    }
    ScaleLitLabel = Named(new QLabel(TabSheet6), "ScaleLitLabel");
    ScaleEdit = Named(new TmxFlatEdit(TabSheet6), "ScaleEdit");
    UseDefaultScaleCheck = Named(new TmxFlatCheckBox(TabSheet6), "UseDefaultScaleCheck");
    UseStandardTrackCheck = Named(new TmxFlatCheckBox(TabSheet6), "UseStandardTrackCheck");
    {
        auto* g = new QGridLayout(TabSheet6);
        g->addWidget(NumLanesGroup, 0, 0, 2, 1);
        g->addWidget(SlotLengthGroup, 0, 1, 1, 2);
        g->addWidget(ScaleLitLabel, 1, 1);
        g->addWidget(ScaleEdit, 1, 2);
        g->addWidget(UseDefaultScaleCheck, 2, 1, 1, 2);
        g->addWidget(UseStandardTrackCheck, 3, 0, 1, 3);
        g->setRowStretch(4, 1);
    }

    for (QWidget* page : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6})
        PageControl1->addTab(page, QString());
    // TranslateCaptions names only tabs 0..4, so the sixth tab keeps this fixed text.
    PageControl1->setTabText(5, QStringLiteral("Standardstrecke"));

    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    auto* buttons = ButtonRow({HelpBtn, CloseBtn}, CloseBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    root->addLayout(buttons);

    ConnectGuarded(OutputSoundCheck, &QCheckBox::clicked, this, &TManageTimingDlg::OutputSoundCheckClick);
    ConnectGuarded(OutputCheck, &QCheckBox::clicked, this, &TManageTimingDlg::OutputCheckClick);
    // Ignored while filling. Otherwise the value goes to KVGlobals at once, and ShowNumLights
    // shows the stored value back in the spin box.
    ConnectGuarded(NumLightsUpDown, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_fillingControls)
            return;
        KVGlobals().NumStartLights = static_cast<uint8_t>(value);
        ShowNumLights();
    });
    const std::array<TmxFlatRadioButton*, 3> jumpRadios{JumpStartRadioNONE, JumpStartRadioDISQ, JumpStartRadioLPT};
    // The radio's position is the stored JumpStartAction: 0 none, 1 disqualification, 2 signal on
    // the port. UpdateJumpStartControls relies on the same numbering.
    for (uint8_t mode = 0; mode < jumpRadios.size(); ++mode)
        ConnectGuarded(jumpRadios[mode], &QRadioButton::clicked, this, [this, mode] {
            KVGlobals().JumpStartAction = mode;
            UpdateJumpStartControls();
        });
    ConnectGuarded(UseFuelOptionCheck, &QCheckBox::clicked, this, &TManageTimingDlg::UseFuelOptionCheckClick);
    ConnectGuarded(UseLapTimeCheck, &QCheckBox::toggled, this,
                   [this](bool on) { LapTimeEdit->setEnabled(on && UseLapTimeCheck->isEnabled()); });
    const std::array<TmxFlatRadioButton*, 3> emptyRadios{EmptyRadioDISQ, EmptyRadioPenalty, EmptyRadioLPT};
    // The position becomes EmptyAction: 0 disqualification, 1 penalty time, 2 signal on the port.
    for (uint8_t action = 0; action < emptyRadios.size(); ++action)
        ConnectGuarded(emptyRadios[action], &QRadioButton::clicked, this,
                       [this, action] { EmptyRadioClick(action); });
    ConnectGuarded(SaveAllLapsCheck, &QCheckBox::toggled, this, &TManageTimingDlg::SaveAllLapsCheckClick);
    ConnectGuarded(TimerIntervalEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Taken as typed; a refused text shows the stored interval again.
        TTimingOptionsEntry interval;
        // textEdited fires only for typing, not for setText, so restoring the text here does not
        // loop. Clearing the field parses to nullopt, and the stored interval reappears at once.
        interval.TimerInterval = ParseInt(text);
        if (!interval.TimerInterval || !StoreTimingOptions(KVGlobals(), interval))
            TimerIntervalEdit->setText(N(KVGlobals().TimerInterval));
    });
    ConnectGuarded(ShowLapTableAfterSessionCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_fillingControls)
            KVGlobals().ShowLapTableAfterSession = on;
    });
    ConnectGuarded(NumLanesGroup, &TmxFlatRadioGroup::userChanged, this, &TManageTimingDlg::NumLanesGroupClick);
    // The data file keeps whole millimetres: a typed length shows at once
    // what will be kept.
    for (TmxFlatEdit* edit : LaneEdits)
        ConnectGuarded(edit, &QLineEdit::editingFinished, this, [edit] {
            if (!edit->isModified())
                return;
            if (const std::optional<int32_t> mm = TypedLaneLength(edit->text().trimmed().toStdString())) {
                edit->setText(LaneLengthText(*mm));
                // setText resets the modified flag, and StoreLaneLengths reads only fields still
                // marked changed, so the flag is set again.
                edit->setModified(true);
            }
        });
    ConnectGuarded(InSetup, &QPushButton::clicked, this, &TManageTimingDlg::InSetupClick);
    ConnectGuarded(SoundSetupBtn, &QPushButton::clicked, this, &TManageTimingDlg::SoundSetupBtnClick);
    ConnectGuarded(EditLayoutBtn, &QPushButton::clicked, this, &TManageTimingDlg::EditLayoutBtnClick);
    ConnectGuarded(StartPreviewBtn, &QPushButton::clicked, this, &TManageTimingDlg::StartPreviewBtnClick);
    // All four buttons open the same output configuration editor, each on its own sheet.
    for (auto [button, sheet] : {std::pair{OutputSetupBtn, TOutputSheet::Common},
                                 std::pair{StartOutputBtn, TOutputSheet::Lights},
                                 std::pair{JumpStartLPTSetupBtn, TOutputSheet::JumpStart},
                                 std::pair{LPTSetupBtn, TOutputSheet::OutOfFuel}})
        ConnectGuarded(button, &QPushButton::clicked, this, [this, sheet] { OutputSetupBtnClick(sheet); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // Close goes through done, which stores the options.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    PageControl1->setCurrentIndex(0);
    TranslateCaptions();
}

void TManageTimingDlg::TranslateCaptions()
{
    const auto m = [](const char* key) { return HwMsg("ManageTimingDlg", key); };
    setWindowTitle(HwMsg("Main", "TimingOptions"));
    // Only five page names come from the message table. The sixth tab keeps the text set in the
    // constructor.
    const std::array<const char*, 5> pages{"Common", "StartProcedure", "Refuel", "SaveLaptimes", "TimingWindow"};
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        PageControl1->setTabText(i, m(pages[i]));
    PauseLabel->setText(m("MinTimeSig"));
    InLabel->setText(m("SignalsFrom"));
    // clear() drops the selection, so it is saved and put back. On the first call the combo is
    // still empty and the saved index is -1.
    const int source = InCombo->currentIndex();
    InCombo->clear();
    // The order is fixed: 0 is the race control input and 1 the random generator, which
    // InSetupClick and Entry rely on.
    InCombo->addItems({QStringLiteral("Racecontrol"), m("RndGen")});
    InCombo->setCurrentIndex(source);
    const QString setup = m("Setup") + "...";
    InSetup->setText(setup);
    SoundSetupBtn->setText(setup);
    OutputSetupBtn->setText(setup);
    SoundGroup->setTitle(m("Sounds"));
    OutputSoundCheck->setText(m("Sounds"));
    Label13->setText(m("Sounds"));
    OutputGroup->setTitle(HwMsg("TimingLightTestDialog", "SigOutLPT"));
    OutputCheck->setText(HwMsg("TimingLightTestDialog", "SigOutLPT"));
    OutputLitLabel->setText(HwMsg("TimingLightTestDialog", "SigOutLPT"));
    ShowWizardCheck->setText(m("ShowWizard"));
    SaveDatAfterSessionCheck->setText(m("SaveDatFileAfterSession"));

    StartGroup->setTitle(m("StartProcedure"));
    NumLightsLitLabel->setText(m("NumLights"));
    BeforeLabel->setText(m("DelBefStart"));
    OffMinLabel->setText(m("DelLightsOffMin"));
    OnLabel->setText(m("DelLightsOn"));
    OffMaxLabel->setText(m("DelLightsOffMax"));
    const QString signalsText = HwMsgEllipsis("TimingInputSetupDlg", "Signals");
    StartOutputBtn->setText(signalsText);
    JumpStartLPTSetupBtn->setText(signalsText);
    LPTSetupBtn->setText(signalsText);
    StartPreviewBtn->setText(HwMsgEllipsis("EditTrackDlg", "Preview"));
    GroupBox3->setTitle(m("JumpStartActivity"));
    JumpStartRadioNONE->setText(m("NoneFem"));
    JumpStartRadioDISQ->setText(m("Disqualification"));
    JumpStartRadioLPT->setText(m("SigOnLPT"));

    // The volume unit of the current display setting goes into the fuel labels, in brackets.
    const QString volume = QString::fromStdString(GMA().VolumeUnitText());
    GroupBox1->setTitle(m("Refuel"));
    UseFuelOptionCheck->setText(m("RefuelOption"));
    TotalFuelLabel->setText(m("FuelCapacity") + " [" + volume + "]");
    FuelSpeedLabel->setText(m("RefuelSpeed") + " [" + volume + "/s]");
    FuelConsumptionLabel->setText(m("FuelConsumption") + " [" + volume + "]");
    FuelWaitLabel->setText(m("DelBefRefuel") + " [sec]");
    UseLapTimeCheck->setText(HwMsg("FastLapsDlg", "LapTime"));
    EmptyActionGroup->setTitle(m("OutOfFuelActivity"));
    EmptyRadioDISQ->setText(m("Disqualification"));
    EmptyRadioPenalty->setText(m("PenaltyTime") + " [sec]");
    EmptyRadioLPT->setText(m("SigOnLPT"));

    Label7->setText(m("MinLapsAvg"));
    SaveAllLapsCheck->setText(m("SaveAllLaps"));
    SaveBestLapsNoLabel->setText(m("SaveBestLapsNo"));
    Label12->setText(m("SaveTotalLaps"));
    SaveLapsGroup->setTitle(m("SaveLaptimes"));
    SaveLapsGroup->SetItems({m("allways"), m("never"), m("ask")});
    // Position 0 until FillFromModel selects the stored mode. The order always, never, ask is the
    // stored SaveLapsMode.
    SaveLapsGroup->SetItemIndex(0);

    Label14->setText(m("Config"));
    EditLayoutBtn->setText(HwMsgEllipsis("EditTrackDlg", "Edit"));
    Label10->setText(m("DispEverySec"));
    ShowLapTableAfterSessionCheck->setText(m("ShowLapTableAfterSession"));

    NumLanesGroup->setTitle(HwMsg("TimingInputSetupCheckDlg", "NumLanes"));
    SlotLengthGroup->setTitle(HwMsg("ManageGlobalsDlg", "DefaultLength") + " (" +
                              QString::fromStdString(GMA().LengthMmUnitText()) + ")");
    for (int n = 1; n <= kLaneCount; ++n)
        SlotLitLabels[n - 1]->setText(HwMsg("EditTrackDlg", "Lane") + " " + N(n) + ":");
    ScaleLitLabel->setText(HwMsg("ManageGlobalsDlg", "Scale"));
    UseDefaultScaleCheck->setText(HwMsg("ManageGlobalsDlg", "UseDefaultScale"));
    UseStandardTrackCheck->setText(HwMsg("ManageGlobalsDlg", "UseStandardTrack"));
    HelpBtn->setText(HwMsg("ChampionshipsDlg", "Help"));
    CloseBtn->setText(HwMsg("ChampionshipsDlg", "Close"));
}

void TManageTimingDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Filled once per opening: showing the options again after the layout
    // editor must not put the stored values over what the user typed.
    if (!m_filled) {
        m_filled = true;
        // m_filled is set before the call, so a fill that throws is not retried when the dialog is
        // shown again.
        GuardedCall([this] { FillFromModel(); });
    }
}

void TManageTimingDlg::Fill(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // Values filled in by the program do not count as changes, so Store does not write them back.
    edit->setModified(false);
}

bool TManageTimingDlg::Changed(const QLineEdit* edit) const { return edit->isModified(); }

std::optional<int64_t> TManageTimingDlg::ChangedInt(const QLineEdit* edit) const
{
    // nullopt for an untouched field and for text that does not parse: either way the stored value
    // stays.
    if (!Changed(edit))
        return std::nullopt;
    return ParseInt(edit->text());
}

std::optional<int64_t> TManageTimingDlg::ChangedVolume(const QLineEdit* edit) const
{
    const std::optional<int64_t> shown = ChangedInt(edit);
    // Only values within int32 go on to the float conversion.
    if (!shown || *shown < INT32_MIN || *shown > INT32_MAX)
        return std::nullopt;
    // The display unit is converted back to the stored unit and rounded half to even, so 2.5
    // becomes 2 and 3.5 becomes 4.
    return RoundHalfEven(GMA().VolumeFromDisplay(static_cast<float>(*shown)));
}

void TManageTimingDlg::FillFromModel()
{
    TKVGlobals& g = KVGlobals();
    // Signals raised by the setters below must not overwrite KVGlobals with half-filled controls.
    m_fillingControls = true;
    InCombo->setCurrentIndex(g.TimingInput);
    Fill(PauseEdit, N(g.MinLapTime));
    Fill(BeforeEdit, N(g.StartLightBefore));
    Fill(OnEdit, N(g.StartLightOn));
    Fill(OffMinEdit, N(g.StartLightOffMin));
    Fill(OffMaxEdit, N(g.StartLightOffMax));
    Fill(JumpStartLPTEdit, N(g.JumpStartPenalty));
    Fill(MinLapsForAvgEdit, N(g.MinLapsForAvg));
    Fill(SaveBestLapsNoEdit, N(g.SaveBestLapsNo));
    Fill(MaxNumFastLapsEdit, N(g.MaxNumFastLaps));
    Fill(TimerIntervalEdit, N(g.TimerInterval));
    Fill(FuelWaitEdit, N(g.FuelWait));
    Fill(EmptyPenaltyTimeEdit, N(g.EmptyPenaltyTime));
    Fill(EmptyLPTTimeEdit, N(g.EmptyLPTTime));
    NumLightsUpDown->setValue(g.NumStartLights);
    // Shows the stored count again, after setValue.
    ShowNumLights();
    FillSoundCombo();
    FillOutputCombo();
    FillLayoutCombo();
    // These handlers are run for their enabling. The flag they write back is the one
    // FillSoundCombo and FillOutputCombo just set from KVGlobals, so the stored value does not
    // change.
    OutputSoundCheckClick();
    OutputCheckClick();
    SaveAllLapsCheck->setChecked(g.SaveAllLaps);
    ShowLapTableAfterSessionCheck->setChecked(g.ShowLapTableAfterSession);
    UseLapTimeCheck->setChecked(g.UseLapTime);
    SaveLapsGroup->SetItemIndex(g.SaveLapsMode);
    // Cleared before SaveAllLapsCheckClick, so that call writes the box's state, which equals the
    // stored value, and enables the best-laps count to match.
    m_fillingControls = false;
    SaveAllLapsCheckClick();
    UpdateJumpStartControls();
    UseFuelOptionCheck->setChecked(g.UseFuel);
    // Writes UseFuel back unchanged and enables the fuel controls, the lap time field and the
    // out-of-fuel choices.
    UseFuelOptionCheckClick();
    const auto volume = [](uint8_t litres) {
        // The reverse of ChangedVolume: the stored amount in the display unit, rounded half to
        // even.
        return N(RoundHalfEven(GMA().VolumeToDisplay(static_cast<float>(litres))));
    };
    Fill(TotalFuelEdit, volume(g.TotalFuel));
    Fill(FuelSpeedEdit, volume(g.FuelSpeed));
    Fill(FuelConsuptionEdit, volume(g.FuelConsumption));
    Fill(LapTimeEdit, QString::fromStdString(LapTimeToText(g.LapTimeLimit)));
    const std::array<TmxFlatRadioButton*, 3> emptyRadios{EmptyRadioDISQ, EmptyRadioPenalty, EmptyRadioLPT};
    // Stored actions above 2 check the port-signal radio.
    emptyRadios[std::min<size_t>(g.EmptyAction, 2)]->setChecked(true);
    // With port output unavailable, this shows the penalty choice instead of a stored port signal,
    // without changing EmptyAction.
    EmptyActionGroupClick();
    SaveDatAfterSessionCheck->setChecked(g.SaveDatAfterSession);
    // The lane count comes from track 1, or 1 when no track exists, kept within 1..kLaneCount: a
    // track with 6 lanes selects position 5.
    NumLanesGroup->SetItemIndex(std::clamp<int>(Tracks().Count() > 0 ? Tracks().Items(1).Lanes : 1, 1, kLaneCount) - 1);
    NumLanesGroupClick();
    Fill(ScaleEdit, N(g.Scale));
    UseDefaultScaleCheck->setChecked(g.UseScaleForAllTracks);
    for (int n = 1; n <= kLaneCount; ++n)
        Fill(LaneEdits[n - 1], LaneLengthText(g.LaneLengths[n - 1]));
    UseStandardTrackCheck->setChecked(g.UseStandardTrack);
    ShowWizardCheck->setChecked(g.ShowWizard);
}

void TManageTimingDlg::FillSoundCombo()
{
    FillNames(SoundCombo, TimingSoundPatterns());
    OutputSoundCheck->setChecked(KVGlobals().SoundOutput);
}

void TManageTimingDlg::FillOutputCombo()
{
    FillNames(OutputConfigCombo, AllTimingOutputConfigurations());
    OutputCheck->setChecked(KVGlobals().SignalOutput);
}

void TManageTimingDlg::FillLayoutCombo()
{
    const TTimingOptionsLinks& access = m_timingOptions;
    LayoutCombo->clear();
    if (access.Names)
        for (const std::string& name : access.Names())
            LayoutCombo->addItem(QString::fromStdString(name));
    if (LayoutCombo->count() > 0)
        LayoutCombo->setCurrentIndex(0);
    // Editing needs both callbacks and at least one layout name. Otherwise the combo and its
    // button are disabled.
    const bool editable = access.Names && access.Edit && LayoutCombo->count() > 0;
    LayoutCombo->setEnabled(editable);
    EditLayoutBtn->setEnabled(editable);
}

void TManageTimingDlg::EditLayoutBtnClick()
{
    const TTimingOptionsLinks& access = m_timingOptions;
    if (!access.Edit)
        return;
    // The options step aside for the editor and its live preview. Hidden
    // as a plain widget: QDialog's own hide would end the modal run.
    const bool shown = isVisible();
    if (shown)
        QWidget::setVisible(false);
    int index = 0;
    try {
        // The editor gets the 1-based layout shown and returns a 1-based layout to select
        // afterwards.
        index = access.Edit(this, LayoutCombo->currentIndex() + 1);
    } catch (...) {
        // The dialog is shown again before the error travels on, so it does not stay hidden.
        if (shown)
            show();
        throw;
    }
    if (shown)
        show();
    // Only the layout names can have changed.
    FillLayoutCombo();
    // A returned index outside the refilled list leaves the first layout selected by
    // FillLayoutCombo.
    if (index >= 1 && index <= LayoutCombo->count())
        LayoutCombo->setCurrentIndex(index - 1);
}

void TManageTimingDlg::ShowNumLights() { NumLightsUpDown->setValue(KVGlobals().NumStartLights); }

void TManageTimingDlg::OutputSoundCheckClick()
{
    // The flag goes to KVGlobals at once, and the pattern choice and its button follow it.
    KVGlobals().SoundOutput = OutputSoundCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label13, SoundCombo, SoundSetupBtn})
        w->setEnabled(OutputSoundCheck->isChecked());
}

void TManageTimingDlg::OutputCheckClick()
{
    KVGlobals().SignalOutput = OutputCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{OutputLitLabel, OutputConfigCombo, OutputSetupBtn})
        w->setEnabled(OutputCheck->isChecked());
    // Both the jump-start and the out-of-fuel port signals depend on SignalOutput, so their
    // controls are refreshed too.
    UpdateJumpStartControls();
    EmptyActionGroupClick();
}

void TManageTimingDlg::UpdateJumpStartControls()
{
    // A port signal can be chosen only with port access and signal output both on.
    const bool e = PortAccessGranted() && KVGlobals().SignalOutput;
    JumpStartRadioLPT->setEnabled(e);
    // The stored mode, not the radios, decides the check: any value above 1 checks the port radio,
    // even when that radio is disabled.
    const uint8_t mode = KVGlobals().JumpStartAction;
    if (mode == 0)
        JumpStartRadioNONE->setChecked(true);
    else if (mode == 1)
        JumpStartRadioDISQ->setChecked(true);
    else
        JumpStartRadioLPT->setChecked(true);
    JumpStartLPTEdit->setEnabled(mode == 2 && e);
    JumpStartLPTSetupBtn->setEnabled(mode == 2 && e);
}

void TManageTimingDlg::UseFuelOptionCheckClick()
{
    const bool on = UseFuelOptionCheck->isChecked();
    KVGlobals().UseFuel = on;
    // The port-signal radio and its controls are not in this list: EmptyActionGroupClick enables
    // them, since they also need port output.
    for (QWidget* w : std::initializer_list<QWidget*>{
             TotalFuelLabel, TotalFuelEdit, FuelSpeedLabel, FuelSpeedEdit, FuelConsumptionLabel, FuelConsuptionEdit,
             FuelWaitLabel, FuelWaitEdit, UseLapTimeCheck, EmptyActionGroup, EmptyRadioDISQ, EmptyRadioPenalty,
             EmptyPenaltyTimeEdit})
        w->setEnabled(on);
    LapTimeEdit->setEnabled(on && UseLapTimeCheck->isChecked());
    EmptyActionGroupClick();
}

void TManageTimingDlg::EmptyActionGroupClick()
{
    const bool fuel = UseFuelOptionCheck->isChecked();
    EmptyPenaltyTimeEdit->setEnabled(fuel && EmptyRadioPenalty->isChecked());
    // Same condition as in UpdateJumpStartControls.
    const bool e = KVGlobals().SignalOutput && PortAccessGranted();
    EmptyRadioLPT->setEnabled(fuel && e);
    // Shown as the penalty only: the stored choice changes when the user picks.
    if (!e && EmptyRadioLPT->isChecked())
        EmptyRadioPenalty->setChecked(true);
    EmptyLPTTimeEdit->setEnabled(fuel && e && EmptyRadioLPT->isChecked());
    LPTSetupBtn->setEnabled(fuel && e && EmptyRadioLPT->isChecked());
}

void TManageTimingDlg::EmptyRadioClick(uint8_t action)
{
    // Enabling is refreshed first, since it can move the check from the port radio to the penalty
    // radio.
    EmptyActionGroupClick();
    const std::array<TmxFlatRadioButton*, 3> emptyRadios{EmptyRadioDISQ, EmptyRadioPenalty, EmptyRadioLPT};
    // Stored only if the clicked radio is still checked after that refresh.
    if (emptyRadios[action]->isChecked())
        KVGlobals().EmptyAction = action;
}

void TManageTimingDlg::SaveAllLapsCheckClick()
{
    // While filling, nothing is written and the enabling follows the stored value.
    if (!m_fillingControls)
        KVGlobals().SaveAllLaps = SaveAllLapsCheck->isChecked();
    SaveBestLapsNoLabel->setEnabled(!KVGlobals().SaveAllLaps);
    SaveBestLapsNoEdit->setEnabled(!KVGlobals().SaveAllLaps);
}

void TManageTimingDlg::NumLanesGroupClick()
{
    const int n = NumLanesGroup->ItemIndex() + 1;
    // Lane 1 is always enabled. With 3 lanes chosen, lanes 2 and 3 are enabled and lanes 4 and up
    // are disabled.
    for (int lane = 2; lane <= kLaneCount; ++lane) {
        SlotLitLabels[lane - 1]->setEnabled(lane <= n);
        LaneEdits[lane - 1]->setEnabled(lane <= n);
    }
}

void TManageTimingDlg::InSetupClick()
{
    // With no entry selected (-1), neither editor opens.
    if (InCombo->currentIndex() == 0) {
        TTimingInputSetupDlg dlg(TimingAllInputSetups(), m_timingOptions.SerialLines, ProgramTimeBase().Clock(), PortAccess(),
                                 this);
        RunModal(dlg);
    } else if (InCombo->currentIndex() == 1) {
        TTimingRNDSetupDlg dlg(this);
        RunModal(dlg);
    }
    // Neither editor changes anything these pages show; what was typed here stays.
}

void TManageTimingDlg::SoundSetupBtnClick()
{
    TTimingSoundPatterns& patterns = TimingSoundPatterns();
    // A list with at least one pattern keeps the 1..Count clamps below within a valid range.
    if (patterns.GetCount() == 0)
        patterns.InitDefault();
    TTimingSoundDlg dlg(patterns, Sound(), Sound().WaveFolder(), this);
    // Combo position 2 opens pattern 3. The editor starts on the pattern the combo shows.
    dlg.SetPatternIndex(std::clamp(SoundCombo->currentIndex() + 1, 1, patterns.GetCount()));
    RunModal(dlg);
    // The editor may have deleted patterns: an index of 4 with 3 patterns left becomes 3.
    patterns.SetCurrentIndex(std::clamp(dlg.PatternIndex(), 1, patterns.GetCount()));
    // Only the pattern names and the choice are refilled: what was typed elsewhere stays.
    FillSoundCombo();
    // Writes the sound flag from the refilled check box and re-enables the pattern controls.
    OutputSoundCheckClick();
}

void TManageTimingDlg::OutputSetupBtnClick(TOutputSheet sheet)
{
    // The editor works on the configuration the combo shows.
    TAllTimingOutputConfigurations& outputs = AllTimingOutputConfigurations();
    // Combo position 0 makes configuration 1 current before the editor opens.
    outputs.SetCurrentIndex(std::clamp(OutputConfigCombo->currentIndex() + 1, 1, outputs.GetCount()));
    TTimingOutputSignalConfigDlg dlg(outputs, PortOutputQueue(), Sound().WaveFolder(), this);
    dlg.SetActivePage(sheet);
    RunModal(dlg);
    // Only the configuration names and the choice are refilled: what was typed elsewhere stays.
    FillOutputCombo();
    // Refreshes the flag and every control that depends on port output.
    OutputCheckClick();
}

void TManageTimingDlg::StartPreviewBtnClick()
{
    // The preview uses the timings typed so far, so they are stored first.
    StoreLightTimings();
    TTimingStartingLightsDlg lights(AllTimingOutputConfigurations(), TimingSoundPatterns(), Sound(), this,
                                    m_timingOptions.LightPictures ? *m_timingOptions.LightPictures
                                                                  : DrawnStartingLights());
    lights.Prepare(true, Sound().WaveFolder());
    lights.RunSequence(PreviewWait(ProgramTimeBase()));
    // The light window is hidden once the sequence has run.
    lights.hide();
}

void TManageTimingDlg::StoreLightTimings()
{
    TTimingOptionsEntry lights;
    // Only the edited timing fields are filled; untouched ones stay nullopt and keep their stored
    // values.
    ReadLightTimings(lights);
    StoreTimingOptions(KVGlobals(), lights);
}

void TManageTimingDlg::ReadLightTimings(TTimingOptionsEntry& e) const
{
    e.StartLightBefore = ChangedInt(BeforeEdit);
    e.StartLightOn = ChangedInt(OnEdit);
    e.StartLightOffMin = ChangedInt(OffMinEdit);
    e.StartLightOffMax = ChangedInt(OffMaxEdit);
}

void TManageTimingDlg::done(int result)
{
    // Close, Esc and the window's close box all store, as Close does.
    if (!m_closing) {
        m_closing = true;
        GuardedCall([this] { Store(); });
        m_closing = false;
    }
    // The next opening fills the controls from the stored values again.
    m_filled = false;
    // A rejection (Esc, close box) is reported as accepted, since the options were stored either
    // way.
    QDialog::done(result == QDialog::Rejected ? QDialog::Accepted : result);
}

void TManageTimingDlg::StoreMaxNumFastLaps()
{
    // An unchanged value, an unparsable one or one that IsMaxNumFastLaps refuses is not passed on.
    if (const std::optional<int64_t> m = ChangedInt(MaxNumFastLapsEdit); m && IsMaxNumFastLaps(*m))
        ChangeMaxNumFastLaps(Tracks(), KVGlobals(), static_cast<int32_t>(*m));
}

void TManageTimingDlg::StoreLaneLengths()
{
    const int lanes = NumLanesGroup->ItemIndex() + 1;
    std::array<std::optional<int32_t>, kLaneCount> typed{};
    // Only lanes up to the chosen count are read. An unchanged field, or a length that
    // TypedLaneLength refuses, stays nullopt.
    for (int n = 1; n <= lanes; ++n)
        if (Changed(LaneEdits[n - 1]))
            typed[n - 1] = TypedLaneLength(LaneEdits[n - 1]->text().trimmed().toStdString());
    ChangeLaneLengths(Tracks(), KVGlobals(), typed);
}

TTimingOptionsEntry TManageTimingDlg::Entry() const
{
    TTimingOptionsEntry e;
    ReadLightTimings(e);
    // An empty input combo (-1) stores 0.
    e.TimingInput = static_cast<uint8_t>(std::max(InCombo->currentIndex(), 0));
    e.MinLapTime = ChangedInt(PauseEdit);
    e.JumpStartPenalty = ChangedInt(JumpStartLPTEdit);
    e.MinLapsForAvg = ChangedInt(MinLapsForAvgEdit);
    e.SaveBestLapsNo = ChangedInt(SaveBestLapsNoEdit);
    e.TotalFuel = ChangedVolume(TotalFuelEdit);
    e.FuelSpeed = ChangedVolume(FuelSpeedEdit);
    e.FuelConsumption = ChangedVolume(FuelConsuptionEdit);
    e.FuelWait = ChangedInt(FuelWaitEdit);
    e.EmptyPenaltyTime = ChangedInt(EmptyPenaltyTimeEdit);
    e.EmptyLPTTime = ChangedInt(EmptyLPTTimeEdit);
    // The limit is taken only when it was edited and reads as a lap time; any other text keeps the
    // stored limit.
    if (Changed(LapTimeEdit) && IsLapTimeText(LapTimeEdit->text().toStdString()))
        e.LapTimeLimit = TextToLapTime(LapTimeEdit->text().toStdString());
    // Check boxes and radio groups are always passed, since they have no changed state.
    e.UseLapTime = UseLapTimeCheck->isChecked();
    e.SaveLapsMode = static_cast<uint8_t>(std::max(SaveLapsGroup->ItemIndex(), 0));
    e.SaveDatAfterSession = SaveDatAfterSessionCheck->isChecked();
    e.UseStandardTrack = UseStandardTrackCheck->isChecked();
    e.Scale = ChangedInt(ScaleEdit);
    e.UseScaleForAllTracks = UseDefaultScaleCheck->isChecked();
    e.ShowWizard = ShowWizardCheck->isChecked();
    return e;
}

void TManageTimingDlg::Store()
{
    // The options in range first; the fast laps and lane lengths ask the
    // user before they take anything from the tracks.
    StoreTimingOptions(KVGlobals(), Entry());
    StoreMaxNumFastLaps();
    TimingAllInputSetups().SetFuelOptionFlag(UseFuelOptionCheck->isChecked());
    // -1 means the combo is empty, and the current pattern stays as it is.
    if (SoundCombo->currentIndex() >= 0)
        TimingSoundPatterns().SetCurrentIndex(SoundCombo->currentIndex() + 1);
    if (OutputConfigCombo->currentIndex() >= 0)
        AllTimingOutputConfigurations().SetCurrentIndex(OutputConfigCombo->currentIndex() + 1);
    if (Tracks().Count() > 0)
        Tracks().Items(1).Lanes = static_cast<uint8_t>(NumLanesGroup->ItemIndex() + 1);
    StoreLaneLengths();
}

} // namespace kv
