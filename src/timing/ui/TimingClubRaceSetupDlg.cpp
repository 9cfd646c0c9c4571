/*
 * Runs the modal set-up of a club race on three tabs: common settings, drivers with their
 * equipment, and the list of heats. The state lives in the draw m_setup: track lane count, checked
 * lanes, swap flags, participants, equipment per participant, repeats and the run plan. Each
 * control writes into m_setup, and ShowPlanChange then refreshes the status text, the run buttons,
 * the lane set-up button and, when its tab is showing, the heats table. A run button checks the
 * duration, fills m_choice and closes the dialog with OK. The destructor writes the duration
 * settings back to the globals.
 */
#include "timing/ui/TimingClubRaceSetupDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/ArrowGlyphs.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "results/ui/ResultTable.h"
#include "timing/LaneSetupSelections.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/ClubRaceConfigTarget.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/TimingLaneConfigDialog.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

namespace {

// Message group for this dialog's own texts.
constexpr const char* kGroup = "TimingClubRaceSetupDialog";
// Extra time steps in whole units from 0 to this bound.
constexpr int kMaxExtraTime = 7;
// StepPenaltyFactor keeps the uncompleted-laps penalty factor between this and kMaxPenaltyFactor,
// so the factor runs from 2 to 10.
constexpr int kMinPenaltyFactor = 2;
constexpr int kMaxPenaltyFactor = 10;
// DurEdit is made wide enough for this many zero digits plus two more.
constexpr int kDurationChars = 5;
constexpr int kListWidth = 150;
constexpr int kListHeight = 230;

// The equipment kinds of the combos, in their order.
constexpr std::array<TMasterDataKind, TTimingClubRaceSetupDlg::kEquipmentKinds> kKinds = {
    TMasterDataKind::Car,  TMasterDataKind::Magnet,     TMasterDataKind::Weight, TMasterDataKind::Voltage,
    TMasterDataKind::Tyre, TMasterDataKind::Controller, TMasterDataKind::Gear};

// Every kind except voltage and controller goes with the car, so the car swap check governs these
// kinds. Voltage is neither a car kind nor the controller, so it follows neither swap check.
bool CarKind(TMasterDataKind kind)
{
    return kind != TMasterDataKind::Voltage && kind != TMasterDataKind::Controller;
}

// The all, top and bottom buttons pass bar as true; the one-step buttons pass it as false.
TmxFlatButton* GlyphButton(QWidget* parent, const char* name, TArrowDirection direction, bool bar)
{
    TmxFlatButton* b = Button(parent, QString::fromLatin1(name));
    b->SetGlyph(ArrowGlyph(direction, bar));
    return b;
}

TmxSpinButton* SpinButton(QWidget* parent, const char* name)
{
    auto* s = Named(new TmxSpinButton(parent), name);
    s->setFixedSize(TmxSpinButton::kDefaultWidth, TmxSpinButton::kDefaultHeight);
    return s;
}

// A label with the number it shows kept wide enough for two digits.
QLabel* NumberLabel(QWidget* parent, const char* name)
{
    auto* l = Named(new QLabel(parent), name);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Widgets must exist before the signals are connected and the captions translated. The captions
// come before the duration kind is set, because TranslateCaptions puts in the radio group's items.
TTimingClubRaceSetupDlg::TTimingClubRaceSetupDlg(TClubRaceDraw draw, TTimingLaneSetupDlg& lanes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_lanes(lanes),
      m_setup(std::move(draw))
{
    setObjectName(QStringLiteral("TimingClubRaceSetupDlg"));
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    CommonTab = BuildCommonTab();
    DriversTab = BuildDriversTab();
    HeatsTab = BuildHeatsTab();
    PageControl1->addTab(CommonTab, QString());
    PageControl1->addTab(DriversTab, QString());
    PageControl1->addTab(HeatsTab, QString());

    OKBtn = Button(this, QStringLiteral("OKBtn"));
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    auto* buttons = ButtonRow({OKBtn, HelpBtn}, nullptr);
    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // The button captioned Close stores the track and layout names and then closes through done
    // with Cancel. That path asks for confirmation, and it never gives OK: only StartRun gives OK.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        StoreTrackAndLayout();
        done(ModalResult::Cancel);
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // The heats table is rebuilt only when its tab becomes current, and ShowPlanChange rebuilds it
    // only while it is current.
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == HeatsTab)
            RefillHeats();
    });

    TranslateCaptions();
    const TKVGlobals& g = KVGlobals();
    DurEdit->setText(QString::number(g.RaceDuration));
    // Only the stored kinds 0 (time) and 1 (laps) are taken. Any other stored value shows as time.
    DurGroup1->SetItemIndex(g.RaceDurationKind <= 1 ? g.RaceDurationKind : 0);

    // Car and controller swap only when the club uses them at all.
    const TBasicDataUsage& usage = MasterData().BasicDataUsage();
    const bool cars = usage.GetUsed(TMasterDataKind::Car);
    const bool controllers = usage.GetUsed(TMasterDataKind::Controller);
    NonStaticCarCheck->setChecked(cars);
    NonStaticCarCheck->setVisible(cars);
    NonStaticControllerCheck->setChecked(controllers);
    NonStaticControllerCheck->setVisible(controllers);
    NonStaticGroup->setVisible(cars || controllers);
    NonStaticLaneSetupBtn->setVisible(cars || controllers);
    // The draw gets the same swap flags that the checks show. If a kind is unused, its check is
    // off and hidden, so that kind never swaps.
    m_setup.SetSwap(cars, controllers);
    // Label and combo of an equipment kind the club does not use stay hidden. Index k matches
    // kKinds.
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const bool used = usage.GetUsed(kKinds[k]);
        EquipmentLabel[k]->setVisible(used);
        EquipmentCombo[k]->setVisible(used);
    }

    AlwaysStartAtStartFinishCheck->setChecked(g.ClubRaceAlwaysStartAtStartFinish);
    LPTSignalBeforeTimingAtStartCheck->setChecked(g.ClubRaceLPTSignalBeforeTiming);
    // Sets which duration-dependent controls are enabled before the equipment, participant and
    // lane set-up buttons are brought up to date.
    DurGroup1Click();
    ShowEquipmentState();
    UpdateParticipantButtons();
    UpdateLaneSetupBtn();
}

// The duration is written back only when the text parses as an integer; otherwise the stored value
// stays. A negative radio index is stored as 0.
TTimingClubRaceSetupDlg::~TTimingClubRaceSetupDlg()
{
    TKVGlobals& g = KVGlobals();
    if (const std::optional<int64_t> v = ParseInt(StdText(DurEdit->text())))
        g.RaceDuration = static_cast<int32_t>(*v);
    g.ClubRaceAlwaysStartAtStartFinish = AlwaysStartAtStartFinishCheck->isChecked();
    g.ClubRaceLPTSignalBeforeTiming = LPTSignalBeforeTimingAtStartCheck->isChecked();
    g.RaceDurationKind = static_cast<uint8_t>(std::max(DurGroup1->ItemIndex(), 0));
}

// --- Pages ------------------------------------------------------------------------------

QWidget* TTimingClubRaceSetupDlg::BuildCommonTab()
{
    auto* page = Named(new QWidget(PageControl1), "CommonTab");
    TrackLabel = Named(new QLabel(page), "TrackLabel");
    TrackCombo = Named(new TmxFlatComboBox(page), "TrackCombo");
    TrackCombo->setMinimumContentsLength(24);
    TrackLabel->setBuddy(TrackCombo);
    DurGroup1 = Named(new TmxFlatRadioGroup(page), "DurGroup1");
    DurGroup1->SetColumns(2);
    DurLabel = Named(new QLabel(page), "DurLabel");
    DurEdit = Named(new TmxFlatEdit(page), "DurEdit");
    DurEdit->setMinimumWidth(DurEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kDurationChars + 2));
    DurLabel->setBuddy(DurEdit);
    UncomLapsPenaltyFactorLitLabel = Named(new QLabel(page), "UncomLapsPenaltyFactorLitLabel");
    UncomLapsPenaltyFactorLabel = NumberLabel(page, "UncomLapsPenaltyFactorLabel");
    UncomLapsPenaltyFactorLabelUpDown = SpinButton(page, "UncomLapsPenaltyFactorLabelUpDown");
    ExtraTimeLitLabel = Named(new QLabel(page), "ExtraTimeLitLabel");
    ExtraTimeLabel = NumberLabel(page, "ExtraTimeLabel");
    ExtraTimeUpDown = SpinButton(page, "ExtraTimeUpDown");
    RepeatsLitLabel = Named(new QLabel(page), "RepeatsLitLabel");
    RepeatsLabel = NumberLabel(page, "RepeatsLabel");
    RepeatsUpDown = SpinButton(page, "RepeatsUpDown");

    LanesGroup = Named(new TmxFlatGroupBox(page), "LanesGroup");
    auto* lanes = new QHBoxLayout(LanesGroup);
    // Lane checks are numbered from 1 and held at index n - 1. All start checked; the click
    // handler passes the lane number.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        auto* check = Named(new TmxFlatCheckBox(LanesGroup), QStringLiteral("LanesCheck%1").arg(n));
        check->setText(QString::number(n));
        check->setChecked(true);
        LanesCheck[static_cast<size_t>(n - 1)] = check;
        lanes->addWidget(check);
        ConnectGuarded(check, &QCheckBox::clicked, this, [this, n] { LaneCheckClick(n); });
    }

    NonStaticGroup = Named(new TmxFlatGroupBox(page), "NonStaticGroup");
    NonStaticCarCheck = Named(new TmxFlatCheckBox(NonStaticGroup), "NonStaticCarCheck");
    NonStaticControllerCheck = Named(new TmxFlatCheckBox(NonStaticGroup), "NonStaticControllerCheck");
    NonStaticLaneSetupBtn = Button(NonStaticGroup, QStringLiteral("NonStaticLaneSetupBtn"));
    auto* swap = new QHBoxLayout(NonStaticGroup);
    swap->addWidget(NonStaticCarCheck);
    swap->addWidget(NonStaticControllerCheck);
    swap->addStretch(1);
    swap->addWidget(NonStaticLaneSetupBtn);

    LayoutGroup = Named(new TmxFlatGroupBox(page), "LayoutGroup");
    LayoutCombo = Named(new TmxFlatComboBox(LayoutGroup), "LayoutCombo");
    LayoutCombo->setMinimumContentsLength(20);
    LayoutConfigBtn = Button(LayoutGroup, QStringLiteral("LayoutConfigBtn"));
    auto* layoutRow = new QHBoxLayout(LayoutGroup);
    layoutRow->addWidget(LayoutCombo, 1);
    layoutRow->addWidget(LayoutConfigBtn);

    HWBtn = Button(page, QStringLiteral("HWBtn"));
    AlwaysStartAtStartFinishCheck = Named(new TmxFlatCheckBox(page), "AlwaysStartAtStartFinishCheck");
    LPTSignalBeforeTimingAtStartCheck = Named(new TmxFlatCheckBox(page), "LPTSignalBeforeTimingAtStartCheck");

    auto* grid = new QGridLayout(page);
    grid->addWidget(TrackLabel, 0, 0);
    grid->addWidget(TrackCombo, 0, 1, 1, 3);
    grid->addWidget(DurGroup1, 1, 0, 1, 4);
    grid->addWidget(DurLabel, 2, 0);
    grid->addWidget(DurEdit, 2, 1, 1, 2, Qt::AlignLeft);
    // Penalty factor, extra time and repeats each take one row: caption, value label, spin button.
    int row = 3;
    for (auto [lit, value, updown] : {std::tuple{UncomLapsPenaltyFactorLitLabel, UncomLapsPenaltyFactorLabel,
                                                 UncomLapsPenaltyFactorLabelUpDown},
                                      std::tuple{ExtraTimeLitLabel, ExtraTimeLabel, ExtraTimeUpDown},
                                      std::tuple{RepeatsLitLabel, RepeatsLabel, RepeatsUpDown}}) {
        grid->addWidget(lit, row, 0);
        grid->addWidget(value, row, 1);
        grid->addWidget(updown, row++, 2, Qt::AlignLeft);
    }
    grid->addWidget(LanesGroup, row++, 0, 1, 4);
    grid->addWidget(NonStaticGroup, row++, 0, 1, 4);
    grid->addWidget(LayoutGroup, row++, 0, 1, 4);
    grid->addWidget(AlwaysStartAtStartFinishCheck, row++, 0, 1, 4);
    grid->addWidget(LPTSignalBeforeTimingAtStartCheck, row++, 0, 1, 4);
    grid->addWidget(HWBtn, row++, 0, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    // The stretch row below the last control keeps the controls at the top.
    grid->setRowStretch(row, 1);

    ConnectGuarded(TrackCombo, &QComboBox::currentIndexChanged, this, [this](int) { TrackComboChange(); });
    ConnectGuarded(DurGroup1, &TmxFlatRadioGroup::userChanged, this, [this](int) { DurGroup1Click(); });
    // The always-start check also reruns DurGroup1Click, because it decides whether the
    // signal-before-timing check is enabled.
    ConnectGuarded(AlwaysStartAtStartFinishCheck, &QCheckBox::clicked, this, [this] { DurGroup1Click(); });
    ConnectGuarded(UncomLapsPenaltyFactorLabelUpDown, &TmxSpinButton::upClick, this, [this] { StepPenaltyFactor(1); });
    ConnectGuarded(UncomLapsPenaltyFactorLabelUpDown, &TmxSpinButton::downClick, this,
                   [this] { StepPenaltyFactor(-1); });
    ConnectGuarded(ExtraTimeUpDown, &TmxSpinButton::upClick, this, [this] { StepExtraTime(1); });
    ConnectGuarded(ExtraTimeUpDown, &TmxSpinButton::downClick, this, [this] { StepExtraTime(-1); });
    ConnectGuarded(RepeatsUpDown, &TmxSpinButton::upClick, this, [this] { StepRepeats(1); });
    ConnectGuarded(RepeatsUpDown, &TmxSpinButton::downClick, this, [this] { StepRepeats(-1); });
    ConnectGuarded(NonStaticCarCheck, &QCheckBox::clicked, this, [this] { SwapCheckClick(); });
    ConnectGuarded(NonStaticControllerCheck, &QCheckBox::clicked, this, [this] { SwapCheckClick(); });
    ConnectGuarded(NonStaticLaneSetupBtn, &QPushButton::clicked, this, [this] { NonStaticLaneSetupBtnClick(); });
    ConnectGuarded(LayoutConfigBtn, &QPushButton::clicked, this, [this] { LayoutConfigBtnClick(); });
    // The hardware dialog works on m_timingOptions, which SetTimingOptionsLinks fills.
    ConnectGuarded(HWBtn, &QPushButton::clicked, this, [this] {
        TManageTimingDlg dialog(this, m_timingOptions);
        RunModal(dialog);
    });
    return page;
}

QWidget* TTimingClubRaceSetupDlg::BuildDriversTab()
{
    auto* page = Named(new QWidget(PageControl1), "DriversTab");
    AllDriversLabel = Named(new QLabel(page), "AllDriversLabel");
    AllDriversList = Named(new TmxFlatListBox(page), "AllDriversList");
    ParticipantsLabel = Named(new QLabel(page), "ParticipantsLabel");
    DriversList = Named(new TmxFlatListBox(page), "DriversList");
    for (TmxFlatListBox* list : {AllDriversList, DriversList})
        list->setMinimumSize(kListWidth, kListHeight);
    AllDriversLabel->setBuddy(AllDriversList);
    ParticipantsLabel->setBuddy(DriversList);
    AddOneBtn = GlyphButton(page, "AddOneBtn", TArrowDirection::Right, false);
    AddAllBtn = GlyphButton(page, "AddAllBtn", TArrowDirection::Right, true);
    RemoveOneBtn = GlyphButton(page, "RemoveOneBtn", TArrowDirection::Left, false);
    RemoveAllBtn = GlyphButton(page, "RemoveAllBtn", TArrowDirection::Left, true);
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QWidget* b : {AddOneBtn, AddAllBtn, RemoveOneBtn, RemoveAllBtn})
        moves->addWidget(b);
    moves->addStretch(1);

    // The used kinds' rows stacked, label above its combo.
    auto* equipment = new QVBoxLayout;
    for (size_t k = 0; k < kKinds.size(); ++k) {
        EquipmentLabel[k] = Named(new QLabel(page), QStringLiteral("EquipmentLabel%1").arg(k + 1));
        EquipmentCombo[k] = Named(new TmxFlatComboBox(page), QStringLiteral("EquipmentCombo%1").arg(k + 1));
        EquipmentCombo[k]->setMinimumContentsLength(18);
        EquipmentLabel[k]->setBuddy(EquipmentCombo[k]);
        equipment->addWidget(EquipmentLabel[k]);
        equipment->addWidget(EquipmentCombo[k]);
        ConnectGuarded(EquipmentCombo[k], &QComboBox::currentIndexChanged, this,
                       [this, k](int position) { EquipmentComboChange(k, position); });
    }
    // The configuration combo and its edit button sit under the equipment combos. Choosing a
    // configuration sets several kinds of the selected driver at once.
    ConfigCombo = Named(new TmxFlatComboBox(page), "ConfigCombo");
    EditConfigBtn = Button(page, QStringLiteral("EditConfigBtn"));
    EditConfigBtn->setText(QStringLiteral("..."));
    auto* config = new QHBoxLayout;
    config->addWidget(ConfigCombo, 1);
    config->addWidget(EditConfigBtn);
    equipment->addSpacing(8);
    equipment->addLayout(config);
    equipment->addStretch(1);

    auto* grid = new QGridLayout(page);
    grid->addWidget(AllDriversLabel, 0, 0);
    grid->addWidget(AllDriversList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(ParticipantsLabel, 0, 2);
    grid->addWidget(DriversList, 1, 2);
    grid->addLayout(equipment, 0, 3, 2, 1);

    ConnectGuarded(AddOneBtn, &QPushButton::clicked, this, [this] { ChangeParticipants(false, true); });
    ConnectGuarded(AddAllBtn, &QPushButton::clicked, this, [this] { ChangeParticipants(true, true); });
    ConnectGuarded(RemoveOneBtn, &QPushButton::clicked, this, [this] { ChangeParticipants(false, false); });
    ConnectGuarded(RemoveAllBtn, &QPushButton::clicked, this, [this] { ChangeParticipants(true, false); });
    ConnectGuarded(AllDriversList, &QListWidget::itemSelectionChanged, this, [this] { DriverClicked(AllDriversList); });
    ConnectGuarded(DriversList, &QListWidget::itemSelectionChanged, this, [this] { DriverClicked(DriversList); });
    ConnectGuarded(ConfigCombo, &QComboBox::currentIndexChanged, this, [this](int p) { ConfigComboChange(p); });
    ConnectGuarded(EditConfigBtn, &QPushButton::clicked, this, [this] { EditConfigBtnClick(); });
    return page;
}

QWidget* TTimingClubRaceSetupDlg::BuildHeatsTab()
{
    auto* page = Named(new QWidget(PageControl1), "HeatsTab");
    HeatsList = Named(new QTableWidget(page), "HeatsList");
    HeatsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    HeatsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    HeatsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HeatsList->setShowGrid(true);
    HeatsList->verticalHeader()->hide();
    HeatsList->setMinimumSize(2 * kListWidth + 100, kListHeight);
    MoveTopBtn = GlyphButton(page, "MoveTopBtn", TArrowDirection::Up, true);
    MoveUpBtn = GlyphButton(page, "MoveUpBtn", TArrowDirection::Up, false);
    MoveDownBtn = GlyphButton(page, "MoveDownBtn", TArrowDirection::Down, false);
    MoveBottomBtn = GlyphButton(page, "MoveBottomBtn", TArrowDirection::Down, true);
    SelectDriverLitLabel = Named(new QLabel(page), "SelectDriverLitLabel");
    SelectDriverCombo = Named(new TmxFlatComboBox(page), "SelectDriverCombo");
    SelectDriverCombo->setMinimumContentsLength(18);
    SelectDriverLitLabel->setBuddy(SelectDriverCombo);
    RunHeatBtn = Button(page, QStringLiteral("RunHeatBtn"));
    RunNextHeatBtn = Button(page, QStringLiteral("RunNextHeatBtn"));
    StatusLabel = Named(new QLabel(page), "StatusLabel");

    auto* tools = new QHBoxLayout;
    for (QWidget* b : {MoveTopBtn, MoveUpBtn, MoveDownBtn, MoveBottomBtn})
        tools->addWidget(b);
    tools->addSpacing(12);
    tools->addWidget(SelectDriverLitLabel);
    tools->addWidget(SelectDriverCombo, 1);
    auto* run = new QHBoxLayout;
    run->addWidget(StatusLabel, 1);
    run->addWidget(RunHeatBtn);
    run->addWidget(RunNextHeatBtn);
    auto* column = new QVBoxLayout(page);
    column->addWidget(HeatsList, 1);
    column->addLayout(tools);
    column->addLayout(run);

    // Move takes either a one-step member of the run table or a jump member, with the other one
    // null.
    ConnectGuarded(MoveUpBtn, &QPushButton::clicked, this,
                   [this] { Move(&TTimingClubRaceTable::MoveSelectedUpStep, nullptr); });
    ConnectGuarded(MoveTopBtn, &QPushButton::clicked, this,
                   [this] { Move(nullptr, &TTimingClubRaceTable::MoveSelectedToTop); });
    ConnectGuarded(MoveDownBtn, &QPushButton::clicked, this,
                   [this] { Move(&TTimingClubRaceTable::MoveSelectedDownStep, nullptr); });
    ConnectGuarded(MoveBottomBtn, &QPushButton::clicked, this,
                   [this] { Move(nullptr, &TTimingClubRaceTable::MoveSelectedToBottom); });
    // activated fires only on a user's choice, so the setCurrentIndex(-1) in FillDriverLists
    // triggers nothing. Choosing the same driver again selects that driver's runs again.
    ConnectGuarded(SelectDriverCombo, &QComboBox::activated, this, [this](int p) { SelectDriverComboChange(p); });
    // Selecting heat rows by hand changes which run buttons are enabled.
    ConnectGuarded(HeatsList, &QTableWidget::itemSelectionChanged, this, [this] { UpdateRunButtons(); });
    ConnectGuarded(RunHeatBtn, &QPushButton::clicked, this, [this] { StartRun(false); });
    ConnectGuarded(RunNextHeatBtn, &QPushButton::clicked, this, [this] { StartRun(true); });
    return page;
}

void TTimingClubRaceSetupDlg::TranslateCaptions()
{
    setWindowTitle(Msg("ChampionshipsDlg", "Clubrace"));
    PageControl1->setTabText(PageControl1->indexOf(CommonTab), Msg("ManageTimingDlg", "Common"));
    PageControl1->setTabText(PageControl1->indexOf(DriversTab), Msg("Main", "Drivers"));
    PageControl1->setTabText(PageControl1->indexOf(HeatsTab), Msg("TimingEventFunctions", "Runs"));
    TrackLabel->setText(Msg("ChampionshipsDlg", "Track"));
    DurGroup1->setTitle(Msg(kGroup, "Duration"));
    // The chosen duration kind is read before the items are set and set again afterwards, so
    // retranslating keeps the choice.
    const int durationKind = DurGroup1->ItemIndex();
    DurGroup1->SetItems({Msg("FastLapsDlg", "Time"), Msg("FastLapsDlg", "Laps")});
    DurGroup1->SetItemIndex(durationKind);
    DurLabel->setText(Msg(kGroup, "DurVal"));
    UncomLapsPenaltyFactorLitLabel->setText(MsgColon(kGroup, "UncompLapsPenaltyFactor"));
    ExtraTimeLitLabel->setText(MsgColon("TimingSimpleRaceDlg", "ExtraTimeSec"));
    RepeatsLitLabel->setText(Msg(kGroup, "Repeats"));
    LanesGroup->setTitle(Msg("EditTrackDlg", "Lanes"));
    NonStaticGroup->setTitle(Msg(kGroup, "Swap"));
    NonStaticCarCheck->setText(Msg("Main", "Cars"));
    NonStaticControllerCheck->setText(Msg("Main", "Controllers"));
    NonStaticLaneSetupBtn->setText(MsgEllipsis("TimingRCSetupDlg", "LaneSetup"));
    LayoutGroup->setTitle(Msg(kGroup, "WindowLayout"));
    LayoutConfigBtn->setText(MsgEllipsis("EditTrackDlg", "Edit"));
    HWBtn->setText(MsgEllipsis(kGroup, "Hardware"));
    AlwaysStartAtStartFinishCheck->setText(Msg(kGroup, "AlwaysStartAtStartFinish"));
    LPTSignalBeforeTimingAtStartCheck->setText(Msg(kGroup, "LPTSignalBeforeTimingAtStart"));

    AllDriversLabel->setText(MsgColon("Main", "Drivers"));
    ParticipantsLabel->setText(MsgColon(kGroup, "Participants"));
    const std::array<QString, kEquipmentKinds> kindTexts = {
        Msg("FastLapsDlg", "Car"),   Msg("FastLapsDlg", "Magnet"),     Msg("FastLapsDlg", "Weight"),
        Msg("ManageVoltagesDlg", "Voltage"), Msg("FastLapsDlg", "Tyres"), Msg("FastLapsDlg", "Controller"),
        Msg("ManageGearsDlg", "GearRatioLong")};
    for (size_t k = 0; k < kindTexts.size(); ++k)
        EquipmentLabel[k]->setText(kindTexts[k]);
    // Item 0 is the placeholder that FillConfigCombo adds. It is retranslated only once the combo
    // has been filled.
    if (ConfigCombo->count() > 0)
        ConfigCombo->setItemText(0, Msg(kGroup, "ChooseConfig"));

    SelectDriverLitLabel->setText(Msg(kGroup, "SelectDriver"));
    RunHeatBtn->setText(MsgEllipsis("ChampionshipsDlg", "RunRace"));
    RunNextHeatBtn->setText(MsgEllipsis("ChampionshipsDlg", "RaceNext"));
    OKBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The status text is made from translated messages, so it is shown again with the new
    // captions.
    ShowStatus();
}

// --- Init and the port ------------------------------------------------------------------

void TTimingClubRaceSetupDlg::Init()
{
    // Starts a new club race: the draw is reset, no driver is selected, and every list is filled
    // again.
    m_setup.Reset();
    m_selected = 0;
    FillFromModel();
}

// Order matters here. The lane set-up's selections are restored and handed to the draw before
// TrackComboChange builds the plan, so the plan uses this race's lane equipment.
void TTimingClubRaceSetupDlg::FillFromModel()
{
    FillTracks();
    FillLayoutCombo();

    TMasterData& master = MasterData();
    for (size_t k = 0; k < kKinds.size(); ++k) {
        // Blocked so that filling the combo does not call EquipmentComboChange for whatever driver
        // is selected.
        const QSignalBlocker block(EquipmentCombo[k]);
        EquipmentCombo[k]->clear();
        for (const std::string& text : MaterialTexts(master, kKinds[k]))
            EquipmentCombo[k]->addItem(QText(text));
    }
    m_driverNames = MaterialTexts(master, TMasterDataKind::Driver);
    // Drivers beyond kClubRaceDriverCapacity are dropped. Driver number i + 1 stands for
    // m_driverNames[i], and numbers are held in uint8_t.
    if (m_driverNames.size() > static_cast<size_t>(kClubRaceDriverCapacity))
        m_driverNames.resize(static_cast<size_t>(kClubRaceDriverCapacity));
    FillDriverLists();
    ShowEquipmentState();
    FillConfigCombo();
    ShowPenaltyFactorState();
    ExtraTimeLabel->setText(QString::number(KVGlobals().ExtraTime));
    RepeatsLabel->setText(QString::number(m_setup.Repeats()));

    // Restores the lane set-up's selections, and HandLaneEquipment then passes each lane's
    // equipment from there to the draw.
    m_lanes.RestoreLaneSelections();
    HandLaneEquipment();
    // Enables the lane checks for the track and builds the plan anew.
    TrackComboChange();

    // The heats table is emptied and both set-up tabs are shown again, with the common tab
    // current.
    HeatsList->clear();
    HeatsList->setRowCount(0);
    PageControl1->setTabVisible(PageControl1->indexOf(DriversTab), true);
    PageControl1->setTabVisible(PageControl1->indexOf(CommonTab), true);
    PageControl1->setCurrentWidget(CommonTab);
}

// Called with false, the dialog opens with the draw and plan as they stand. Returns true only for
// OK, which only a run button gives.
bool TTimingClubRaceSetupDlg::ClubRaceSetup(bool init)
{
    if (init)
        Init();
    UpdateRunButtons();
    return RunModal(*this) == ModalResult::OK;
}

void TTimingClubRaceSetupDlg::HideSetupPages()
{
    // The heats tab is made current first, so neither of the tabs about to be hidden stays
    // current.
    PageControl1->setCurrentWidget(HeatsTab);
    PageControl1->setTabVisible(PageControl1->indexOf(CommonTab), false);
    PageControl1->setTabVisible(PageControl1->indexOf(DriversTab), false);
}

void TTimingClubRaceSetupDlg::RefillHeats()
{
    BuildHeatColumns();
    FillHeatRows();
    UpdateRunButtons();
    ShowStatus();
}

void TTimingClubRaceSetupDlg::RestoreLaneSetupRows()
{
    TTimingLaneSetupDlg& lanes = m_lanes;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        lanes.SetLaneEnabled(n, true);
        lanes.SetLaneVisible(n, true);
    }
}

std::string TTimingClubRaceSetupDlg::DriverName(uint8_t driver) const
{
    // Driver numbers count from 1. Zero or a number beyond the list gives an empty name.
    if (driver < 1 || driver > m_driverNames.size())
        return {};
    return m_driverNames[driver - 1u];
}

void TTimingClubRaceSetupDlg::ResetHeatsView()
{
    HeatsList->clear();
    HeatsList->setRowCount(0);
    // Unlike FillFromModel, the columns go too, so the next RefillHeats builds them anew for the
    // lanes then in use.
    HeatsList->setColumnCount(0);
    PageControl1->setTabVisible(PageControl1->indexOf(DriversTab), true);
    PageControl1->setTabVisible(PageControl1->indexOf(CommonTab), true);
}

void TTimingClubRaceSetupDlg::done(int result)
{
    // Any result other than OK needs a Yes to the end-club-race question; with No the dialog stays
    // open. A run button closes with OK and so skips the question. Qt's reject also comes through
    // here.
    if (result != ModalResult::OK &&
        ShowMessage(MsgText("TimingEventFunctions", "EndClubRace"), TMsgDlgType::Confirmation, MsgButtons::YesNo) !=
            ModalResult::Yes)
        return;
    // The lane set-up may have hidden lanes for the equipment set-up.
    TTimingLaneSetupDlg& lanes = m_lanes;
    // Every lane block is made visible again before closing, because NonStaticLaneSetupBtnClick
    // hides the lanes not in use.
    for (int n = 1; n <= kSessionLaneCount; ++n)
        lanes.SetLaneVisible(n, true);
    QDialog::done(result);
}

// --- Common page ------------------------------------------------------------------------

void TTimingClubRaceSetupDlg::FillTracks()
{
    // Holds one session lane count per track, in track order. TrackComboChange reads it by combo
    // position.
    m_trackLanes.clear();
    for (int32_t t = 1; t <= Tracks().Count(); ++t)
        m_trackLanes.push_back(SessionLaneCountOf(Tracks().Items(t), t));
    // Blocked so that filling the combo does not run TrackComboChange; FillFromModel calls it on
    // its own afterwards.
    const QSignalBlocker block(TrackCombo);
    FillTrackCombo(*TrackCombo, m_tag);
}

void TTimingClubRaceSetupDlg::FillLayoutCombo()
{
    std::vector<std::string> names;
    TimingWindowLayouts().GetNames(names);
    LayoutCombo->clear();
    for (const std::string& n : names)
        LayoutCombo->addItem(QText(n));
    // An unknown name (first start, renamed layout) falls back to the first layout.
    if (!names.empty())
        LayoutCombo->setCurrentIndex(TTimingWindowLayouts::IndexOfName(KVGlobals().ClubRaceLayoutName, names));
}

void TTimingClubRaceSetupDlg::TrackComboChange()
{
    const int position = TrackCombo->currentIndex();
    // With no track, or an index outside the list (for example -1 for an empty combo), every
    // session lane counts.
    const int lanes = position >= 0 && static_cast<size_t>(position) < m_trackLanes.size()
                          ? m_trackLanes[static_cast<size_t>(position)]
                          : kSessionLaneCount;
    // The draw decides from the track's lane count which lane checks are enabled and checked, and
    // rebuilds the plan.
    m_setup.SetTrackLaneCount(lanes);
    ShowLaneChecks();
    ShowPlanChange();
}

void TTimingClubRaceSetupDlg::ShowLaneChecks()
{
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TmxFlatCheckBox* check = LanesCheck[static_cast<size_t>(n - 1)];
        const QSignalBlocker block(check);
        check->setEnabled(m_setup.LaneCheckEnabled(n));
        check->setChecked(m_setup.LaneChecked(n));
    }
}

void TTimingClubRaceSetupDlg::LaneCheckClick(int lane)
{
    // The draw records the lane's new state and the plan follows; lane is the check's 1-based
    // number.
    m_setup.SetLaneChecked(lane, LanesCheck[static_cast<size_t>(lane - 1)]->isChecked());
    ShowPlanChange();
}

// Every change that alters the plan ends here. The heats table is rebuilt only while its tab
// shows; otherwise switching to that tab rebuilds it.
void TTimingClubRaceSetupDlg::ShowPlanChange()
{
    ShowStatus();
    UpdateRunButtons();
    UpdateLaneSetupBtn();
    if (PageControl1->currentWidget() == HeatsTab)
        RefillHeats();
}

void TTimingClubRaceSetupDlg::StepRepeats(int step)
{
    // Repeats stay between 1 and kClubRaceMaxRepeats. At 1, a down step gives 0, which clamps back
    // to 1; the draw is left alone, though the plan display is still refreshed.
    const int repeats = std::clamp(m_setup.Repeats() + step, 1, kClubRaceMaxRepeats);
    if (repeats != m_setup.Repeats())
        m_setup.SetRepeats(repeats);
    RepeatsLabel->setText(QString::number(m_setup.Repeats()));
    ShowPlanChange();
}

void TTimingClubRaceSetupDlg::StepPenaltyFactor(int step)
{
    uint8_t& factor = KVGlobals().UncompletedLapsPenaltyFactor;
    // The uint8_t factor is promoted to int before the step is added. Factor 2 with step -1 gives
    // 1, which clamps to 2, so it never wraps.
    factor = static_cast<uint8_t>(std::clamp(factor + step, kMinPenaltyFactor, kMaxPenaltyFactor));
    ShowPenaltyFactorState();
}

void TTimingClubRaceSetupDlg::StepExtraTime(int step)
{
    uint8_t& extra = KVGlobals().ExtraTime;
    // Extra time 0 with step -1 gives -1 as int, which clamps to 0 before the cast, so it never
    // wraps to 255.
    extra = static_cast<uint8_t>(std::clamp(extra + step, 0, kMaxExtraTime));
    ExtraTimeLabel->setText(QString::number(extra));
}

void TTimingClubRaceSetupDlg::DurGroup1Click()
{
    // Start-at-start-finish applies only to timed races (index 0). The signal before timing
    // applies only when a timed race does not always start at the start-finish line.
    const bool time = DurGroup1->ItemIndex() == 0;
    AlwaysStartAtStartFinishCheck->setEnabled(time);
    LPTSignalBeforeTimingAtStartCheck->setEnabled(time && !AlwaysStartAtStartFinishCheck->isChecked());
    ShowPenaltyFactorState();
}

void TTimingClubRaceSetupDlg::ShowPenaltyFactorState()
{
    const bool laps = DurGroup1->ItemIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{UncomLapsPenaltyFactorLitLabel, UncomLapsPenaltyFactorLabel,
                                                      UncomLapsPenaltyFactorLabelUpDown})
        w->setEnabled(laps);
    // The factor shows even while disabled, because it matters only for races over laps (index 1).
    UncomLapsPenaltyFactorLabel->setText(QString::number(KVGlobals().UncompletedLapsPenaltyFactor));
}

void TTimingClubRaceSetupDlg::LayoutConfigBtnClick()
{
    // The current name is stored first. The options dialog takes and returns a 1-based layout
    // index and may rename layouts, so the combo is filled again afterwards.
    KVGlobals().ClubRaceLayoutName = CutToCapacity(StdText(LayoutCombo->currentText()), kLayoutNameCapacity);
    const int index = m_timingOptions.Edit(this, LayoutCombo->currentIndex() + 1);
    FillLayoutCombo();
    // An index outside the new list keeps the position FillLayoutCombo chose from the stored name.
    if (index >= 1 && index <= LayoutCombo->count())
        LayoutCombo->setCurrentIndex(index - 1);
}

void TTimingClubRaceSetupDlg::SwapCheckClick()
{
    // Changing the swap flags changes which equipment combos are enabled and whether the lane
    // set-up button can be used.
    m_setup.SetSwap(NonStaticCarCheck->isChecked(), NonStaticControllerCheck->isChecked());
    ShowEquipmentState();
    UpdateLaneSetupBtn();
}

void TTimingClubRaceSetupDlg::UpdateLaneSetupBtn()
{
    NonStaticLaneSetupBtn->setEnabled(m_setup.LaneSetupEnabled());
}

void TTimingClubRaceSetupDlg::NonStaticLaneSetupBtnClick()
{
    // Shows the lane set-up in club race equipment mode. Afterwards the set-up's mode, custom
    // kinds and close button are restored, and the equipment chosen is handed to the draw.
    TTimingLaneSetupDlg& lanes = m_lanes;
    // Only the blocks of the lanes in use, whatever their numbers, with the
    // rows of the equipment that stays with the lanes.
    const std::array<TClubLaneRows, kSessionLaneCount> rows = m_setup.LaneSetupRows();
    // Marks which lanes are in use. highest is the highest lane number in use, so with lanes 1 and
    // 3 in use the session gets a lane count of 3.
    std::array<bool, TTimingLaneSetupDlg::kLanes> inUse{};
    int highest = 0;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TClubLaneRows& r = rows[static_cast<size_t>(n - 1)];
        inUse[static_cast<size_t>(n - 1)] = r.Block;
        if (r.Block)
            highest = n;
        lanes.SetLaneVisible(n, r.Block);
        for (TMasterDataKind kind : kKinds)
            lanes.SetKindVisible(n, kind,
                                 kind == TMasterDataKind::Controller ? r.Controller : CarKind(kind) && r.Car);
        lanes.SetKindVisible(n, TMasterDataKind::Driver, false);
    }
    const TLaneSetupMode mode = lanes.Mode();
    // The set-up's close button is off while it is in equipment mode and on again after the modal
    // run.
    lanes.CloseBtn->setEnabled(false);
    lanes.SetMode(TLaneSetupMode::ClubRaceEquipment);
    lanes.SetCustomKinds(true);
    lanes.SetClubRaceLanesInUse(inUse);
    TimingSessionData().LaneCount = highest;
    RunModal(lanes);
    lanes.SetCustomKinds(false);
    lanes.SetMode(mode);
    lanes.CloseBtn->setEnabled(true);
    HandLaneEquipment();
}

void TTimingClubRaceSetupDlg::HandLaneEquipment()
{
    const TTimingLaneSetupDlg& lanes = m_lanes;
    // For each lane the material index of car, magnet, weight, tyre, controller and gear is read
    // from the lane set-up. Voltage is not handed over.
    TClubRaceLaneEquipment e;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = static_cast<size_t>(n - 1);
        const auto material = [&](TMasterDataKind kind) { return static_cast<uint8_t>(lanes.Material(n, kind)); };
        e.Car[l] = material(TMasterDataKind::Car);
        e.Magnet[l] = material(TMasterDataKind::Magnet);
        e.Weight[l] = material(TMasterDataKind::Weight);
        e.Tyre[l] = material(TMasterDataKind::Tyre);
        e.Controller[l] = material(TMasterDataKind::Controller);
        e.Gear[l] = material(TMasterDataKind::Gear);
    }
    m_setup.SetLaneEquipment(e);
}

// --- Drivers page -----------------------------------------------------------------------

void TTimingClubRaceSetupDlg::FillDriverLists()
{
    // m_allDrivers and m_participants hold driver numbers in the order of their list rows, so a
    // row maps straight to a driver. SelectDriverCombo lists the participants in the same order as
    // m_participants.
    m_allDrivers.clear();
    m_participants.clear();
    // Blocked so that clearing the lists does not run DriverClicked and change m_selected while
    // the lists are being rebuilt.
    const QSignalBlocker blockAll(AllDriversList);
    const QSignalBlocker blockParticipants(DriversList);
    AllDriversList->clear();
    DriversList->clear();
    SelectDriverCombo->clear();
    for (size_t i = 0; i < m_driverNames.size(); ++i) {
        const auto driver = static_cast<uint8_t>(i + 1);
        const QString name = QText(m_driverNames[i]);
        if (m_setup.IsParticipant(driver)) {
            m_participants.push_back(driver);
            DriversList->addItem(name);
            SelectDriverCombo->addItem(name);
        } else {
            m_allDrivers.push_back(driver);
            AllDriversList->addItem(name);
        }
    }
    SelectDriverCombo->setCurrentIndex(-1);
    UpdateParticipantButtons();
}

void TTimingClubRaceSetupDlg::ChangeParticipants(bool all, bool participant)
{
    // With all, every driver is added or removed. Otherwise only the current row of the source
    // list counts, and only if that row is also selected. participant gives the direction, so
    // adding reads from AllDriversList and removing from DriversList.
    if (all) {
        m_setup.SetAllParticipants(static_cast<int>(m_driverNames.size()), participant);
    } else {
        TmxFlatListBox* list = participant ? AllDriversList : DriversList;
        const std::vector<uint8_t>& drivers = participant ? m_allDrivers : m_participants;
        const int row = list->currentRow();
        if (row < 0 || static_cast<size_t>(row) >= drivers.size() || !list->currentItem()->isSelected())
            return;
        m_setup.SetParticipant(drivers[static_cast<size_t>(row)], participant);
    }
    FillDriverLists();
    // The lists are rebuilt with nothing selected, so the equipment combos go blank and disabled.
    m_selected = 0;
    ShowEquipmentState();
    ShowPlanChange();
}

void TTimingClubRaceSetupDlg::DriverClicked(TmxFlatListBox* list)
{
    // An empty selection leaves m_selected as it was and only updates the buttons.
    if (list->selectedItems().isEmpty()) {
        UpdateParticipantButtons();
        return;
    }
    TmxFlatListBox* other = list == AllDriversList ? DriversList : AllDriversList;
    {
        // A driver is selected in one list at a time. The other list's selection is cleared with
        // signals blocked, so its own handler does not run.
        const QSignalBlocker block(other);
        other->clearSelection();
    }
    const std::vector<uint8_t>& drivers = list == AllDriversList ? m_allDrivers : m_participants;
    const int row = list->row(list->selectedItems().front());
    // The selected row is turned into a driver number through the list's vector; a row outside the
    // vector gives 0, which means no driver.
    m_selected = row >= 0 && static_cast<size_t>(row) < drivers.size() ? drivers[static_cast<size_t>(row)] : 0;
    ShowEquipmentState();
    UpdateParticipantButtons();
}

void TTimingClubRaceSetupDlg::UpdateParticipantButtons()
{
    AddAllBtn->setEnabled(AllDriversList->count() > 0);
    AddOneBtn->setEnabled(!AllDriversList->selectedItems().isEmpty());
    RemoveAllBtn->setEnabled(DriversList->count() > 0);
    RemoveOneBtn->setEnabled(!DriversList->selectedItems().isEmpty());
    UpdateRunButtons();
}

void TTimingClubRaceSetupDlg::ShowEquipmentState()
{
    // With a driver selected, each combo shows that driver's stored equipment, which counts from
    // 1. A stored 3 shows item 2, and a stored 0 shows no item. Without a driver every combo is
    // blank and disabled.
    const bool selected = m_selected != 0;
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const TMasterDataKind kind = kKinds[k];
        bool enabled = selected;
        // The controller combo needs the controller swap check and the car kinds need the car swap
        // check. Voltage needs only a selected driver.
        if (kind == TMasterDataKind::Controller)
            enabled = enabled && NonStaticControllerCheck->isChecked();
        else if (CarKind(kind))
            enabled = enabled && NonStaticCarCheck->isChecked();
        EquipmentLabel[k]->setEnabled(enabled);
        EquipmentCombo[k]->setEnabled(enabled);
        const QSignalBlocker block(EquipmentCombo[k]);
        EquipmentCombo[k]->setCurrentIndex(selected ? m_setup.EquipmentOf(m_selected, kind) - 1 : -1);
    }
    ConfigCombo->setEnabled(selected);
    EditConfigBtn->setEnabled(selected);
}

void TTimingClubRaceSetupDlg::EquipmentComboChange(size_t kind, int position)
{
    // Nothing is selected, or the combo was cleared (-1): nothing is stored. Combo position p is
    // stored as equipment number p + 1.
    if (m_selected == 0 || position < 0)
        return;
    m_setup.SetEquipmentOf(m_selected, kKinds[kind], static_cast<uint8_t>(position + 1));
}

void TTimingClubRaceSetupDlg::FillConfigCombo()
{
    std::vector<std::string> names;
    TimingLaneConfigs().FillStrings(names);
    const QSignalBlocker block(ConfigCombo);
    ConfigCombo->clear();
    // Item 0 is the placeholder, so configuration n sits at position n.
    ConfigCombo->addItem(Msg(kGroup, "ChooseConfig"));
    for (const std::string& name : names)
        ConfigCombo->addItem(QText(name));
    ConfigCombo->setCurrentIndex(0);
}

void TTimingClubRaceSetupDlg::ConfigComboChange(int position)
{
    // The placeholder, any position beyond the configurations and having no driver selected all
    // change nothing.
    if (m_selected == 0 || position < 1 || position > TimingLaneConfigs().Count())
        return;
    // The configuration's driver is not equipment: it is left out.
    const TTimingLaneConfig& config = TimingLaneConfigs().Items(position);
    for (TMasterDataKind kind : kKinds)
        if (config.UseOf(kind))
            m_setup.SetEquipmentOf(m_selected, kind, config.IndexOf(kind));
    ShowEquipmentState();
}

void TTimingClubRaceSetupDlg::EditConfigBtnClick()
{
    if (m_selected == 0)
        return;
    TTimingLaneConfigDialog& dialog = m_lanes.ConfigDialog();
    // The target lives on the stack. The dialog's pointer to it is cleared after the modal run, so
    // the dialog keeps no pointer into this frame.
    TClubParticipantConfigTarget target(m_setup, m_selected);
    dialog.SetTag(kLaneConfigClubRaceTag);
    dialog.SetClubRaceTarget(&target);
    RunModal(dialog);
    dialog.SetClubRaceTarget(nullptr);
    // The configuration list is filled again after the edit, and the combos show the participant's
    // equipment as it now stands.
    FillConfigCombo();
    ShowEquipmentState();
}

// --- Heats page -------------------------------------------------------------------------

void TTimingClubRaceSetupDlg::ShowStatus()
{
    StatusLabel->setText(QText(
        m_setup.Plan.DescriptionText(MsgText("TimingEventFunctions", "Runs"),
                                     MsgText("Session", "ClubRaceTooManyParticipants"))));
}

void TTimingClubRaceSetupDlg::UpdateRunButtons()
{
    // Run next depends only on the draw. Run heat depends on which heat rows are selected.
    RunNextHeatBtn->setEnabled(m_setup.RunNextEnabled());
    RunHeatBtn->setEnabled(m_setup.RunHeatEnabled(SelectedRuns()));
}

void TTimingClubRaceSetupDlg::BuildHeatColumns()
{
    // One number column, one column for each lane in use, and a completed column. With lanes 1, 2
    // and 4 in use the table has five columns.
    QStringList headers{Msg("ChampionshipsDlg", "Number")};
    const TLaneFlagSet used = m_setup.LanesInUse();
    for (int n = 1; n <= kSessionLaneCount; ++n)
        if (used[static_cast<size_t>(n - 1)])
            headers << Msg("EditTrackDlg", "Lane") + QLatin1Char(' ') + QString::number(n);
    headers << Msg("ChampionshipsDlg", "Completed");
    HeatsList->setColumnCount(static_cast<int>(headers.size()));
    HeatsList->setHorizontalHeaderLabels(headers);
}

void TTimingClubRaceSetupDlg::FillHeatRows()
{
    const std::vector<std::vector<std::string>> rows = m_setup.Plan.RunListRows(
        [this](uint8_t driver) { return DriverName(driver); }, "---", MsgText("LapTableInfoDlg", "Yes"),
        MsgText("LapTableInfoDlg", "No"));
    // Blocked while the rows are rebuilt; the callers update the run buttons and selection
    // themselves.
    const QSignalBlocker block(HeatsList);
    HeatsList->clearSelection();
    HeatsList->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        // Cells beyond the column count are dropped.
        for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < HeatsList->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(QText(rows[r][c]));
            if (c == 0)
                item->setTextAlignment(Qt::AlignCenter);
            // Rows whose colour is not valid keep the table's default background.
            if (const QColor colour = ResultRowColor(row); colour.isValid())
                item->setBackground(colour);
            HeatsList->setItem(row, static_cast<int>(c), item);
        }
    }
    HeatsList->resizeColumnsToContents();
}

std::vector<int> TTimingClubRaceSetupDlg::SelectedRuns() const
{
    std::vector<int> runs;
    // Run numbers count from 1 and come in ascending order, taken from rows whose first cell is
    // selected.
    for (int row = 0; row < HeatsList->rowCount(); ++row)
        if (HeatsList->item(row, 0) && HeatsList->item(row, 0)->isSelected())
            runs.push_back(row + 1);
    return runs;
}

void TTimingClubRaceSetupDlg::CopySelectionToPlan()
{
    const std::vector<int> selected = SelectedRuns();
    // Every run in the plan is set selected or not, so runs no longer selected in the table are
    // cleared in the plan.
    for (int run = 1; run <= m_setup.Plan.RunCount; ++run)
        m_setup.Plan.SetSelected(run, std::find(selected.begin(), selected.end(), run) != selected.end());
}

void TTimingClubRaceSetupDlg::SelectFromPlan()
{
    {
        const QSignalBlocker block(HeatsList);
        HeatsList->clearSelection();
        // Only rows that exist in both the table and the plan are selected.
        const int rows = std::min(HeatsList->rowCount(), m_setup.Plan.RunCount);
        for (int row = 0; row < rows; ++row)
            if (m_setup.Plan.Selected(row + 1))
                HeatsList->selectionModel()->select(HeatsList->model()->index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    UpdateRunButtons();
}

void TTimingClubRaceSetupDlg::Move(bool (TTimingClubRaceTable::*step)(), void (TTimingClubRaceTable::*jump)())
{
    // The table's selection goes to the plan, the plan moves its selected runs, and the rows are
    // filled again. The selection then comes back from the plan, so the moved runs stay selected
    // in their new places. A step's result is not used.
    CopySelectionToPlan();
    if (step)
        (m_setup.Plan.*step)();
    else
        (m_setup.Plan.*jump)();
    FillHeatRows();
    SelectFromPlan();
}

void TTimingClubRaceSetupDlg::SelectDriverComboChange(int position)
{
    if (position < 0 || static_cast<size_t>(position) >= m_participants.size())
        return;
    // The driver's position in SelectDriverCombo is its index in m_participants.
    m_setup.Plan.SelectRunsOfDriver(m_participants[static_cast<size_t>(position)]);
    SelectFromPlan();
    HeatsList->setFocus();
}

TFormCheck TTimingClubRaceSetupDlg::Check() const
{
    // The session needs a duration it can time; the form stays open to mend
    // it. The run buttons sit on another page than the duration, whose page
    // stays as it is: the focus goes to the entry only where it is in view.
    if (!ParseClubRaceDuration(StdText(DurEdit->text()))) {
        TFormCheck refused = RefuseControl(DurEdit->isVisible() ? DurEdit : nullptr, "Session", "ClubRaceDuration");
        // Refused as a warning rather than with the check's default kind.
        refused.Kind = TMsgDlgType::Warning;
        return refused;
    }
    return {};
}

void TTimingClubRaceSetupDlg::Store()
{
    FillChoice();
    // Check runs before Store in StartRun, so the 0 for a duration that does not parse is not
    // reached from there.
    m_choice.Duration = ParseClubRaceDuration(StdText(DurEdit->text())).value_or(0);
}

void TTimingClubRaceSetupDlg::StartRun(bool next)
{
    if (!AcceptFormCheck(Check()))
        return;
    // Run next takes the first run not yet done. Run heat takes the lowest selected run number.
    // Either way a refused check, or a button state the draw no longer allows, leaves the dialog
    // open.
    if (next) {
        if (!m_setup.RunNextEnabled())
            return;
        m_tag = m_setup.Plan.FirstRunNotDone();
    } else {
        const std::vector<int> selected = SelectedRuns();
        if (!m_setup.RunHeatEnabled(selected))
            return;
        m_tag = selected.front();
    }
    Store();
    // OK closes without the end-club-race question.
    done(ModalResult::OK);
}

void TTimingClubRaceSetupDlg::FillChoice()
{
    m_choice.Run = m_tag;
    // The track index is the combo position plus 1, so 0 means no track. The layout number is at
    // least 1, even with an empty combo.
    m_choice.TrackIndex = TrackCombo->currentIndex() + 1;
    m_choice.TrackName = StdText(TrackCombo->currentText());
    m_choice.TimeLimited = DurGroup1->ItemIndex() == 0;
    m_choice.AlwaysStartAtStartFinish = AlwaysStartAtStartFinishCheck->isChecked();
    m_choice.SignalBeforeTimingAtStart = LPTSignalBeforeTimingAtStartCheck->isChecked();
    m_choice.WindowLayout = static_cast<uint8_t>(std::max(LayoutCombo->currentIndex(), 0) + 1);
    m_choice.LayoutName = StdText(LayoutCombo->currentText());
}

void TTimingClubRaceSetupDlg::StoreTrackAndLayout()
{
    // Both names are cut to the capacity of their settings field.
    KVGlobals().LastUsedTrack = CutToCapacity(StdText(TrackCombo->currentText()), kLastUsedTrackCapacity);
    KVGlobals().ClubRaceLayoutName = CutToCapacity(StdText(LayoutCombo->currentText()), kLayoutNameCapacity);
}

bool RunClubRaceWithForm(QWidget& owner, TTimingLaneSetupDlg& lanes, const TRaceRunnerContext& race,
                         const TTimingOptionsLinks& links)
{
    // The draw's seed is the wall time scaled by kMsPerDay and rounded.
    const auto seed = static_cast<uint64_t>(std::llround(race.Time.WallNow() * kMsPerDay));
    TTimingClubRaceSetupDlg form(SeededClubRaceDraw(seed), lanes, &owner);
    form.SetTimingOptionsLinks(links);
    return RunClubRaceOn(race, form);
}

} // namespace kv
