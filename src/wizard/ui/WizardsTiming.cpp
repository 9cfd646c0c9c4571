// The timing wizards of TkvWizard: learning the Racecontrol sensors lane by
// lane, and the timing wizard for a practice or a simple race.
#include "wizard/ui/Wizards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <charconv>

#include "core/CoreLists.h"
#include "core/KVGlobals.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "timing/RaceUi.h"
#include "timinghw/InputLearning.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/SerialLines.h"
#include "timinghw/TimingInputSetupData.h"
#include "wizard/ui/WizardForm.h"

namespace kv {

namespace {

constexpr int kSecondTextGap = 20;
constexpr int kComboTop = 95;
constexpr int kLaneCountComboWidth = 30;
constexpr int kNameComboWidth = 130;
constexpr int kCarComboTop = 195;
constexpr int kCarTextGap = 40;
constexpr int kDontShowTop = 280;
constexpr int kDurationTop = 105;
constexpr int kDurationWidth = 40;
constexpr int kUnitLeft = 60;
constexpr int kUnitWidth = 80;
constexpr int kUnlimitedAboveDontShow = -165;
constexpr int kDurationHelpGap = 80;
constexpr int kRCBoxAboveDontShow = -60;
constexpr int kSaveCheckTop = 165;
// Milliseconds between polls of the Racecontrol ports while a sensor page waits for its event.
constexpr int kPollIntervalMs = 2;

// Joins the message and the lane number with one space; for example, lane 3 gives the message text
// followed by " 3".
QString LaneText(const char* key, int32_t lane)
{
    return WizardMsg("kvWizards", key) + QStringLiteral(" ") + QString::number(lane);
}

// A whole number as typed, else nothing.
std::optional<int32_t> WholeNumber(const QString& text)
{
    // from_chars must use up the whole trimmed text: " 12 " gives 12, "12a" stops at 'a' and gives
    // nothing, and "" gives nothing. A value beyond int32_t gives result_out_of_range and so
    // nothing. "-3" is accepted.
    const std::string s = text.trimmed().toStdString();
    int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The names of a table's entries 1..count, leaving out those already given
// to earlier lanes; the first entry's name when none is left, nothing for
// an empty table.
template <typename TList>
QStringList OfferedNames(const TList& list, const std::array<std::string, TkvWizard::kLanes + 1>& given,
                         int32_t lane)
{
    QStringList names;
    // Only given[1..lane-1] are searched, so lane 1 is offered every name. With names A, B, C and
    // given[1]=B, given[2]=A, lane 3 is offered only C.
    for (int i = 1; i <= list.Count(); ++i) {
        const std::string& name = list.Items(i).Name;
        if (std::find(given.begin() + 1, given.begin() + lane, name) == given.begin() + lane)
            names << QString::fromStdString(name);
    }
    // With table A alone and given[1]=A, lane 2 still gets A, so the combo is never empty while
    // the table has entries.
    if (names.isEmpty() && list.Count() >= 1)
        names << QString::fromStdString(list.Items(1).Name);
    return names;
}

// The entry of the given name, added when the table holds none; 0 for no name.
template <typename TList, typename... Extra>
uint8_t EntryNamed(TList& list, const std::string& name, Extra... extra)
{
    // 0 stands for no entry. Any extra arguments go to Add only when the name is new, and the
    // second lookup finds the entry whether or not it was just added.
    if (name.empty())
        return 0;
    if (list.FindByDisplayText(name) == 0)
        list.Add(name, extra...);
    return static_cast<uint8_t>(list.FindByDisplayText(name));
}

// DurationKind after 0 and 1, the indexes of the Minutes and Laps entries in the unit combo,
// marking a session with no limit.
constexpr int kUnlimitedKind = 2;

} // namespace

// ---- Racecontrol sensors --------------------------------------------------

int TkvWizard::RunRCConfigWizard(int32_t lanes, bool skipLaneCount)
{
    // Works on copies of the channel table and the lane boxes. The setups are only written back
    // after OK, so a cancelled run leaves them as they were.
    LaneCount = lanes;
    SkipLaneCount = skipLaneCount;
    const TTimingAllInputSetups& setups = TimingAllInputSetups();
    for (int box = 0; box < kBoxes; ++box)
        for (int lane = 1; lane <= kLanes; ++lane)
            ChannelTable[box][lane] = setups.GetBoxLaneChannel(box, lane);
    for (int lane = 1; lane <= kLanes; ++lane)
        LaneBox[lane] = setups.GetLaneBox(lane);
    // Uses the hardware's own clock when one is given, else the program time base's clock.
    m_rc = std::make_unique<TRacecontrolConnection>(
        setups, m_hardware.Serial, m_hardware.Clock ? *m_hardware.Clock : ProgramTimeBase().Clock());
    // The timer is made once, owned by the form, and reused by later runs. Each tick polls through
    // GuardedCall.
    if (!m_poll) {
        m_poll = new QTimer(m_form.get());
        m_poll->setInterval(kPollIntervalMs);
        QObject::connect(m_poll, &QTimer::timeout, m_form.get(), [this] { GuardedCall([this] { RCPoll(); }); });
    }
    RCPage1();
    const int result = RunModal(*m_form);
    // Runs whatever the result, so the ports never stay open and the timer stops. Clearing the
    // cancel handler stops a later Cancel from reaching RCEndWait.
    RCEndWait();
    m_form->OnCancelClick({});
    if (result != ModalResult::OK)
        return result;
    TTimingAllInputSetups& target = TimingAllInputSetups();
    for (int box = 0; box < kBoxes; ++box)
        for (int lane = 1; lane <= kLanes; ++lane)
            target.SetBoxLaneChannel(box, lane, ChannelTable[box][lane]);
    for (int lane = 1; lane <= kLanes; ++lane)
        target.SetLaneBox(lane, LaneBox[lane]);
    // Checkbox 1 is the closing page's Save changes box, ticked by default. The data file is
    // written only after the new values are in the setups.
    if (m_form->GetCheckBoxState(1, false))
        m_dataFile.WriteAndReport();
    return result;
}

void TkvWizard::RCPage1()
{
    m_form->OpeningPage();
    m_form->SetWindowCaption(WizardMsg("kvWizards", "RCConfigWizard"));
    m_form->SetCaptionText(WizardMsg("kvWizards", "RCConfigWizard"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "RCConfigWizardLong"));
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "RCSensorsAreAttached"));
    m_form->SetDescriptiveTextTop(2, kSecondTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->SetDescriptiveText(3, WizardMsg("kvWizards", "ConnectedRCBox"));
    m_form->SetDescriptiveTextTop(3, 0);
    m_form->SetDescriptiveTextVisible(3, true);
    SetPictures();
    m_form->OnNextClick([this] { RCLaneCountStep(); });
}

void TkvWizard::RCLaneCountStep()
{
    // The combo is filled even when the page is skipped, because RCStartSensorPages reads the lane
    // count from its index.
    m_form->FillCombo(1, {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8")});
    // An odd count is rounded up and LaneCount keeps the new value. 5 gives 6 and index 2. 10
    // gives index 4, clamped to 3 ("8"). 0 gives index -1, clamped to 0 ("2").
    if (LaneCount % 2 != 0)
        ++LaneCount;
    m_form->SetComboIndex(1, std::clamp(LaneCount / 2 - 1, 0, 3));
    if (SkipLaneCount) {
        RCStartSensorPages();
        return;
    }
    m_form->InnerPage();
    m_form->SetPageTitle(WizardMsg("Main", "NumLanes"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "SelectNumLanes"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "SelectNumLanesLong"));
    m_form->SetComboStyle(1, TWizardForm::kComboList);
    m_form->SetComboTop(1, kComboTop);
    // Wide enough for the number and the drop-down arrow of this style.
    m_form->SetComboWidth(1, std::max(kLaneCountComboWidth, m_form->ComboBox1->minimumSizeHint().width()));
    m_form->SetComboVisible(1, true);
    // This is the first inner page, so it has no Back.
    m_form->SetBackVisible(false);
    m_form->OnNextClick([this] { RCStartSensorPages(); });
}

void TkvWizard::RCStartSensorPages()
{
    // Index 0..3 gives 2, 4, 6 or 8 lanes.
    LaneCount = (m_form->ComboIndex(1, 0) + 1) * 2;
    // Cancel while a sensor page waits must close the ports and stop the timer.
    m_form->OnCancelClick([this] { RCEndWait(); });
    RCSensorPage(1);
}

void TkvWizard::RCSensorPage(int32_t lane)
{
    // Every page change closes the boxes first; this page opens them anew.
    RCEndWait();
    // RCPoll gives the next sensor event to this lane.
    CurrentLane = lane;
    m_form->InnerPage();
    m_form->SetPageTitle(LaneText("SelectSensorForLane", lane));
    m_form->SetPageSubTitle(LaneText("SensorUsageOnLane", lane));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "PleaseTriggerSignal"));
    m_form->SetBackVisible(lane >= 2);
    m_form->SetDescriptiveTextVisible(2, false);
    // There is no Next button: only a sensor event moves the wizard on.
    m_form->SetNextVisible(false);
    // Going back relearns the earlier lane; its new event overwrites what was stored there.
    m_form->OnBackClick([this] { RCSensorPage(CurrentLane - 1); });
    // m_portsOpen lets RCPoll and RCEndWait know that the ports are open. PortsOpened and
    // PortsClosed count each open and close.
    m_rc->OpenRacecontrolPorts();
    m_portsOpen = true;
    ++PortsOpened;
    m_poll->start();
}

void TkvWizard::RCPoll()
{
    // A tick that arrives after the ports were closed does nothing.
    if (!m_portsOpen)
        return;
    m_rc->PollRacecontrolPorts();
    const std::optional<std::pair<int, int>> event = LastNewBoxEvent(*m_rc);
    if (!event)
        return;
    const auto [box, channel] = *event;
    // Only lanes learnt on this same box can hold its channel already, so a
    // lane on another box never blocks this one.
    for (int32_t lane = 1; lane < CurrentLane; ++lane)
        if (LaneBox[lane] == box && ChannelTable[box][lane] == channel) {
            // The event is dropped and the page keeps waiting for another sensor.
            m_rc->RacecontrolEventNew = {};
            return;
        }
    ChannelTable[box][CurrentLane] = static_cast<uint8_t>(channel);
    LaneBox[CurrentLane] = static_cast<uint8_t>(box);
    // When the lane just learnt is the last one (for example lane 4 of 4), the closing page
    // follows. Otherwise the next lane's page opens, and it closes and reopens the ports first.
    if (CurrentLane >= LaneCount) {
        RCClosingPage();
        return;
    }
    RCSensorPage(CurrentLane + 1);
}

void TkvWizard::RCEndWait()
{
    // The timer is stopped even when the ports are already closed. m_poll is null only when no RC
    // run has made it.
    if (m_poll)
        m_poll->stop();
    // Repeated calls close the ports and count the close once.
    if (!m_portsOpen)
        return;
    m_rc->CloseRacecontrolPorts();
    m_portsOpen = false;
    ++PortsClosed;
}

void TkvWizard::RCClosingPage()
{
    RCEndWait();
    // The ports are already closed, so Cancel needs no extra handler here.
    m_form->OnCancelClick({});
    m_form->ClosingPage();
    m_form->SetCaptionText(WizardMsg("kvWizards", "RCConfigCompleted"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ProgramReadyForRaces"));
    m_form->SetCheckBoxCaption(1, WizardMsg("Main", "SaveChanges"));
    // Ticked by default; RunRCConfigWizard reads it after OK.
    m_form->SetCheckBoxState(1, true);
    m_form->SetCheckBoxTop(1, kSaveCheckTop);
    m_form->SetCheckBoxVisible(1, true);
    m_form->SetBackVisible(false);
}

// ---- timing wizard --------------------------------------------------------

int TkvWizard::RunTimingWizard(int32_t sessionMode)
{
    SessionMode = sessionMode;
    // Names from an earlier run must not show as answers on the lane pages.
    DriverNames = {};
    CarNames = {};
    TimingPage1();
    const int result = RunModal(*m_form);
    m_form->OnCancelClick({});
    // The lane pages leave the combos editable; the list style is set back however the wizard
    // ended.
    m_form->SetComboStyle(1, TWizardForm::kComboList);
    m_form->SetComboStyle(2, TWizardForm::kComboList);
    return result;
}

void TkvWizard::ShowDontShowBox()
{
    // Checkbox 1 is the don't-show box on every timing page. RunSessionTimingWizard reads it after
    // the run.
    m_form->SetCheckBoxTop(1, kDontShowTop);
    m_form->SetCheckBoxVisible(1, true);
}

void TkvWizard::TimingPage1()
{
    m_form->OpeningPage();
    m_form->SetWindowCaption(SessionMode == kWizardSimpleRace ? WizardMsg("ChampionshipsDlg", "SimpleRace")
                                                              : WizardMsg("FastLapsDlg", "Practice"));
    m_form->SetCaptionText(WizardMsg("kvWizards", "WizardPreparesTiming"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ClickNextToConfig"));
    SetPictures();
    m_form->SetCheckBoxCaption(1, WizardMsg("kvWizards", "DontShowWizardNextTime"));
    // Coming back to this page unticks the box again.
    m_form->SetCheckBoxState(1, false);
    ShowDontShowBox();
    m_form->OnNextClick([this] { TimingTrackStep(); });
}

void TkvWizard::TimingTrackStep()
{
    // A single track needs no choice. Track indexes start at 1.
    if (Tracks().Count() == 1) {
        TrackIndex = 1;
        TimingLaneCount = Tracks().Items(1).Lanes;
        TimingStartLanePages();
        return;
    }
    m_form->InnerPage();
    ShowDontShowBox();
    m_form->SetPageTitle(WizardMsg("kvWizards", "SelectTrack"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "SelectTrackLonger"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "SelectTrackLong"));
    m_form->SetComboStyle(1, TWizardForm::kComboList);
    m_form->ClearCombo(1);
    for (int32_t i = 1; i <= Tracks().Count(); ++i)
        m_form->AddComboLine(1, QString::fromStdString(Tracks().Items(i).GetName()));
    m_form->SetComboIndex(1, 0);
    m_form->SetComboTop(1, kComboTop);
    m_form->SetComboWidth(1, kNameComboWidth);
    m_form->SetComboVisible(1, true);
    m_form->OnBackClick([this] { TimingPage1(); });
    m_form->OnNextClick([this] {
        // Combo index 0 is track 1. A missing selection (-1) also gives track 1.
        TrackIndex = std::max(0, m_form->ComboIndex(1, 0)) + 1;
        TimingLaneCount = Tracks().Items(TrackIndex).Lanes;
        TimingStartLanePages();
    });
}

void TkvWizard::TimingStartLanePages(int32_t lane)
{
    // Editable combos let a name be typed that no table holds; EntryNamed adds such a name later.
    m_form->SetComboStyle(1, TWizardForm::kComboEditable);
    m_form->SetComboStyle(2, TWizardForm::kComboEditable);
    TimingLanePage(lane);
}

void TkvWizard::TimingLanePage(int32_t lane)
{
    TimingLane = lane;
    m_form->InnerPage();
    ShowDontShowBox();
    m_form->SetPageTitle(LaneText("DriverOnLane", lane));
    m_form->SetPageSubTitle(WizardMsg("TimingRCSetupDlg", "LaneSetup"));
    m_form->SetBackVisible(lane >= 2);
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "LaneSetupDriverLong"));
    // Names already chosen for earlier lanes are left out of this lane's combo.
    m_form->FillCombo(1, OfferedNames(Drivers(), DriverNames, lane));
    m_form->SetComboTop(1, kComboTop);
    m_form->SetComboWidth(1, kNameComboWidth);
    m_form->SetComboVisible(1, true);
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "LaneSetupCarLong"));
    m_form->SetDescriptiveTextTop(2, kCarTextGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->FillCombo(2, OfferedNames(Cars(), CarNames, lane));
    m_form->SetComboTop(2, kCarComboTop);
    m_form->SetComboWidth(2, kNameComboWidth);
    m_form->SetComboVisible(2, true);
    for (int n = 1; n <= 2; ++n)
        m_form->SetComboIndex(n, 0);
    // Back on a lane answered before: what was chosen or typed there stays,
    // so Next does not put the first name over it.
    const auto answered = static_cast<size_t>(lane);
    if (!DriverNames[answered].empty())
        m_form->SetComboText(1, QString::fromStdString(DriverNames[answered]));
    if (!CarNames[answered].empty())
        m_form->SetComboText(2, QString::fromStdString(CarNames[answered]));
    m_form->OnBackClick([this] { TimingLanePage(TimingLane - 1); });
    m_form->OnNextClick([this] {
        const auto lane = static_cast<size_t>(TimingLane);
        // Both texts are limited to Windows-1252 before they are stored, and they are stored
        // before moving on either way.
        DriverNames[lane] = LimitToWin1252(m_form->ComboText(1).toStdString());
        CarNames[lane] = LimitToWin1252(m_form->ComboText(2).toStdString());
        // The last lane page is min(TimingLaneCount, kLanes). For example, a 3-lane track goes to
        // the duration page after Next on lane 3.
        if (TimingLane < std::min<int32_t>(TimingLaneCount, kLanes)) {
            TimingLanePage(TimingLane + 1);
            return;
        }
        m_form->SetComboStyle(1, TWizardForm::kComboList);
        m_form->SetComboStyle(2, TWizardForm::kComboList);
        TimingDurationPage();
    });
}

void TkvWizard::TimingDurationPage()
{
    m_form->InnerPage();
    ShowDontShowBox();
    m_form->SetPageTitle(WizardMsg("kvWizards", "ChooseMode"));
    m_form->SetPageSubTitle(WizardMsg("kvWizards", "ChooseModeLonger"));
    m_form->SetDescriptiveText(1, SessionMode == kWizardSimpleRace ? WizardMsg("kvWizards", "ChooseModeSimpleRaceLong")
                                                                   : WizardMsg("kvWizards", "ChooseModePracticeLong"));
    // Next is enabled only while the field holds a whole number. "5.5" or an empty field disables
    // it, while "-3" passes.
    m_form->OnEditChange([this] { m_form->SetNextEnabled(WholeNumber(m_form->EditText()).has_value()); });
    // Each showing starts at 5 with unit index 0 (minutes) and the Unlimited box unticked, so an
    // earlier answer is not kept.
    m_form->SetEditText(QStringLiteral("5"));
    m_form->SetEditTop(kDurationTop);
    m_form->SetEditWidth(kDurationWidth);
    m_form->SetEditEnabled(true);
    m_form->SetEditVisible(true);
    m_form->SetComboStyle(1, TWizardForm::kComboList);
    m_form->FillCombo(1, {WizardMsg("kvWizards", "Minutes"), WizardMsg("FastLapsDlg", "Laps")});
    m_form->SetComboIndex(1, 0);
    m_form->SetComboTop(1, kDurationTop);
    m_form->SetComboLeft(1, kUnitLeft);
    m_form->SetComboWidth(1, kUnitWidth);
    m_form->SetComboEnabled(1, true);
    m_form->SetComboVisible(1, true);
    m_form->SetCheckBoxState(2, false);
    if (SessionMode == kWizardPractice) {
        m_form->SetCheckBoxCaption(2, WizardMsg("TimingKORaceDlg", "Unlimited"));
        m_form->SetCheckBoxTop(2, kUnlimitedAboveDontShow);
        m_form->SetCheckBoxVisible(2, true);
        // With Unlimited ticked, the number and unit can't be changed.
        m_form->OnCheckBoxClick(2, [this] {
            const bool unlimited = m_form->GetCheckBoxState(2, false);
            m_form->SetEditEnabled(!unlimited);
            m_form->SetComboEnabled(1, !unlimited);
        });
    }
    m_form->SetDescriptiveText(2, WizardMsg("kvWizards", "ChooseModeLong"));
    m_form->SetDescriptiveTextTop(2, kDurationHelpGap);
    m_form->SetDescriptiveTextVisible(2, true);
    m_form->OnBackClick([this] {
        // Clears the edit handler so it does not act on later pages.
        m_form->OnEditChange({});
        // Back to the page before: the last lane's.
        TimingStartLanePages(std::clamp<int32_t>(TimingLaneCount, 1, kLanes));
    });
    m_form->OnNextClick([this] {
        // The number and unit are read even with "unlimited" ticked.
        Limited = !m_form->GetCheckBoxState(2, false);
        // Next is disabled for invalid text, so the 0 is only a fallback.
        Duration = WholeNumber(m_form->EditText()).value_or(0);
        // 0 is minutes and 1 is laps; kUnlimitedKind takes over when Limited is false.
        Unit = m_form->ComboIndex(1, 0);
        m_form->OnEditChange({});
        TimingClosingPage();
    });
}

void TkvWizard::TimingClosingPage()
{
    m_form->ClosingPage();
    ShowDontShowBox();
    m_form->SetCaptionText(WizardMsg("kvWizards", "AllOptionsSet"));
    m_form->SetDescriptiveText(1, WizardMsg("kvWizards", "ClickCompleteToStart"));
    // Checkbox 2 is reused here: on the closing page it asks for the RC sensor wizard, and
    // RunSessionTimingWizard reads it.
    m_form->SetCheckBoxCaption(2, WizardMsg("kvWizards", "RCLaneConfig"));
    m_form->SetCheckBoxState(2, false);
    m_form->SetCheckBoxTop(2, kRCBoxAboveDontShow);
    m_form->SetCheckBoxVisible(2, true);
    // The duration page shows 5 and an unticked box again.
    m_form->OnBackClick([this] { TimingDurationPage(); });
}

// ---- the sessions' timing wizard -------------------------------------------

TWizardAnswer RunSessionTimingWizard(QWidget& owner, const std::string& folder, TDatFile& dataFile,
                                     TWizardHardware hardware, int mode, TTimingWizardResult& result)
{
    TkvWizard wizard(&owner, folder, dataFile, hardware);
    const int answer = wizard.RunTimingWizard(mode);
    // The don't-show answer is stored both on cancel and on completion.
    const bool showNext = !wizard.Form().GetCheckBoxState(1, false);
    if (answer != ModalResult::OK) {
        KVGlobals().ShowWizard = showNext;
        return TWizardAnswer::Cancelled;
    }
    if (wizard.Form().GetCheckBoxState(2, false))
        wizard.RunRCConfigWizard(wizard.TimingLaneCount, true);
    result.TrackIndex = wizard.TrackIndex;
    result.DurationKind = wizard.Limited ? wizard.Unit : kUnlimitedKind;
    result.Duration = wizard.Duration;
    // Result lanes are 0-based while the wizard's names are 1-based, so lane 1 fills Lanes[0].
    // Lanes beyond the count stay cleared and invalid.
    result.Lanes = {};
    const int count = std::min<int>(wizard.TimingLaneCount, TkvWizard::kLanes);
    for (int lane = 1; lane <= count; ++lane) {
        TSessionLaneSetup& l = result.Lanes[static_cast<size_t>(lane - 1)];
        l.Valid = true;
        // A driver or car is found by name or added; an empty name gives 0. Every other material
        // takes its table's default index.
        l.Material = {EntryNamed(Drivers(), wizard.DriverNames[static_cast<size_t>(lane)]),
                       EntryNamed(Cars(), wizard.CarNames[static_cast<size_t>(lane)], "", "", false),
                       static_cast<uint8_t>(Magnets().DefaultIndex()),
                       static_cast<uint8_t>(Weights().DefaultIndex()),
                       static_cast<uint8_t>(Voltages().DefaultIndex()),
                       static_cast<uint8_t>(Tyres().DefaultIndex()),
                       static_cast<uint8_t>(Controllers().DefaultIndex()),
                       static_cast<uint8_t>(Gears().DefaultIndex())};
    }
    KVGlobals().ShowWizard = showNext;
    return TWizardAnswer::Done;
}

} // namespace kv
