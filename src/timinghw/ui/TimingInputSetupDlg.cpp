/*
 * Implements the editor of the timing input set-ups. It has one tab per topic: Racecontrol boxes
 * with set-up management, start/finish, splits, refuel and track calls. Most controls write
 * straight into the shared TTimingAllInputSetups, and the Show* methods redraw them from it. The
 * typed split distances are the exception: only Store writes them, so it must run before anything
 * that changes the shown split or set-up, switches tabs or closes. Learning an input blocks in a
 * local event loop that polls TInputLearning until it reports done or is cancelled. During that
 * loop the page's buttons and the tab bar are disabled.
 */
#include "timinghw/ui/TimingInputSetupDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/ui/HwTexts.h"
#include "timinghw/ui/SupplierInfo.h"
#include "timinghw/ui/TimingInputSetupCheckDlg.h"

namespace kv {

namespace {

constexpr int kHelpContext = 21071;
// The number of polls one Test click makes between opening and closing the Racecontrol ports. No
// events are processed during them.
constexpr int kTestPolls = 1000;
constexpr int kStatusWidth = 540;
// Lane groups are placed two per grid row.
constexpr int kLaneColumns = 2;
constexpr int kComboRows = 24;

// The slider ticks of level, delay and after-run.
constexpr std::array<int, 3> kBoxTicks{10, 5, 1};

// A horizontal slider for setting `which` of box `box` (0 level, 1 delay, 2 after-run). Its range
// is 0 to kBoxSettingMax[which], with a tick every kBoxTicks[which]. The box number is appended to
// the object name, for example LevelTrack0.
QSlider* MakeTrack(QWidget* parent, const char* name, int box, int which)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name) + QString::number(box));
    s->setRange(0, kBoxSettingMax[static_cast<size_t>(which)]);
    s->setTickInterval(kBoxTicks[static_cast<size_t>(which)]);
    s->setTickPosition(QSlider::TicksBelow);
    s->setMinimumWidth(140);
    return s;
}

TmxFlatEdit* MakeNumberEdit(QWidget* parent, const QString& name)
{
    auto* e = new TmxFlatEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(56);
    return e;
}

// An empty name leaves the label's object name unset.
QLabel* MakeLabel(QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QString N(int n) { return QString::number(n); }

// Shows the learn status text for `key` and gives the label a fixed minimum width.
void SetStatus(QLabel* label, const char* key)
{
    label->setText(HwMsg("TimingRCSetupDlg", key));
    label->setMinimumWidth(kStatusWidth);
}

// The frame the four sensor pages share: an optional number choice on top,
// the lane groups in a grid, and the learn status below.
struct TLanePage {
    QWidget* Page = nullptr;
    QVBoxLayout* Layout = nullptr;
    QGridLayout* Grid = nullptr;
};

// Starts a sensor page. When numberCombo is given, numberLabel must be given too: both are
// created, the combo is filled from `numbers` and they are placed in a row above the grid. The
// grid is returned unattached so that lane groups can be added to it; EndLanePage then inserts it
// into the page.
TLanePage BeginLanePage(const QString& name, QLabel** numberLabel = nullptr, TmxFlatComboBox** numberCombo = nullptr,
                        const QString& numberName = {}, const QStringList& numbers = {})
{
    TLanePage page;
    page.Page = new QWidget;
    page.Page->setObjectName(name);
    page.Layout = new QVBoxLayout(page.Page);
    if (numberCombo) {
        *numberLabel = MakeLabel(page.Page, numberName + QStringLiteral("LitLabel"));
        *numberCombo = new TmxFlatComboBox(page.Page);
        (*numberCombo)->setObjectName(numberName + QStringLiteral("Combo"));
        (*numberCombo)->addItems(numbers);
        auto* top = new QHBoxLayout;
        top->addWidget(*numberLabel);
        top->addWidget(*numberCombo);
        top->addStretch(1);
        page.Layout->addLayout(top);
    }
    page.Grid = new QGridLayout;
    return page;
}

// A lane's group on a sensor page, named for the lane (`name` holds %1) and
// placed in the page's grid, in rows of two.
TmxFlatGroupBox* AddLaneGroup(const TLanePage& page, const QString& name, int lane)
{
    auto* group = new TmxFlatGroupBox(page.Page);
    group->setObjectName(name.arg(lane));
    // Lanes start at 1: lane 3 goes to row 1, column 0, and lane 4 to row 1, column 1.
    page.Grid->addWidget(group, (lane - 1) / kLaneColumns, (lane - 1) % kLaneColumns);
    return group;
}

QLabel* EndLanePage(const TLanePage& page, const QString& statusName)
{
    // Grid first, then the status label, then a stretch that keeps the content at the top of the
    // page.
    page.Layout->addLayout(page.Grid);
    QLabel* status = MakeLabel(page.Page, statusName);
    page.Layout->addWidget(status);
    page.Layout->addStretch(1);
    return status;
}

} // namespace

// Builds all five pages and wires every control. The controls are filled from the model only in
// showEvent, through FillFromModel. The Racecontrol connection is owned by the dialog and is used
// both by Test and by learning runs.
TTimingInputSetupDlg::TTimingInputSetupDlg(TTimingAllInputSetups& setups, ISerialPorts* serial, const IClock& clock,
                                           const TPortAccess& ports, QWidget* parent)
    : QDialog(parent), m_setups(setups),
      m_rc(std::make_unique<TRacecontrolConnection>(setups, serial, clock)), m_ports(ports)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // The boxes and the set-up management.
    RCPage = new QWidget;
    RCPage->setObjectName(QStringLiteral("RCPage"));
    auto* rcLayout = new QVBoxLayout(RCPage);
    auto* boxGrid = new QGridLayout;
    // One group per Racecontrol box, each with a port choice and three settings that are shown
    // both as a slider and as a number edit.
    for (int box = 0; box < kRacecontrolBoxes; ++box) {
        TBoxControls& c = Boxes[box];
        c.Group = new TmxFlatGroupBox(RCPage);
        c.Group->setObjectName(QStringLiteral("RCBox%1").arg(box));
        c.Group->setTitle(QStringLiteral("Box %1").arg(box));
        c.PortLabel = MakeLabel(c.Group);
        c.PortCombo = new TmxFlatComboBox(c.Group);
        c.PortCombo->setObjectName(QStringLiteral("RCBoxPortCombo%1").arg(box));
        // Combo index i stands for COM port i+1. The activated handler and ShowBoxSettings both
        // rely on this offset.
        c.PortCombo->addItems({"COM1", "COM2", "COM3", "COM4"});
        c.LevelLabel = MakeLabel(c.Group);
        c.LevelTrack = MakeTrack(c.Group, "LevelTrack", box, 0);
        c.LevelEdit = MakeNumberEdit(c.Group, QStringLiteral("LevelEdit%1").arg(box));
        c.DelayLabel = MakeLabel(c.Group);
        c.VerzTrack = MakeTrack(c.Group, "VerzTrack", box, 1);
        c.VerzEdit = MakeNumberEdit(c.Group, QStringLiteral("VerzEdit%1").arg(box));
        c.AfterRunLabel = MakeLabel(c.Group);
        c.NachlTrack = MakeTrack(c.Group, "NachlTrack", box, 2);
        c.NachlEdit = MakeNumberEdit(c.Group, QStringLiteral("NachlEdit%1").arg(box));
        auto* g = new QGridLayout(c.Group);
        g->addWidget(c.PortLabel, 0, 0);
        g->addWidget(c.PortCombo, 0, 1, 1, 2);
        g->addWidget(c.LevelLabel, 1, 0);
        g->addWidget(c.LevelTrack, 1, 1);
        g->addWidget(c.LevelEdit, 1, 2);
        g->addWidget(c.DelayLabel, 2, 0);
        g->addWidget(c.VerzTrack, 2, 1);
        g->addWidget(c.VerzEdit, 2, 2);
        g->addWidget(c.AfterRunLabel, 3, 0);
        g->addWidget(c.NachlTrack, 3, 1);
        g->addWidget(c.NachlEdit, 3, 2);
        // Two boxes per row: box 3 sits at row 1, column 1.
        boxGrid->addWidget(c.Group, box / 2, box % 2);

        ConnectGuarded(c.PortCombo, &QComboBox::activated, this,
                       [this, box](int index) { m_setups.SetComPort(box, static_cast<uint8_t>(index + 1)); });
        // The index `which` is shared by the tracks, the edits, kBoxSettingMax, kBoxTicks and
        // SetBoxSetting: 0 level, 1 delay, 2 after-run.
        const std::array<QSlider*, 3> tracks{c.LevelTrack, c.VerzTrack, c.NachlTrack};
        const std::array<TmxFlatEdit*, 3> edits{c.LevelEdit, c.VerzEdit, c.NachlEdit};
        for (int which = 0; which < 3; ++which) {
            // A slider move is stored at once and then every box's controls are redrawn, which
            // also updates the matching edit. ShowBoxSettings blocks the sliders' signals, so the
            // redraw does not call this handler again.
            ConnectGuarded(tracks[which], &QSlider::valueChanged, this, [this, box, which](int value) {
                SetBoxSetting(m_setups, box, which, value);
                ShowBoxSettings();
            });
            // An edit takes effect only when editing finishes, through BoxValueEdited.
            ConnectGuarded(edits[which], &QLineEdit::editingFinished, this,
                           [this, box, which] { BoxValueEdited(box, which); });
        }
    }
    rcLayout->addLayout(boxGrid);
    Button1 = Named(new TmxFlatButton(RCPage), QStringLiteral("Button1"));
    Label13 = MakeLabel(RCPage, QStringLiteral("Label13"));
    ConfigCombo = new TmxFlatComboBox(RCPage);
    ConfigCombo->setObjectName(QStringLiteral("ConfigCombo"));
    ConfigCombo->setMaxVisibleItems(kComboRows);
    ConfigCombo->setMinimumWidth(180);
    Label7 = MakeLabel(RCPage, QStringLiteral("Label7"));
    ConfigNameEdit = new TmxFlatEdit(RCPage);
    ConfigNameEdit->setObjectName(QStringLiteral("ConfigNameEdit"));
    // The name is capped at the model's set-up name length.
    ConfigNameEdit->setMaxLength(static_cast<int>(kInputSetupNameLength));
    ConfigNewBtn = Named(new TmxFlatButton(RCPage), QStringLiteral("ConfigNewBtn"));
    ConfigRenameBtn = Named(new TmxFlatButton(RCPage), QStringLiteral("ConfigRenameBtn"));
    ConfigDelBtn = Named(new TmxFlatButton(RCPage), QStringLiteral("ConfigDelBtn"));
    auto* manage = new QGridLayout;
    manage->addWidget(Label13, 0, 0);
    manage->addWidget(ConfigCombo, 0, 1);
    manage->addWidget(Label7, 1, 0);
    manage->addWidget(ConfigNameEdit, 1, 1);
    auto* manageButtons = new QHBoxLayout;
    manageButtons->addWidget(ConfigNewBtn);
    manageButtons->addWidget(ConfigRenameBtn);
    manageButtons->addWidget(ConfigDelBtn);
    manageButtons->addStretch(1);
    manageButtons->addWidget(Button1);
    manage->addLayout(manageButtons, 2, 0, 1, 2);
    manage->setColumnStretch(1, 1);
    rcLayout->addLayout(manage);
    // The Racecontrol tab ends with the maker's information block; TranslateCaptions sets its
    // caption.
    const TSupplierInfo info = MakeSupplierInfo(RCPage, QString::fromLatin1(kRacecontrolMakerAddress),
                                                DrawRacecontrolBoxPicture());
    Label5 = info.Caption;
    Label6 = info.Link;
    Image1 = info.Picture;
    rcLayout->addLayout(info.Layout);
    rcLayout->addStretch(1);

    // Start / finish.
    const TLanePage sf = BeginLanePage(QStringLiteral("SFPage"));
    SFPage = sf.Page;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TSFLane& l = SFLanes[lane - 1];
        l.Group = AddLaneGroup(sf, QStringLiteral("Lane%1Group"), lane);
        l.BoxLitLabel = MakeLabel(l.Group);
        l.BoxLitLabel->setText(QStringLiteral("Box:"));
        l.BoxLabel = MakeLabel(l.Group, QStringLiteral("SFBoxLabel%1").arg(lane));
        l.SensorLabel = MakeLabel(l.Group, QStringLiteral("SFSensorLabel%1").arg(lane));
        l.SensorLabel->setMinimumWidth(160);
        l.SetBtn = Named(new TmxFlatButton(l.Group), QStringLiteral("SFSetLaneBtn%1").arg(lane));
        auto* h = new QHBoxLayout(l.Group);
        h->addWidget(l.BoxLitLabel);
        h->addWidget(l.BoxLabel);
        h->addWidget(l.SensorLabel, 1);
        h->addWidget(l.SetBtn);
        // A learning run disables the Browse button of every lane, not just this one. Afterwards
        // the lanes' box and sensor labels are redrawn from the model.
        ConnectGuarded(l.SetBtn, &QPushButton::clicked, this, [this, lane] {
            std::vector<QWidget*> locked;
            for (const TSFLane& x : SFLanes)
                locked.push_back(x.SetBtn);
            Learn(TLearnTarget::StartFinish, lane, 1, locked, SFStatusLabel);
            ShowSFPage();
        });
    }
    SFStatusLabel = EndLanePage(sf, QStringLiteral("SFStatusLabel"));

    // Splits.
    const TLanePage split = BeginLanePage(QStringLiteral("SplitPage"), &SplitTimeNoLitLabel, &SplitTimeNoCombo,
                                          QStringLiteral("SplitTimeNo"), {"1", "2", "3"});
    // The combo items 1 to 3 choose which split the page shows: index i is split i+1.
    SplitPage = split.Page;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TSplitLane& l = SplitLanes[lane - 1];
        l.Group = AddLaneGroup(split, QStringLiteral("SplitLane%1Group"), lane);
        l.Descr = MakeLabel(l.Group, QStringLiteral("SplitTimeDescr%1").arg(lane));
        l.Descr->setMinimumWidth(220);
        l.ActiveCheck = new TmxFlatCheckBox(l.Group);
        l.ActiveCheck->setObjectName(QStringLiteral("SplitTimeActiveCheck%1").arg(lane));
        l.DistLabel = MakeLabel(l.Group, QStringLiteral("SplitTimeDistLabel%1").arg(lane));
        l.DistEdit = MakeNumberEdit(l.Group, QStringLiteral("SplitTimeDistEdit%1").arg(lane));
        l.DistEdit->setMaximumWidth(80);
        l.SetBtn = Named(new TmxFlatButton(l.Group), QStringLiteral("SplitSetLaneBtn%1").arg(lane));
        auto* g = new QGridLayout(l.Group);
        g->addWidget(l.ActiveCheck, 0, 0);
        g->addWidget(l.Descr, 0, 1, 1, 2);
        g->addWidget(l.DistLabel, 1, 0, 1, 3);
        g->addWidget(l.DistEdit, 1, 3);
        g->addWidget(l.SetBtn, 0, 3);
        g->setColumnStretch(1, 1);
        // Unchecking clears the lane's input for the shown split. Changes made by ShowSplitInputs
        // are ignored through m_splitCheckBusy; without that flag, filling the page would clear
        // the inputs.
        ConnectGuarded(l.ActiveCheck, &QCheckBox::toggled, this, [this, lane](bool) {
            if (m_splitCheckBusy)
                return;
            m_setups.SetSplitKind(ShownSplitChoice(), lane, kInputKindNone);
            ShowSplitInputs();
        });
        ConnectGuarded(l.SetBtn, &QPushButton::clicked, this, [this, lane] {
            // The split-number combo and every distance edit are locked as well, so neither the
            // shown split nor its distances can change while an input is being learnt.
            std::vector<QWidget*> locked{SplitTimeNoCombo};
            for (const TSplitLane& x : SplitLanes) {
                locked.push_back(x.SetBtn);
                locked.push_back(x.DistEdit);
            }
            Learn(TLearnTarget::Split, lane, ShownSplitChoice(), locked, SplitStatusLabel);
            ShowSplitInputs();
        });
    }
    SplitStatusLabel = EndLanePage(split, QStringLiteral("SplitStatusLabel"));

    // Refuel inputs.
    const TLanePage refuel = BeginLanePage(QStringLiteral("RefuelPage"), &RefuelNoLitLabel, &RefuelNoCombo,
                                           QStringLiteral("RefuelNo"), {"1", "2"});
    // The refuel count combo sets how many refuel inputs a lane uses: index i means i+1 inputs.
    RefuelPage = refuel.Page;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TRefuelLane& l = RefuelLanes[lane - 1];
        l.Group = AddLaneGroup(refuel, QStringLiteral("RefuelLane%1Group"), lane);
        auto* g = new QGridLayout(l.Group);
        // Each lane gets kRefuelInputs rows, one per refuel input r, each with its description and
        // Browse button.
        for (int r = 1; r <= kRefuelInputs; ++r) {
            l.Descr[r - 1] = MakeLabel(l.Group, QStringLiteral("RefuelDescr%1_%2").arg(lane).arg(r));
            l.Descr[r - 1]->setMinimumWidth(220);
            l.SetBtn[r - 1] = Named(new TmxFlatButton(l.Group), QStringLiteral("RefuelSetLaneBtn%1_%2").arg(lane).arg(r));
            g->addWidget(l.Descr[r - 1], r - 1, 0);
            g->addWidget(l.SetBtn[r - 1], r - 1, 1);
            ConnectGuarded(l.SetBtn[r - 1], &QPushButton::clicked, this, [this, lane, r] {
                std::vector<QWidget*> locked{RefuelNoCombo};
                for (const TRefuelLane& x : RefuelLanes)
                    locked.insert(locked.end(), x.SetBtn.begin(), x.SetBtn.end());
                Learn(TLearnTarget::Refuel, lane, r, locked, RefuelStatusLabel);
                ShowRefuelInputs();
            });
        }
        g->setColumnStretch(0, 1);
    }
    RefuelStatusLabel = EndLanePage(refuel, QStringLiteral("RefuelStatusLabel"));

    // Track calls.
    const TLanePage call = BeginLanePage(QStringLiteral("TrackCallPage"));
    TrackCallPage = call.Page;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TTrackCallLane& l = TrackCallLanes[lane - 1];
        l.Group = AddLaneGroup(call, QStringLiteral("TrackCallLane%1Group"), lane);
        l.Check = new TmxFlatCheckBox(l.Group);
        l.Check->setObjectName(QStringLiteral("TrackCallCheck%1").arg(lane));
        l.Descr = MakeLabel(l.Group, QStringLiteral("TrackCallDescr%1").arg(lane));
        l.Descr->setMinimumWidth(220);
        l.SetBtn = Named(new TmxFlatButton(l.Group), QStringLiteral("TrackCallSetLaneBtn%1").arg(lane));
        auto* h = new QHBoxLayout(l.Group);
        h->addWidget(l.Check);
        h->addWidget(l.Descr, 1);
        h->addWidget(l.SetBtn);
        // Unchecking clears the lane's track-call input. m_trackCallCheckBusy makes this handler
        // ignore the check changes made by ShowTrackCallPage.
        ConnectGuarded(l.Check, &QCheckBox::toggled, this, [this, lane](bool) {
            if (m_trackCallCheckBusy)
                return;
            m_setups.SetTrackCallKind(lane, kInputKindNone);
            ShowTrackCallPage();
        });
        ConnectGuarded(l.SetBtn, &QPushButton::clicked, this, [this, lane] {
            std::vector<QWidget*> locked;
            for (const TTrackCallLane& x : TrackCallLanes)
                locked.push_back(x.SetBtn);
            Learn(TLearnTarget::TrackCall, lane, 1, locked, TrackCallStatusLabel);
            ShowTrackCallPage();
        });
    }
    TrackCallStatusLabel = EndLanePage(call, QStringLiteral("TrackCallStatusLabel"));

    // The order matters: TranslateCaptions sets the tab texts by index, 0 to 4, in this order.
    for (QWidget* page : {RCPage, SFPage, SplitPage, RefuelPage, TrackCallPage})
        PageControl1->addTab(page, QString());

    CheckBtn = Named(new TmxFlatButton(this), QStringLiteral("CheckBtn"));
    HelpBtn = Named(new TmxFlatButton(this), QStringLiteral("HelpBtn"));
    CloseBtn = Named(new TmxFlatButton(this), QStringLiteral("CloseBtn"));
    auto* buttons = ButtonRow({CheckBtn}, {HelpBtn, CloseBtn}, CloseBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    root->addLayout(buttons);

    ConnectGuarded(ConfigCombo, &QComboBox::activated, this, &TTimingInputSetupDlg::ConfigComboChange);
    ConnectGuarded(ConfigNewBtn, &QPushButton::clicked, this, &TTimingInputSetupDlg::ConfigNewBtnClick);
    ConnectGuarded(ConfigRenameBtn, &QPushButton::clicked, this, &TTimingInputSetupDlg::ConfigRenameBtnClick);
    ConnectGuarded(ConfigDelBtn, &QPushButton::clicked, this, &TTimingInputSetupDlg::ConfigDelBtnClick);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TTimingInputSetupDlg::TestBtnClick);
    // Store writes the edits for m_shownSplit, the split that is still shown, before the page is
    // refilled for the newly picked split. m_shownSplit is updated last, so the next Store writes
    // the new page's edits to the right split.
    ConnectGuarded(SplitTimeNoCombo, &QComboBox::activated, this, [this](int index) {
        Store();
        ShowSplitPage();
        m_shownSplit = index + 1;
    });
    ConnectGuarded(RefuelNoCombo, &QComboBox::activated, this, [this](int index) {
        // A new count is stored at once, with index 0 meaning one refuel input. The page is then
        // redrawn, which enables or disables each lane's second input.
        m_setups.SetRefuelCount(static_cast<uint8_t>(index + 1));
        ShowRefuelPage();
    });
    // Switching tabs stores the typed distances and reapplies every caption, including the lane
    // titles built from the current box numbers.
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        Store();
        TranslateCaptions();
    });
    ConnectGuarded(CheckBtn, &QPushButton::clicked, this, &TTimingInputSetupDlg::CheckBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // Close accepts the dialog; done also stores the distances.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    PageControl1->setCurrentWidget(RCPage);
    TranslateCaptions();
}

TTimingInputSetupDlg::~TTimingInputSetupDlg() = default;

// Sets every caption from the current language and the model. The split and refuel lane titles
// include the lane's box number, and the track-call title appends F followed by n+4, for example
// [F5] for lane 1. The status label of a running learn keeps its signal text; every other status
// label asks for a button press.
void TTimingInputSetupDlg::TranslateCaptions()
{
    setWindowTitle(HwMsg("TimingInputSetupDlg", "Signals"));
    PageControl1->setTabText(0, QStringLiteral("Racecontrol"));
    PageControl1->setTabText(1, HwMsg("TimingSoundDlg", "SF"));
    PageControl1->setTabText(2, HwMsg("ManageTimingDlg", "SplitTime"));
    PageControl1->setTabText(3, HwMsg("ManageTimingDlg", "Refuel"));
    PageControl1->setTabText(4, HwMsg("TimingInputSetupCheckDlg", "TrackCall"));
    for (TBoxControls& c : Boxes) {
        c.PortLabel->setText(HwMsg("TimingRCSetupDlg", "Port"));
        c.LevelLabel->setText(HwMsg("TimingRCSetupDlg", "RCLevel"));
        c.DelayLabel->setText(HwMsg("TimingRCSetupDlg", "RCDelay"));
        c.AfterRunLabel->setText(HwMsg("TimingRCSetupDlg", "RCWPeriod"));
    }
    Button1->setText(HwMsg("GreenLightSetupDialog", "Test"));
    Label13->setText(HwMsg("ManageTimingDlg", "Config"));
    Label7->setText(HwMsg("ChampionshipsDlg", "Name"));
    Label5->setText(SupplierInfoCaption());
    ConfigNewBtn->setText(HwMsgEllipsis("ChampionshipsDlg", "New"));
    ConfigRenameBtn->setText(HwMsg("ManageTEStylesDlg", "ChangeName"));
    ConfigDelBtn->setText(HwMsgEllipsis("ChampionshipsDlg", "Delete"));
    const QString lane = HwMsg("EditTrackDlg", "Lane");
    const QString browse = HwMsg("GenericReportDlg", "Browse");
    for (int n = 1; n <= kLaneCount; ++n) {
        const int box = m_setups.GetLaneBox(n);
        SFLanes[n - 1].Group->setTitle(lane + " " + N(n));
        SFLanes[n - 1].SetBtn->setText(browse);
        SplitLanes[n - 1].Group->setTitle(lane + " " + N(n) + " (RC-Box " + N(box) + ")");
        SplitLanes[n - 1].SetBtn->setText(browse);
        RefuelLanes[n - 1].Group->setTitle(lane + " " + N(n) + " (Box " + N(box) + ")");
        for (TmxFlatButton* b : RefuelLanes[n - 1].SetBtn)
            b->setText(browse);
        TrackCallLanes[n - 1].Group->setTitle(lane + " " + N(n) + " [F" + N(n + 4) + "]");
        TrackCallLanes[n - 1].SetBtn->setText(browse);
    }
    SplitTimeNoLitLabel->setText(HwMsg("ManageTimingDlg", "SplitTime"));
    RefuelNoLitLabel->setText(HwMsg("TimingInputSetupDlg", "NumSignals"));
    for (QLabel* l : {SFStatusLabel, SplitStatusLabel, RefuelStatusLabel, TrackCallStatusLabel})
        SetStatus(l, m_learning && l == m_learnStatus ? "StatusSignal" : "StatusPressBtn");
    CheckBtn->setText(HwMsg("TimingInputSetupCheckDlg", "Check"));
    HelpBtn->setText(HwMsg("ChampionshipsDlg", "Help"));
    CloseBtn->setText(HwMsg("ChampionshipsDlg", "Close"));
}

void TTimingInputSetupDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The model is read again on every show, so changes made while the dialog was hidden appear.
    GuardedCall([this] { FillFromModel(); });
}

// Resets both busy flags, then refills the set-up controls, the box settings and every page from
// the model.
void TTimingInputSetupDlg::FillFromModel()
{
    m_splitCheckBusy = false;
    m_trackCallCheckBusy = false;
    ShowConfigControls();
    ShowBoxSettings();
    ShowAllPages();
}

// The split shown, 1 to 3, taken from the combo; no selection (index -1) counts as split 1.
int TTimingInputSetupDlg::ShownSplitChoice() const { return std::max(SplitTimeNoCombo->currentIndex(), 0) + 1; }

void TTimingInputSetupDlg::ShowConfigControls()
{
    // New is enabled only below kMaxInputSetups set-ups, and Delete only when there are at least
    // two, so the last set-up cannot be deleted from here.
    ConfigNewBtn->setEnabled(m_setups.Count() < kMaxInputSetups);
    ConfigDelBtn->setEnabled(m_setups.Count() > 1);
    ConfigNameEdit->setText(QString::fromStdString(m_setups.GetCurrentName()));
    FillConfigCombo();
    // The model's current index is 1-based and the combo's is 0-based.
    ConfigCombo->setCurrentIndex(m_setups.GetCurrentIndex() - 1);
}

void TTimingInputSetupDlg::FillConfigCombo()
{
    std::vector<std::string> names;
    m_setups.GetNames(names);
    ConfigCombo->clear();
    for (const std::string& name : names)
        ConfigCombo->addItem(QString::fromStdString(name));
}

void TTimingInputSetupDlg::ShowBoxSettings()
{
    for (int box = 0; box < kRacecontrolBoxes; ++box) {
        TBoxControls& c = Boxes[box];
        // The sliders' signals are blocked while they are set, so putting a model value into a
        // slider does not write it back through the valueChanged handler. setText does not emit
        // editingFinished, so the edits need no blocker.
        const QSignalBlocker b1(c.LevelTrack), b2(c.VerzTrack), b3(c.NachlTrack);
        c.PortCombo->setCurrentIndex(m_setups.GetComPort(box) - 1);
        c.LevelTrack->setValue(m_setups.GetLevel(box));
        c.LevelEdit->setText(N(m_setups.GetLevel(box)));
        c.VerzTrack->setValue(m_setups.GetDelay(box));
        c.VerzEdit->setText(N(m_setups.GetDelay(box)));
        c.NachlTrack->setValue(m_setups.GetAfterRun(box));
        c.NachlEdit->setText(N(m_setups.GetAfterRun(box)));
    }
}

void TTimingInputSetupDlg::ShowAllPages()
{
    ShowSFPage();
    ShowTrackCallPage();
    SplitTimeNoCombo->setCurrentIndex(0);
    m_shownSplit = 1;
    ShowSplitPage();
    ShowRefuelPage();
    TranslateCaptions();
}

void TTimingInputSetupDlg::ShowSFPage()
{
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        const int box = m_setups.GetLaneBox(lane);
        SFLanes[lane - 1].BoxLabel->setText(N(box));
        // A channel that IsBoxInput rejects is shown as ?; otherwise the channel indexes the
        // sensor function texts.
        const int input = m_setups.GetBoxLaneChannel(box, lane);
        SFLanes[lane - 1].SensorLabel->setText(
            IsBoxInput(input) ? QString::fromStdString(KVGlobals().SensorFunctionTexts[input]) : QStringLiteral("?"));
    }
}

void TTimingInputSetupDlg::ShowSplitInputs()
{
    const int s = ShownSplitChoice();
    // Raised while the checkboxes are set, so their toggled handlers ignore these changes.
    m_splitCheckBusy = true;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TSplitLane& l = SplitLanes[lane - 1];
        l.Descr->setText(QString::fromStdString(m_setups.GetSplitDescription(s, lane, m_setups.GetLaneBox(lane))));
        l.ActiveCheck->setChecked(m_setups.IsSplitActive(s, lane));
        // A split is switched on only by learning it.
        l.ActiveCheck->setEnabled(l.ActiveCheck->isChecked() && l.SetBtn->isEnabled());
    }
    m_splitCheckBusy = false;
}

void TTimingInputSetupDlg::ShowSplitPage()
{
    const int s = ShownSplitChoice();
    const QString unit = QString::fromStdString(GMA().SmallLengthUnitText());
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TSplitLane& l = SplitLanes[lane - 1];
        // Split 1's distance is measured to start/finish and split s's to split s-1; split 3, for
        // example, reads as the distance to split 2.
        l.DistLabel->setText(s == 1 ? HwMsg("TimingInputSetupDlg", "DistToSF") + " [" + unit + "]"
                                    : HwMsg("TimingInputSetupDlg", "DistToSplit") + " " + N(s - 1) + " [" + unit + "]");
        // The model distance is converted to the display unit and shown with two decimals.
        const float shown = GMA().SmallLengthToDisplay(static_cast<float>(m_setups.GetSplitDistance(s, lane)));
        l.DistEdit->setText(QString::number(static_cast<double>(shown), 'f', 2));
        // The cleared modified flag marks the text as filled in, so Store skips it unless the user
        // types into it.
        l.DistEdit->setModified(false);
        // Split s stays editable while s-1 does not exceed the lane's highest active split. With a
        // highest active split of 1, splits 1 and 2 are enabled and split 3 is not.
        const bool reachable = s - 1 <= m_setups.GetHighestActiveSplit(lane);
        for (QWidget* w : std::initializer_list<QWidget*>{l.DistLabel, l.DistEdit, l.Descr, l.SetBtn})
            w->setEnabled(reachable);
    }
    // The inputs come last because their checkbox enabling reads whether SetBtn was just enabled
    // above.
    ShowSplitInputs();
}

void TTimingInputSetupDlg::ShowRefuelInputs()
{
    for (int lane = 1; lane <= kLaneCount; ++lane)
        for (int r = 1; r <= kRefuelInputs; ++r)
            RefuelLanes[lane - 1].Descr[r - 1]->setText(
                QString::fromStdString(m_setups.GetRefuelDescription(r, lane, m_setups.GetLaneBox(lane))));
}

void TTimingInputSetupDlg::ShowRefuelPage()
{
    ShowRefuelInputs();
    // A count of n shows as combo index n-1.
    RefuelNoCombo->setCurrentIndex(m_setups.GetRefuelCount() - 1);
    // Any count other than 1 enables each lane's second refuel input; a count of 1 disables it.
    const bool second = m_setups.GetRefuelCount() != 1;
    for (TRefuelLane& l : RefuelLanes) {
        l.Descr[1]->setEnabled(second);
        l.SetBtn[1]->setEnabled(second);
    }
}

void TTimingInputSetupDlg::ShowTrackCallPage()
{
    m_trackCallCheckBusy = true;
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TTrackCallLane& l = TrackCallLanes[lane - 1];
        l.Descr->setText(QString::fromStdString(m_setups.GetTrackCallDescription(lane)));
        l.Check->setChecked(m_setups.IsTrackCallActive(lane));
        // A track call can be cleared here, but it can only be switched on by learning it.
        l.Check->setEnabled(l.Check->isChecked());
    }
    m_trackCallCheckBusy = false;
}

// Writes the distance edits that the user changed to split m_shownSplit of the current set-up.
// Lanes left untouched, or whose text does not parse, are passed as empty.
void TTimingInputSetupDlg::Store()
{
    std::array<std::optional<int32_t>, kLaneCount> typed{};
    for (int lane = 1; lane <= kLaneCount; ++lane) {
        TmxFlatEdit* edit = SplitLanes[lane - 1].DistEdit;
        // Only what the user typed: the filled-in text, read back through the
        // unit conversion, could move an untouched distance by a millimetre.
        if (!edit->isModified())
            continue;
        float value = 0;
        int32_t code = 0;
        // A non-zero code means the text did not parse as a number, and that lane is skipped.
        TextToSingle(edit->text().toStdString(), value, code);
        if (code != 0)
            continue;
        // The typed value is rounded half to even to a whole display unit, converted to the model
        // unit, then rounded again; 12.5 becomes 12 before the conversion.
        const float whole = static_cast<float>(RoundHalfEven(value));
        typed[lane - 1] = RoundHalfEven(GMA().SmallLengthFromDisplay(whole));
    }
    // Written for m_shownSplit, the split the edits were filled for, which is not necessarily the
    // combo's current choice.
    StoreSplitDistances(m_setups, m_shownSplit, typed);
}

void TTimingInputSetupDlg::BoxValueEdited(int box, int which)
{
    TBoxControls& c = Boxes[box];
    const std::array<TmxFlatEdit*, 3> edits{c.LevelEdit, c.VerzEdit, c.NachlEdit};
    bool ok = false;
    // Surrounding spaces are allowed. Text that is not a whole number changes nothing, and the
    // redraw below puts the stored value back into the edit.
    const int value = edits[which]->text().trimmed().toInt(&ok);
    if (ok)
        SetBoxSetting(m_setups, box, which, value);
    ShowBoxSettings();
}

// The typed distances are stored into the old set-up before switching. The combo is 0-based and
// the model 1-based.
void TTimingInputSetupDlg::ConfigComboChange()
{
    Store();
    m_setups.SetCurrentIndex(ConfigCombo->currentIndex() + 1);
    ShowConfigControls();
    ShowBoxSettings();
    ShowAllPages();
}

void TTimingInputSetupDlg::ConfigNewBtnClick()
{
    const std::string name = ConfigNameEdit->text().toStdString();
    // When RefuseMissingName returns true, nothing changes.
    if (RefuseMissingName(name))
        return;
    Store();
    // The typed distances are stored first so that the copy includes them. The new set-up is then
    // made current as the last one, at index Count().
    m_setups.AddCopyOfCurrent(name);
    m_setups.SetCurrentIndex(m_setups.Count());
    ShowConfigControls();
    ShowBoxSettings();
    ShowAllPages();
}

void TTimingInputSetupDlg::ConfigRenameBtnClick()
{
    const std::string name = ConfigNameEdit->text().toStdString();
    if (RefuseMissingName(name))
        return;
    // Renaming refreshes only the name controls and the combo; the pages stay as they are.
    m_setups.SetCurrentName(name);
    ShowConfigControls();
}

void TTimingInputSetupDlg::ConfigDelBtnClick()
{
    // Only a plain Yes deletes; Esc or closing the box keeps the set-up.
    if (ShowMessage(GMA().GetMessage("ManageTEStylesDlg", "ReallyDelConfig"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    // No Store comes before this, since the current set-up is removed. The refresh then shows
    // whichever set-up the model makes current.
    m_setups.DeleteCurrent();
    ShowConfigControls();
    ShowBoxSettings();
    ShowAllPages();
}

void TTimingInputSetupDlg::TestBtnClick()
{
    // Opens the ports, polls them kTestPolls times in a row on the GUI thread, then closes them.
    // The dialog does not respond until the polls finish.
    m_rc->OpenRacecontrolPorts();
    for (int i = 0; i < kTestPolls; ++i)
        m_rc->PollRacecontrolPorts();
    m_rc->CloseRacecontrolPorts();
}

void TTimingInputSetupDlg::CheckBtnClick()
{
    Store();
    // Distances are stored first so the check sees them. Afterwards every page is refilled from
    // the model.
    TTimingInputSetupCheckDlg dlg(m_setups, this);
    RunModal(dlg);
    FillFromModel();
}

// Runs one learning run for `target` on `lane`, where `number` picks the split or refuel input,
// and returns only when the run ends. The widgets in `locked`, plus Close, Check and the tab bar,
// are disabled meanwhile. A second call while a run is going returns at once, since processEvents
// can deliver another click.
void TTimingInputSetupDlg::Learn(TLearnTarget target, int lane, int number, const std::vector<QWidget*>& locked,
                                 QLabel* status)
{
    if (m_learning)
        return;
    std::vector<QWidget*> all = locked;
    all.insert(all.end(), {CloseBtn, CheckBtn, PageControl1->tabBar()});
    std::vector<bool> wasEnabled;
    for (QWidget* w : all) {
        wasEnabled.push_back(w->isEnabled());
        w->setEnabled(false);
    }
    m_learnStatus = status;
    SetStatus(status, "StatusSignal");
    m_learning = true;
    // Reset before polling, so a cancel left over from an earlier run does not end this one at
    // once.
    m_learnCancelled = false;
    {
        // Scoped so TInputLearning is destroyed before the status text and the controls are
        // restored.
        TInputLearning learning(m_setups, m_rc.get(), m_ports, target, lane, number);
        // Polls until the learning reports done or Esc or closing the dialog sets
        // m_learnCancelled. processEvents keeps the dialog painting and delivers those events.
        while (!learning.Poll() && !m_learnCancelled)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_learning = false;
    SetStatus(status, "StatusPressBtn");
    // Each widget gets back the state it had before the run, so a button that was already disabled
    // stays disabled.
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setEnabled(wasEnabled[i]);
}

void TTimingInputSetupDlg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_learning) {
        // Esc ends the run; the dialog stays open.
        m_learnCancelled = true;
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TTimingInputSetupDlg::done(int result)
{
    // However the window is closed, a learning run ends with it and closes
    // the boxes; otherwise the typed distances are kept, as with Close.
    if (m_learning)
        m_learnCancelled = true;
    else
        GuardedCall([this] { Store(); });
    // Rejected, as from Esc or the window's close button, becomes Accepted; any other result is
    // passed through unchanged.
    QDialog::done(result == QDialog::Rejected ? QDialog::Accepted : result);
}

} // namespace kv
