/*
 * Edits named lane configurations and copies their checked material kinds into a target: a lane of
 * the lane set-up (Tags 1..8, through ILaneConfigLanes) or the club-race participant (Tag 11,
 * through ILaneConfigTarget). Each kind has a row with a label, a combo and a use-check. Combos
 * work in 0-based positions, while configurations and lanes store 1-based indexes with 0 for none,
 * so every value shifts by one when it crosses between them. The form fills itself on the first
 * showing after each closing and shows either the chosen configuration or the target's values.
 * Edits to a chosen configuration go straight into TimingLaneConfigs, and Accept writes the
 * checked rows into the target.
 */
#include "timing/ui/TimingLaneConfigDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterRecords.h"
#include "masterdata/TimingLaneConfigs.h"
#include "model/FastLapsPreselection.h"
#include "results/ui/FastLapsDialog.h"
#include "timing/LaneSetupSelections.h"
#include "timing/TimingSession.h"
#include "timing/ui/LaneTexts.h"

namespace kv {

namespace {

// The number of drop-down rows shown at once, the minimum combo width in pixels, and the name
// length that both the edit and a rename keep to.
constexpr int kComboRows = 24;
constexpr int kComboWidth = 220;
constexpr int kNameChars = 20;

// Object names for each row, indexed by the same k as kLaneKinds, so row k's label, combo and
// check carry the k-th name of each array.
constexpr const char* kLabelNames[kMasterDataKindCount] = {"DriverLitLabel",  "CarLitLabel",     "MagnetLitLabel",
                                                           "WeightLitLabel",  "VoltageLitLabel", "TyreLitLabel",
                                                           "ControllerLitLabel", "GearLitLabel"};
constexpr const char* kComboNames[kMasterDataKindCount] = {"DriverCombo",  "CarCombo",  "MagnetCombo",     "WeightCombo",
                                                           "VoltageCombo", "TyreCombo", "ControllerCombo", "GearCombo"};
constexpr const char* kCheckNames[kMasterDataKindCount] = {"UsedriverCheck",  "UseCarCheck",  "UseMagnetCheck",
                                                           "UseWeightCheck",  "UseVoltageCheck", "UseTyreCheck",
                                                           "UseControllerCheck", "UseGEarCheck"};

// True only for the Tags of lane set-up lanes, 1..kSessionLaneCount; the club-race Tag 11 falls
// outside this range.
bool IsLaneTag(int tag)
{
    return tag >= 1 && tag <= kSessionLaneCount;
}

} // namespace

// Builds one grid row for each material kind inside Bevel1, then the configuration controls and
// the button row, and sets the captions last.
TTimingLaneConfigDialog::TTimingLaneConfigDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TimingLaneConfigDialog"));
    Bevel1 = Named(new TmxFlatBevel(this), "Bevel1");
    auto* rows = new QGridLayout(Bevel1);
    rows->setColumnStretch(1, 1);
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        m_labels[k] = Named(new QLabel(Bevel1), kLabelNames[k]);
        m_combos[k] = Named(new TmxFlatComboBox(Bevel1), kComboNames[k]);
        m_combos[k]->setMaxVisibleItems(kComboRows);
        m_combos[k]->setMinimumWidth(kComboWidth);
        m_labels[k]->setBuddy(m_combos[k]);
        m_checks[k] = Named(new TmxFlatCheckBox(Bevel1), kCheckNames[k]);
        const int row = static_cast<int>(k);
        rows->addWidget(m_labels[k], row, 0);
        rows->addWidget(m_combos[k], row, 1);
        rows->addWidget(m_checks[k], row, 2);
        const TMasterDataKind kind = kLaneKinds[k];
        // Each row captures its own kind, so its handlers report the right kind; activated fires
        // only when the user makes a choice, not when the code calls setCurrentIndex.
        ConnectGuarded(m_combos[k], &QComboBox::activated, this, [this, kind](int position) { ComboChange(kind, position); });
        ConnectGuarded(m_checks[k], &QCheckBox::clicked, this, [this, kind] { UseCheckClick(kind); });
    }

    ConfigLitLabel = Named(new QLabel(this), "ConfigLitLabel");
    ConfigCombo = Named(new TmxFlatComboBox(this), "ConfigCombo");
    ConfigCombo->setMaxVisibleItems(kComboRows);
    ConfigLitLabel->setBuddy(ConfigCombo);
    NameLitLabel = Named(new QLabel(this), "NameLitLabel");
    Nameedit = Named(new TmxFlatEdit(this), "Nameedit");
    Nameedit->setMaxLength(kNameChars);
    NameLitLabel->setBuddy(Nameedit);
    ChangeNameBtn = Named(new TmxFlatButton(this), "ChangeNameBtn");
    Add = Named(new TmxFlatButton(this), "Add");
    Remove = Named(new TmxFlatButton(this), "Remove");
    FastLapsBtn = Named(new TmxFlatButton(this), "FastLapsBtn");
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    // Every button except OK stops taking the Enter key when it gets focus.
    for (TmxFlatButton* b : {ChangeNameBtn, Add, Remove, FastLapsBtn, CloseBtn, HelpBtn})
        b->setAutoDefault(false);

    auto* config = new QGridLayout;
    config->addWidget(ConfigLitLabel, 0, 0);
    config->addWidget(ConfigCombo, 0, 1);
    config->addWidget(Remove, 0, 2);
    config->addWidget(NameLitLabel, 1, 0);
    config->addWidget(Nameedit, 1, 1);
    config->addWidget(ChangeNameBtn, 1, 2);
    config->addWidget(Add, 2, 2);
    config->setColumnStretch(1, 1);
    auto* buttons = ButtonRow({FastLapsBtn}, {OKBtn, CloseBtn, HelpBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Bevel1);
    root->addLayout(config);
    root->addLayout(buttons);
    // The dialog follows its layout's size, so rows that are hidden for unused kinds shrink it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(ConfigCombo, &QComboBox::activated, this, &TTimingLaneConfigDialog::ConfigComboChange);
    ConnectGuarded(Add, &QPushButton::clicked, this, &TTimingLaneConfigDialog::AddClick);
    ConnectGuarded(ChangeNameBtn, &QPushButton::clicked, this, &TTimingLaneConfigDialog::ChangeNameBtnClick);
    ConnectGuarded(Remove, &QPushButton::clicked, this, &TTimingLaneConfigDialog::RemoveClick);
    ConnectGuarded(FastLapsBtn, &QPushButton::clicked, this, &TTimingLaneConfigDialog::FastLapsBtnClick);
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TTimingLaneConfigDialog::OKBtnClick);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &TTimingLaneConfigDialog::CloseBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TTimingLaneConfigDialog::HelpBtnClick);

    TranslateCaptions();
}

TTimingLaneConfigDialog::~TTimingLaneConfigDialog() = default;

void TTimingLaneConfigDialog::TranslateCaptions()
{
    setWindowTitle(TimingMsg("ManageTimingDlg", "Config") + QStringLiteral(" ") + TimingMsg("TimingKORaceDlg", "for") +
                   QStringLiteral(" ") + TimingMsg("EditTrackDlg", "Lane"));
    for (size_t k = 0; k < kMasterDataKindCount; ++k)
        m_labels[k]->setText(LaneKindCaption(kLaneKinds[k]));
    ConfigLitLabel->setText(TimingMsg("ManageTimingDlg", "Config"));
    NameLitLabel->setText(TimingMsg("ChampionshipsDlg", "Name"));
    ChangeNameBtn->setText(TimingMsg("ManageTEStylesDlg", "ChangeName"));
    Add->setText(TimingMsg("TimingLaneConfigDialog", "SaveAs"));
    FastLapsBtn->setText(TimingMsg("ManageCarsDlg", "BestLaptimes") + QStringLiteral("..."));
    Remove->setText(TimingMsg("ChampionshipsDlg", "Delete"));
    OKBtn->setText(TimingMsg("TimingLaneConfigDialog", "Accept"));
    CloseBtn->setText(TimingMsg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(TimingMsg("ChampionshipsDlg", "Help"));
}

// --- Preparation ---------------------------------------------------------------

void TTimingLaneConfigDialog::showEvent(QShowEvent* e)
{
    // The base handler runs first; the form then fills once per opening, because m_prepared stays
    // true until OK or Close clears it.
    QDialog::showEvent(e);
    if (!m_prepared)
        GuardedCall([this] { FormActivate(); });
}

void TTimingLaneConfigDialog::FormActivate()
{
    m_prepared = true;
    FillFromModel();
}

void TTimingLaneConfigDialog::FillFromModel()
{
    // Rows for unused kinds are hidden, not removed; Store still reads their checks.
    const TBasicDataUsage& usage = BasicDataUsage();
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        const bool used = usage.GetUsed(kLaneKinds[k]);
        m_labels[k]->setVisible(used);
        m_combos[k]->setVisible(used);
        m_checks[k]->setVisible(used);
    }
    // Each filling starts with no configuration chosen, so the target's own values show first.
    m_current = 0;
    TMasterData& master = MasterData();
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        // Signals stay blocked while each list is rebuilt, so the clear and refill reach no
        // connected handler.
        const QSignalBlocker block(m_combos[k]);
        m_combos[k]->clear();
        for (const std::string& text : MaterialTexts(master, kLaneKinds[k]))
            m_combos[k]->addItem(QString::fromStdString(text));
    }
    FillConfigCombo();
    UpdateButtons();
    ShowValues();
}

void TTimingLaneConfigDialog::FillConfigCombo()
{
    std::vector<std::string> names;
    TimingLaneConfigs().FillStrings(names);
    const QSignalBlocker block(ConfigCombo);
    ConfigCombo->clear();
    for (const std::string& name : names)
        ConfigCombo->addItem(QString::fromStdString(name));
    // m_current is 1-based: 0 gives index -1, an empty selection, and m_current 3 selects the
    // third name.
    ConfigCombo->setCurrentIndex(m_current - 1);
}

int TTimingLaneConfigDialog::TargetPosition(TMasterDataKind kind) const
{
    // Lanes store 1-based indexes with 0 for none, so Material 0 gives -1, which means no combo
    // selection; the club target already answers in 0-based positions. If the Tag has no target,
    // -1 leaves every combo empty.
    if (IsLaneTag(m_tag) && m_laneSetup)
        return m_laneSetup->Material(m_tag, kind) - 1;
    if (m_tag == kLaneConfigClubRaceTag && m_clubTarget)
        return m_clubTarget->Position(kind);
    return -1;
}

void TTimingLaneConfigDialog::ShowValues()
{
    // A chosen configuration shows its own entries and use flags; with none chosen, the target's
    // values show with every kind checked.
    if (m_current > 0) {
        const TTimingLaneConfig& c = TimingLaneConfigs().Items(m_current);
        Nameedit->setText(QString::fromStdString(c.Name));
        for (size_t k = 0; k < kMasterDataKindCount; ++k) {
            const QSignalBlocker block(m_combos[k]);
            // A stored index of 0 (none) becomes -1, an empty combo.
            m_combos[k]->setCurrentIndex(c.IndexOf(kLaneKinds[k]) - 1);
            m_checks[k]->setChecked(c.UseOf(kLaneKinds[k]));
        }
    } else {
        for (size_t k = 0; k < kMasterDataKindCount; ++k) {
            const QSignalBlocker block(m_combos[k]);
            m_combos[k]->setCurrentIndex(TargetPosition(kLaneKinds[k]));
            m_checks[k]->setChecked(true);
        }
        Nameedit->clear();
    }
    UpdateEnabled();
}

void TTimingLaneConfigDialog::UpdateEnabled()
{
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        bool enabled = m_checks[k]->isChecked();
        // For the club-race participant, the driver row stays disabled even when it is checked,
        // matching Store, which never passes the driver to that target.
        if (m_tag == kLaneConfigClubRaceTag && kLaneKinds[k] == TMasterDataKind::Driver)
            enabled = false;
        m_labels[k]->setEnabled(enabled);
        m_combos[k]->setEnabled(enabled);
    }
}

void TTimingLaneConfigDialog::UpdateButtons()
{
    Remove->setEnabled(m_current > 0);
    ChangeNameBtn->setEnabled(m_current > 0);
}

// --- What the user does ----------------------------------------------------------

void TTimingLaneConfigDialog::ConfigComboChange(int position)
{
    // A negative position chooses nothing and leaves the current choice as it was.
    if (position < 0)
        return;
    m_current = position + 1;
    ShowValues();
    UpdateButtons();
}

// For example, position 2 is stored as index 3. With no configuration chosen, the change stays on
// the form until Accept.
void TTimingLaneConfigDialog::ComboChange(TMasterDataKind kind, int position)
{
    // A stored configuration changes at once, without a separate save.
    if (m_current > 0 && position >= 0)
        TimingLaneConfigs().Items(m_current).IndexOf(kind) = static_cast<uint8_t>(position + 1);
}

void TTimingLaneConfigDialog::UseCheckClick(TMasterDataKind kind)
{
    // Enabling follows the check at once; only a chosen configuration records the flag, and
    // otherwise the flag counts only at Accept.
    UpdateEnabled();
    if (m_current > 0)
        TimingLaneConfigs().Items(m_current).UseOf(kind) = UseCheck(kind)->isChecked();
}

void TTimingLaneConfigDialog::AddClick()
{
    TTimingLaneConfigs& configs = TimingLaneConfigs();
    TTimingLaneConfig c;
    c.Name = Nameedit->text().toStdString();
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        // An empty combo (position -1) becomes index 0, none; position 4 becomes index 5.
        c.IndexOf(kLaneKinds[k]) = static_cast<uint8_t>(std::max(m_combos[k]->currentIndex() + 1, 0));
        c.UseOf(kLaneKinds[k]) = m_checks[k]->isChecked();
    }
    const int before = configs.Count();
    configs.Add(c);
    // The count is compared because Add can leave the list unchanged; only a real addition selects
    // the new last entry and refreshes the list.
    if (configs.Count() > before) {
        m_current = configs.Count();
        FillConfigCombo();
        UpdateButtons();
    }
}

void TTimingLaneConfigDialog::ChangeNameBtnClick()
{
    const std::string name = Nameedit->text().toStdString();
    // This needs a chosen configuration and a non-empty name; the name is stored through FieldText
    // with the kNameChars limit.
    if (m_current <= 0 || name.empty())
        return;
    TimingLaneConfigs().Items(m_current).Name = FieldText(name, kNameChars);
    FillConfigCombo();
}

void TTimingLaneConfigDialog::RemoveClick()
{
    TTimingLaneConfigs& configs = TimingLaneConfigs();
    if (m_current <= 0)
        return;
    // Deleting the last entry moves the choice to the new last one. Deleting the only entry leaves
    // 0, so ShowValues falls back to the target's values.
    configs.Delete(m_current);
    if (m_current > configs.Count())
        m_current = configs.Count();
    FillConfigCombo();
    ShowValues();
    UpdateButtons();
}

void TTimingLaneConfigDialog::FastLapsBtnClick()
{
    TFastLapsPreselection p;
    const int32_t track = TimingSessionData().TrackIndex;
    // A track index below 1 falls back to track 1.
    p.Track = track >= 1 ? track : 1;
    // Each kind's combo position becomes a 1-based index, with an empty combo giving 0; rows are
    // read whether or not they are checked or visible.
    const auto value = [this](TMasterDataKind kind) { return std::max(Combo(kind)->currentIndex() + 1, 0); };
    p.Driver = value(TMasterDataKind::Driver);
    p.Car = value(TMasterDataKind::Car);
    p.Magnet = value(TMasterDataKind::Magnet);
    p.Weight = value(TMasterDataKind::Weight);
    p.Voltage = value(TMasterDataKind::Voltage);
    p.Tyre = value(TMasterDataKind::Tyre);
    p.Controller = value(TMasterDataKind::Controller);
    p.Gear = value(TMasterDataKind::Gear);
    OpenFastLapsViewer(*this, p);
}

void TTimingLaneConfigDialog::OKBtnClick()
{
    // Cleared so that the next showing refills the form from the model.
    m_prepared = false;
    Store();
    Finish(ModalResult::OK);
}

void TTimingLaneConfigDialog::Store()
{
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        const TMasterDataKind kind = kLaneKinds[k];
        // Unchecked kinds leave the target's value as it is.
        if (!m_checks[k]->isChecked())
            continue;
        const int position = m_combos[k]->currentIndex();
        // For a lane, position -1 becomes index 0, none; the club target takes the position
        // unchanged and never receives the driver.
        if (IsLaneTag(m_tag) && m_laneSetup)
            m_laneSetup->SetLaneMaterial(m_tag, kind, position + 1);
        else if (m_tag == kLaneConfigClubRaceTag && m_clubTarget && kind != TMasterDataKind::Driver)
            m_clubTarget->SetPosition(kind, position);
    }
    // The hints update once, after every kind has been written, and only for lane Tags.
    if (IsLaneTag(m_tag) && m_laneSetup)
        m_laneSetup->SetupHints();
}

void TTimingLaneConfigDialog::CloseBtnClick()
{
    m_prepared = false;
    Finish(ModalResult::Cancel);
}

void TTimingLaneConfigDialog::reject()
{
    // Escape and the window's close button take the same path as Close, so m_prepared is cleared
    // and session mode is left.
    GuardedCall([this] { CloseBtnClick(); });
}

void TTimingLaneConfigDialog::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

void TTimingLaneConfigDialog::Finish(int modalResult)
{
    // Session mode is left before done(), so FastLapsBtn is enabled again for the next opening.
    if (m_sessionMode)
        LeaveSessionMode();
    done(modalResult);
}

void TTimingLaneConfigDialog::EnterSessionMode()
{
    m_sessionMode = true;
    // The best-laptimes viewer is not offered while the dialog is in session mode.
    FastLapsBtn->setEnabled(false);
}

void TTimingLaneConfigDialog::LeaveSessionMode()
{
    m_sessionMode = false;
    FastLapsBtn->setEnabled(true);
}

} // namespace kv
