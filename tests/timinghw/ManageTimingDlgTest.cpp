// The timing options through real input: texts and layout of every page in
// both languages, what is written at once and what at Close, and that only
// edits the user typed into are stored.
#include "timinghw/ui/ManageTimingDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "CaptionWalk.h"
#include "TimingHwFixture.h"
#include "WhenModalOpens.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "model/FastLaps.h"
#include "model/Tracks.h"
#include "platform/SimulatedPortBank.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/ProgramLists.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timinghw/PortAccess.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "timinghw/ui/TimingOutputSignalConfigDlg.h"
#include "timinghw/ui/TimingRNDSetupDlg.h"
#include "timinghw/ui/TimingSoundDlg.h"
#include "timinghw/ui/TimingStartingLightsDlg.h"

namespace kv::test {
namespace ManageTimingDlgTest {

// Serves as a plain fixture for the TEST_F cases and, through the int parameter, runs once per
// language for the page check. Each dialog is built fresh by Open, while the globals, tracks and
// pattern lists it reads are shared program state that the cases set up before opening.
class ManageTimingDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    // Several cases reach Tracks().Items(1), so a track is added when the list is empty; a list
    // that already has tracks is left as it is.
    ManageTimingDlgTest()
    {
        if (Tracks().Count() == 0)
            Tracks().AddDefaultTrack();
    }
    // The unit system is global, so a case that switches to imperial would otherwise hand that
    // setting on to the next case.
    ~ManageTimingDlgTest() override { GMA().SetUnitSystem(kUnitMetric); }

    // The dialog gets no parent and, by default, no layout links, which leaves the layout choice
    // disabled. The unique_ptr owns it, so a case can end a scope or reassign the pointer to get a
    // fresh dialog reading what the last one stored.
    std::unique_ptr<TManageTimingDlg> Open(TTimingOptionsLinks layouts = {})
    {
        auto dlg = std::make_unique<TManageTimingDlg>(nullptr, std::move(layouts));
        // A dialog that does not become active is reported as a failure but is still returned, so
        // the case goes on.
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }
    // Pages are switched by clicking the centre of the tab in the tab bar, so the change takes the
    // same input path as a user's click. The index is 0-based, and the assertion confirms that the
    // click landed on that page.
    static void ShowPage(TManageTimingDlg& dlg, int index)
    {
        ClickAt(dlg.PageControl1->tabBar(), dlg.PageControl1->tabBar()->tabRect(index).center());
        ASSERT_EQ(dlg.PageControl1->currentIndex(), index);
    }
    // Each lap gets a distinct time, 5000 plus its position, and every lap gets the same lane;
    // count 3 on lane 1 appends times 5000, 5001 and 5002.
    static void AddFastLaps(TTrack& track, int count, uint8_t lane)
    {
        for (int i = 0; i < count; ++i) {
            TFastLap lap;
            lap.LapTime = 5000 + i;
            lap.Lane = lane;
            track.FastLaps.Append(lap);
        }
    }

    ProgramListsReset lists;
    // Collects the messages the dialog shows and returns the answers queued with Answer; cases
    // inspect messages and plainErrors afterwards.
    ScriptedResponder responder;
};

TEST_P(ManageTimingDlgTest, EveryPageIsWholeInBothLanguages)
{
    UseLanguage(GetParam());
    auto dlg = Open();
    // PageFaults visits each page through ShowPage and runs LayoutFaults on it, keyed by the
    // "TimingOptions" form name and the language index; EmptyCaptions then checks the whole dialog
    // for blank texts.
    const std::vector<std::string> faults = PageFaults(
        *dlg, *dlg->PageControl1, [&](int page) { ShowPage(*dlg, page); },
        [](QWidget& form) { return LayoutFaults(form); }, QStringLiteral("TimingOptions"), GetParam());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    const std::vector<std::string> empty = EmptyCaptions(*dlg);
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    EXPECT_TRUE(responder.plainErrors.empty()) << ::testing::PrintToString(responder.plainErrors);
    EXPECT_EQ(dlg->windowTitle().toStdString(), GMA().GetMessage("Main", "TimingOptions"));
    // Without the sessions' layouts there is nothing to choose.
    EXPECT_FALSE(dlg->LayoutCombo->isEnabled());
    EXPECT_FALSE(dlg->EditLayoutBtn->isEnabled());
}

// Parameter 0 runs the check in German and 1 in English, and the name generator labels each
// instance after its language.
INSTANTIATE_TEST_SUITE_P(Languages, ManageTimingDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

// In imperial the stored fuel of 100 is shown as "26". Closing without touching the edit must keep
// 100, 7 and 5. Typing that same "26" stores 98, because the shown value was rounded and is not
// turned back into 100.
TEST_F(ManageTimingDlgTest, ImperialFuelIsStoredOnlyWhenTyped)
{
    GMA().SetUnitSystem(kUnitImperial);
    {
        auto dlg = Open();
        EXPECT_EQ(dlg->TotalFuelEdit->text(), "26");
        ClickAt(dlg->CloseBtn);
    }
    EXPECT_EQ(KVGlobals().TotalFuel, 100);
    EXPECT_EQ(KVGlobals().FuelSpeed, 7);
    EXPECT_EQ(KVGlobals().FuelConsumption, 5);
    auto dlg = Open();
    ShowPage(*dlg, 2);
    ClickAt(dlg->UseFuelOptionCheck);
    EXPECT_TRUE(KVGlobals().UseFuel);   // a click is written at once
    TypeOver(dlg->TotalFuelEdit, "26");
    ClickAt(dlg->CloseBtn);
    EXPECT_EQ(KVGlobals().TotalFuel, 98);
    // The fuel click also sets the flag in the current input setup, not only the global.
    EXPECT_TRUE(TimingAllInputSetups().GetCurrentSetup().FuelOptionFlag);
}

// The feet shown are derived from the stored millimetres. With nothing typed, Close must not
// rewrite 10000, must not drop fast laps, and must not ask the lane-length question, which would
// leave a message in the responder.
TEST_F(ManageTimingDlgTest, UntouchedImperialRoundTripKeepsLaneLengthsAndFastLaps)
{
    GMA().SetUnitSystem(kUnitImperial);
    KVGlobals().LaneLengths[0] = 10000;
    TTrack& track = Tracks().Items(1);
    track.Lanes = 4;
    AddFastLaps(track, 3, 1);
    auto dlg = Open();
    ClickAt(dlg->CloseBtn);
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_EQ(KVGlobals().LaneLengths[0], 10000);
    EXPECT_EQ(track.FastLaps.Count(), 3);
}

TEST_F(ManageTimingDlgTest, ChangedLaneLengthAsksAndDeletesThatLanesFastLaps)
{
    TTrack& track = Tracks().Items(1);
    track.Lanes = 4;
    // Lane 1 gets two fast laps and lane 2 gets three; LaneEdits is 0-based, so LaneEdits[1] edits
    // lane 2.
    AddFastLaps(track, 2, 1);
    AddFastLaps(track, 3, 2);
    // Both answers are tried in turn on fresh dialogs, and each Close must ask the lane-length
    // question. After OK the length is 12000 and only lane 1's two laps remain, so the three laps
    // on lane 2 are gone.
    for (int answer : {ModalResult::Cancel, ModalResult::OK}) {
        auto dlg = Open();
        ShowPage(*dlg, 5);
        TypeOver(dlg->LaneEdits[1], "12000");
        // The reply is queued before the click, since the question comes up while Close is being
        // handled.
        responder.Answer(answer);
        ClickAt(dlg->CloseBtn);
        ASSERT_FALSE(responder.messages.empty());
        EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("ManageGlobalsDlg", "LaneLengthChanged"));
    }
    EXPECT_EQ(KVGlobals().LaneLengths[1], 12000);
    EXPECT_EQ(track.FastLaps.Count(), 2);
}

// The data file keeps whole millimetres: a typed length shows what is kept
// as soon as the edit is left, and opened again it shows the same; in feet
// the one decimal shown is what is kept.
TEST_F(ManageTimingDlgTest, ATypedLaneLengthShowsWhatIsKept)
{
    // One row per unit system: the text typed, the millimetres expected in the globals, and the
    // text expected both after Tab and after reopening.
    struct Case {
        int units;
        const char* typed;
        int32_t kept;
        const char* shown;
    };
    // Metric "12345.6" rounds to 12346 mm and shows as "12346.0". In feet, "40.55" shows as
    // "40.6"; 40.6 ft is 12374.88 mm, which is kept as 12375 and reopens as "40.6" again.
    for (const Case& c : {Case{kUnitMetric, "12345.6", 12346, "12346.0"}, Case{kUnitImperial, "40.55", 12375, "40.6"}}) {
        SCOPED_TRACE(c.typed);
        GMA().SetUnitSystem(c.units);
        KVGlobals().LaneLengths[0] = 10000;
        auto dlg = Open();
        ShowPage(*dlg, 5);
        TypeOver(dlg->LaneEdits[0], c.typed);
        // Tab moves focus out of the edit, and that is when the text is replaced by the kept
        // value.
        PressKey(dlg.get(), Qt::Key_Tab);
        EXPECT_EQ(dlg->LaneEdits[0]->text().trimmed(), QString::fromLatin1(c.shown));
        // Each row changes lane 1 from 10000, so Close asks the lane-length question; OK lets the
        // new length be stored.
        responder.Answer(ModalResult::OK);
        ClickAt(dlg->CloseBtn);
        EXPECT_EQ(KVGlobals().LaneLengths[0], c.kept);
        // Reassigning destroys the first dialog; the new one shows the stored millimetres
        // converted back.
        dlg = Open();
        EXPECT_EQ(dlg->LaneEdits[0]->text().trimmed(), QString::fromLatin1(c.shown));
    }
}

TEST_F(ManageTimingDlgTest, LowerFastLapMaximumAsksAndTrimsOnlyOnYes)
{
    // Thirty laps and a maximum lowered to 20 make Close ask "MoreLapsSaved" both times. No keeps
    // the previous maximum, 1000 here, and all 30 laps; Yes stores 20 and trims the list to 20.
    AddFastLaps(Tracks().Items(1), 30, 1);
    for (int answer : {ModalResult::No, ModalResult::Yes}) {
        auto dlg = Open();
        ShowPage(*dlg, 3);
        TypeOver(dlg->MaxNumFastLapsEdit, "20");
        responder.Answer(answer);
        ClickAt(dlg->CloseBtn);
        EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("ManageTimingDlg", "MoreLapsSaved"));
        EXPECT_EQ(KVGlobals().MaxNumFastLaps, answer == ModalResult::Yes ? 20 : 1000);
        EXPECT_EQ(Tracks().Items(1).FastLaps.Count(), answer == ModalResult::Yes ? 20 : 30);
    }
}

TEST_F(ManageTimingDlgTest, EditsOutsideTheirRangeAreIgnoredAndEscStoresLikeClose)
{
    // Each row names the edit through a member pointer, gives the page it sits on and the text to
    // type, and supplies a reader for the global it feeds along with the value expected after Esc.
    struct Case {
        TmxFlatEdit* TManageTimingDlg::*edit;
        int page;
        QString typed;
        std::function<int64_t()> stored;
        int64_t expected;
    };
    // Rows run in order, so a stored value carries into later rows. "0" for the pause is refused
    // and 1000 stays, then "250" is taken. BeforeEdit's 256 leaves StartLightBefore at 1, and 2000
    // leaves the maximum at 1000. The lap-time limit refuses "0:7:500" but takes "0:07:500" as
    // 7500.
    const std::vector<Case> cases = {
        {&TManageTimingDlg::PauseEdit, 0, "0", [] { return KVGlobals().MinLapTime; }, 1000},
        {&TManageTimingDlg::PauseEdit, 0, "250", [] { return KVGlobals().MinLapTime; }, 250},
        {&TManageTimingDlg::BeforeEdit, 1, "256", [] { return KVGlobals().StartLightBefore; }, 1},
        {&TManageTimingDlg::OffMaxEdit, 1, "9", [] { return KVGlobals().StartLightOffMax; }, 9},
        {&TManageTimingDlg::MaxNumFastLapsEdit, 3, "2000", [] { return KVGlobals().MaxNumFastLaps; }, 1000},
        {&TManageTimingDlg::LapTimeEdit, 2, "0:7:500", [] { return KVGlobals().LapTimeLimit; }, 5000},
        {&TManageTimingDlg::LapTimeEdit, 2, "0:07:500", [] { return KVGlobals().LapTimeLimit; }, 7500},
    };
    KVGlobals().UseFuel = true;
    KVGlobals().UseLapTime = true;
    for (const Case& c : cases) {
        auto dlg = Open();
        ShowPage(*dlg, c.page);
        // The member pointer is applied to the dialog to reach the row's edit.
        TypeOver((*dlg).*c.edit, c.typed);
        // Esc must hide the dialog and store exactly what Close would store.
        PressKey(dlg.get(), Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(c.stored(), c.expected) << c.typed.toStdString();
    }
}

TEST_F(ManageTimingDlgTest, TimerIntervalIsTakenAsTypedAndARefusedTextShowsTheStoredOne)
{
    auto dlg = Open();
    ShowPage(*dlg, 4);
    TypeOver(dlg->TimerIntervalEdit, QStringLiteral("30"));
    // Taken while typing, with no Close in between.
    EXPECT_EQ(KVGlobals().TimerInterval, 30);
    // Each refused text (a zero, a lone minus sign, a letter) leaves 30 stored, and the edit is
    // reset to show "30".
    for (const char* refused : {"0", "-", "x"}) {
        TypeOver(dlg->TimerIntervalEdit, QString::fromLatin1(refused));
        EXPECT_EQ(KVGlobals().TimerInterval, 30) << refused;
        EXPECT_EQ(dlg->TimerIntervalEdit->text(), QStringLiteral("30")) << refused;
    }
}

TEST_F(ManageTimingDlgTest, OutputChoicesNeedOutputsAndPortAccess)
{
    // No port access in this test: the output-signal choices are off, and a
    // stored out-of-fuel signal shows as the penalty without being changed.
    KVGlobals().UseFuel = true;
    KVGlobals().EmptyAction = 2;
    KVGlobals().JumpStartAction = 2;
    auto dlg = Open();
    EXPECT_FALSE(dlg->JumpStartRadioLPT->isEnabled());
    EXPECT_FALSE(dlg->JumpStartLPTEdit->isEnabled());
    EXPECT_FALSE(dlg->EmptyRadioLPT->isEnabled());
    EXPECT_TRUE(dlg->EmptyRadioPenalty->isChecked());
    ShowPage(*dlg, 0);
    // Clicking either output checkbox must not turn SignalOutput or SoundOutput on, and the output
    // configuration combo stays disabled.
    ClickAt(dlg->OutputCheck);
    EXPECT_FALSE(KVGlobals().SignalOutput);
    EXPECT_FALSE(dlg->OutputConfigCombo->isEnabled());
    ClickAt(dlg->OutputSoundCheck);
    EXPECT_FALSE(KVGlobals().SoundOutput);
    // Close must not write the penalty choice that was shown back over the stored 2 for either
    // action.
    ClickAt(dlg->CloseBtn);
    EXPECT_EQ(KVGlobals().EmptyAction, 2);
    EXPECT_EQ(KVGlobals().JumpStartAction, 2);
}

TEST_F(ManageTimingDlgTest, ShowWizardAndTheRestAreTakenAtClose)
{
    auto dlg = Open();
    // The click writes ShowWizard at once, yet after Close the global is false; the case pins both
    // states.
    ClickAt(dlg->ShowWizardCheck);
    EXPECT_TRUE(KVGlobals().ShowWizard);
    ShowPage(*dlg, 5);
    // NumLanesGroup buttons are 0-based, so Button(1) picks 2 lanes and disables the third lane's
    // edit; Close then stores 2 on the track.
    ClickAt(dlg->NumLanesGroup->Button(1));
    EXPECT_FALSE(dlg->LaneEdits[2]->isEnabled());
    ClickAt(dlg->CloseBtn);
    EXPECT_FALSE(KVGlobals().ShowWizard);
    EXPECT_EQ(Tracks().Items(1).Lanes, 2);
}

TEST_F(ManageTimingDlgTest, LayoutEditorOpensOnTheChosenLayoutWhichStaysChosenAfter)
{
    std::vector<int> opened;
    // The first link lists the layout names. The second is called with the chosen layout and
    // returns the one to choose afterwards; here it records each index and always returns 2.
    auto dlg = Open({[] { return std::vector<std::string>{"Default 4Lanes", "Club"}; },
                     [&opened](QWidget*, int index) {
                         opened.push_back(index);
                         return 2;
                     }});
    ShowPage(*dlg, 4);
    ASSERT_TRUE(dlg->EditLayoutBtn->isEnabled());
    ASSERT_EQ(dlg->LayoutCombo->count(), 2);
    EXPECT_EQ(dlg->LayoutCombo->currentIndex(), 0);
    // The combo counts from 0 and the link from 1. Combo index 0 is passed as 1, and the returned
    // 2 selects combo index 1, which the next click passes as 2.
    ClickAt(dlg->EditLayoutBtn);
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(dlg->LayoutCombo->currentIndex(), 1);
    ClickAt(dlg->EditLayoutBtn);
    EXPECT_EQ(opened, (std::vector<int>{1, 2}));
    ClickAt(dlg->CloseBtn);
}

TEST_F(ManageTimingDlgTest, SoundAndOutputCombosListTheEntriesAndCloseStoresTheChoice)
{
    // The default pattern plus "Club", and the default configuration plus "Bank B", give each
    // combo two entries.
    TimingSoundPatterns().InitDefault();
    TimingSoundPatterns().Add("Club");
    AllTimingOutputConfigurations().Add("Bank B");
    auto dlg = Open();
    ASSERT_EQ(dlg->SoundCombo->count(), 2);
    ASSERT_EQ(dlg->OutputConfigCombo->count(), 2);
    EXPECT_EQ(dlg->SoundCombo->itemText(1), QStringLiteral("Club"));
    EXPECT_EQ(dlg->OutputConfigCombo->itemText(1), QStringLiteral("Bank B"));
    EXPECT_EQ(dlg->SoundCombo->currentIndex(), 0);
    // Down moves each combo from its first entry to its second, as keyboard input would.
    for (QWidget* combo : {static_cast<QWidget*>(dlg->SoundCombo), static_cast<QWidget*>(dlg->OutputConfigCombo)}) {
        combo->setFocus();
        PressFocusedKey(Qt::Key_Down);
    }
    // Nothing is taken before Close.
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 1);
    EXPECT_EQ(AllTimingOutputConfigurations().GetCurrentIndex(), 1);
    ClickAt(dlg->CloseBtn);
    // The lists count from 1, so the second entry becomes current index 2, and only at Close.
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 2);
    EXPECT_EQ(AllTimingOutputConfigurations().GetCurrentIndex(), 2);
}

TEST_F(ManageTimingDlgTest, WithoutSoundPatternsCloseLeavesTheListAlone)
{
    // With no sound patterns the combo is empty, and Close must leave the pattern list at zero
    // entries.
    auto dlg = Open();
    EXPECT_EQ(dlg->SoundCombo->count(), 0);
    ClickAt(dlg->CloseBtn);
    EXPECT_EQ(TimingSoundPatterns().GetCount(), 0);
}

TEST_F(ManageTimingDlgTest, RandomSourceSetupOpensTheRandomGeneratorSetting)
{
    // TimingInput 1 selects the second entry of the input combo, whose set-up button opens the
    // random generator's setting.
    KVGlobals().TimingInput = 1;
    KVGlobals().RandomLapTime = 40;
    auto dlg = Open();
    ASSERT_EQ(dlg->InCombo->currentIndex(), 1);
    std::string opened;
    QTimer poll;
    // ClickAt blocks while the modal dialog runs, so WhenModalOpens polls with the timer and
    // drives the dialog from inside its loop, typing 7 and closing it.
    WhenModalOpens<TTimingRNDSetupDlg>(poll, [&](TTimingRNDSetupDlg& rnd) {
        opened = "rnd";
        TypeOver(rnd.ProbEdit, QStringLiteral("7"));
        ClickAt(rnd.CloseBtn);
    });
    ClickAt(dlg->InSetup);
    EXPECT_EQ(opened, "rnd");
    // The typed 7 reaches RandomLapTime while the options dialog stays open.
    EXPECT_EQ(KVGlobals().RandomLapTime, 7);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ManageTimingDlgTest, PreviewStoresTheLightTimingsFirstAndRunsTheLights)
{
    KVGlobals().NumStartLights = 2;
    auto dlg = Open();
    ShowPage(*dlg, 1);
    // Light timings typed here must be stored before the preview starts. OffMax 1 is taken;
    // BeforeEdit's 300 is out of range, so StartLightBefore keeps 1.
    TypeOver(dlg->OffMaxEdit, QStringLiteral("1"));
    TypeOver(dlg->BeforeEdit, QStringLiteral("300"));  // out of range: kept
    bool sawPreview = false;
    QTimer probe;
    // The preview runs while the click is still being handled, so a 50 ms timer searches the
    // top-level widgets for a visible lights dialog and records whether it reports Preview.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* lights = qobject_cast<TTimingStartingLightsDlg*>(w); lights && lights->isVisible())
                sawPreview = sawPreview || lights->Preview();
    });
    probe.start(50);
    ClickAt(dlg->StartPreviewBtn);
    probe.stop();
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(KVGlobals().StartLightOffMax, 1);
    EXPECT_EQ(KVGlobals().StartLightBefore, 1);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ManageTimingDlgTest, TheFourOutputButtonsOpenTheOutputEditorOnTheirPages)
{
    // Port access on a simulated bank, so the output choices are offered.
    ManualTimeBase time;
    TSimulatedPortBank bank(time.clock);
    // Handing the simulated bank, driven by a manual clock, to PortAccess enables the output
    // choices; the Done call at the end is the matching release.
    PortAccess().Init(&bank);
    KVGlobals().JumpStartAction = 2;
    KVGlobals().UseFuel = true;
    KVGlobals().EmptyAction = 2;
    AllTimingOutputConfigurations().Add("Bank B");
    // Each row holds the button's member pointer, the page that shows the button, and the editor
    // page it should open on.
    struct Case {
        TmxFlatButton* TManageTimingDlg::*button;
        int page;
        TOutputSheet sheet;
    };
    for (const Case& c : {Case{&TManageTimingDlg::OutputSetupBtn, 0, TOutputSheet::Common},
                          Case{&TManageTimingDlg::StartOutputBtn, 1, TOutputSheet::Lights},
                          Case{&TManageTimingDlg::JumpStartLPTSetupBtn, 1, TOutputSheet::JumpStart},
                          Case{&TManageTimingDlg::LPTSetupBtn, 2, TOutputSheet::OutOfFuel}}) {
        auto dlg = Open();
        ShowPage(*dlg, 0);
        // The output configuration combo on page 0 is moved to its second entry before the
        // button's page is shown.
        dlg->OutputConfigCombo->setFocus();
        PressFocusedKey(Qt::Key_Down);   // "Bank B"
        ShowPage(*dlg, c.page);
        TmxFlatButton* button = (*dlg).*c.button;
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        std::optional<TOutputSheet> openedOn;
        QTimer poll;
        WhenModalOpens<TTimingOutputSignalConfigDlg>(poll, [&](TTimingOutputSignalConfigDlg& editor) {
            openedOn = editor.ActivePage();
            ClickAt(editor.OKBtn);
        });
        ClickAt(button);
        EXPECT_EQ(openedOn, c.sheet) << button->objectName().toStdString();
        // The editor worked on the configuration the combo showed.
        EXPECT_EQ(AllTimingOutputConfigurations().GetCurrentIndex(), 2);
        EXPECT_TRUE(dlg->isVisible());
        ClickAt(dlg->CloseBtn);
        // Each row ends with configuration 2 current, so it is set back to 1 before the next row
        // opens a fresh dialog.
        AllTimingOutputConfigurations().SetCurrentIndex(1);
    }
    PortAccess().Done();
}

TEST_F(ManageTimingDlgTest, SoundEditorStartsOnTheChosenPatternAndItsPatternBecomesCurrent)
{
    TimingSoundPatterns().InitDefault();
    TimingSoundPatterns().Add("B");
    // Three patterns, so the combo's second entry, "B", is list index 2.
    TimingSoundPatterns().Add("C");
    auto dlg = Open();
    dlg->SoundCombo->setFocus();
    PressFocusedKey(Qt::Key_Down);   // "B"
    // The pause text is typed before the editor opens, to check that it survives the trip.
    TypeOver(dlg->PauseEdit, QStringLiteral("250"));
    int startedOn = 0;
    QTimer poll;
    // The editor must start on 2, the pattern the combo showed. Picking "C" there makes index 3
    // current, and the combo follows to its third entry.
    WhenModalOpens<TTimingSoundDlg>(poll, [&](TTimingSoundDlg& editor) {
        startedOn = editor.PatternIndex();
        editor.PatternCombo->setFocus();
        PressFocusedKey(Qt::Key_Down);   // "C"
        ClickAt(editor.CloseBtn1);
    });
    ClickAt(dlg->SoundSetupBtn);
    EXPECT_EQ(startedOn, 2);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 3);
    EXPECT_EQ(dlg->SoundCombo->currentIndex(), 2);
    // Coming back keeps what was typed; Close then stores it.
    EXPECT_EQ(dlg->PauseEdit->text(), QStringLiteral("250"));
    ClickAt(dlg->CloseBtn);
    EXPECT_EQ(KVGlobals().MinLapTime, 250);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 3);
}

TEST_F(ManageTimingDlgTest, WhatWasTypedSurvivesEveryDialogOpenedFromTheOptions)
{
    TimingSoundPatterns().InitDefault();
    KVGlobals().SignalOutput = true;
    // With SignalOutput on, the output set-up button is in play for the output editor row.
    KVGlobals().TimingInput = 1;   // the set-up button opens the random generator's setting
    struct Case {
        const char* opened;
        std::function<void(TManageTimingDlg&)> openAndClose;
    };
    // Each row opens one child dialog from the options and closes it; the layout editor is a plain
    // call through the layout link, so it needs no polling.
    const std::vector<Case> cases{
        {"layout editor",
         [](TManageTimingDlg& dlg) {
             ShowPage(dlg, 4);
             ClickAt(dlg.EditLayoutBtn);
         }},
        {"sound editor",
         [](TManageTimingDlg& dlg) {
             ShowPage(dlg, 0);
             QTimer poll;
             WhenModalOpens<TTimingSoundDlg>(poll, [](TTimingSoundDlg& editor) { ClickAt(editor.CloseBtn1); });
             ClickAt(dlg.SoundSetupBtn);
         }},
        {"output editor",
         [](TManageTimingDlg& dlg) {
             ShowPage(dlg, 0);
             QTimer poll;
             WhenModalOpens<TTimingOutputSignalConfigDlg>(poll,
                                                          [](TTimingOutputSignalConfigDlg& editor) { ClickAt(editor.OKBtn); });
             ClickAt(dlg.OutputSetupBtn);
         }},
        {"random generator",
         [](TManageTimingDlg& dlg) {
             ShowPage(dlg, 0);
             QTimer poll;
             WhenModalOpens<TTimingRNDSetupDlg>(poll, [](TTimingRNDSetupDlg& rnd) { ClickAt(rnd.CloseBtn); });
             ClickAt(dlg.InSetup);
         }},
    };
    for (const Case& c : cases) {
        // Close stores these values, so each row sets them back first.
        Tracks().Items(1).Lanes = 2;
        KVGlobals().MinLapTime = 1000;
        KVGlobals().FuelWait = 3;
        KVGlobals().UseFuel = false;
        // One layout, and an editor link that returns the index it was given.
        auto dlg = Open({[] { return std::vector<std::string>{"Default 4Lanes"}; },
                         [](QWidget*, int index) { return index; }});
        ShowPage(*dlg, 0);
        TypeOver(dlg->PauseEdit, QStringLiteral("250"));
        ShowPage(*dlg, 2);
        ClickAt(dlg->UseFuelOptionCheck);
        TypeOver(dlg->FuelWaitEdit, QStringLiteral("7"));
        ShowPage(*dlg, 5);
        // Button(3) picks four lanes, so the fourth lane's edit must still be enabled after the
        // child dialog closes.
        ClickAt(dlg->NumLanesGroup->Button(3));
        c.openAndClose(*dlg);
        ASSERT_TRUE(dlg->isVisible()) << c.opened;
        // The typed texts and the lane choice must still be shown after the child dialog closes;
        // Close then stores them.
        EXPECT_EQ(dlg->PauseEdit->text(), QStringLiteral("250")) << c.opened;
        EXPECT_EQ(dlg->FuelWaitEdit->text(), QStringLiteral("7")) << c.opened;
        EXPECT_EQ(dlg->NumLanesGroup->ItemIndex(), 3) << c.opened;
        EXPECT_TRUE(dlg->LaneEdits[3]->isEnabled()) << c.opened;
        ClickAt(dlg->CloseBtn);
        EXPECT_EQ(KVGlobals().MinLapTime, 250) << c.opened;
        EXPECT_EQ(KVGlobals().FuelWait, 7) << c.opened;
        EXPECT_EQ(Tracks().Items(1).Lanes, 4) << c.opened;
    }
}

} // namespace ManageTimingDlgTest
} // namespace kv::test
