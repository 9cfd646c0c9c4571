// Races in the running program: a user starts a simple race and a knock-out
// race from the Timing menu and a championship race from the championships
// dialog; the set-ups, the lane set-up, the session window and the dialogs
// between heats are worked with the mouse, the laps come from a simulated
// Racecontrol box on a manual clock that moves 1 ms per pass of the session
// loop, and the race ends with its event stored on the track.
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "results/ChampionshipRaces.h"
#include "results/Championships.h"
#include "results/ui/ChampionshipsDialog.h"
#include "shell/ui/MainForm.h"
#include "support/MainFormParts.h"
#include "support/ManualClock.h"
#include "core/ui/WindowPlacement.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"
#include "timing/OneBoxSessions.h"
#include "timing/TimingSession.h"
#include "timing/ui/RaceResultDialogs.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/RaceUiAdapter.h"
#include "timing/ui/TimingClubRaceSetupDlg.h"
#include "timing/ui/TimingCommands.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/TimingSessionResultDialog.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv::test {
namespace RaceProgramTest {

// The page of a tab widget that holds `control`.
QWidget* PageOf(QWidget* control, QTabWidget* tabs)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(control))
            return tabs->widget(i);
    return nullptr;
}

constexpr uint32_t kFirstStamp = 1000000;
// The starting lights are over well before this, after a heat's set-up.
constexpr int64_t kHeatStartMs = 10000;
constexpr int64_t kSkipAfterHeatMs = 100000;

class RaceProgramTest : public ShellFixture {
protected:
    RaceProgramTest() : box(0, time.clock, kFirstStamp) { serial.Attach(1, &box); }

    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        UseOneBoxOnCom1();
        TKVGlobals& g = KVGlobals();
        g.StandingsMode = 0;
        g.UseStandardTrack = true;
        // The set-up dialogs; the one test of the timing wizard switches it on.
        g.ShowWizard = false;
        MasterData().Drivers().Add("Anna");
        MasterData().Drivers().Add("Bert");
        Tracks().Items(1).Lanes = 2;
        // Each pass is a millisecond of the manual clock: no pass waits.
        timing->Platform = [this] {
            return TSessionPlatform{time.base, &serial, ports, nullptr, [this] { time.clock.Advance(1); }, {}, 0};
        };
        m_modal.emplace([this](QDialog& d) { return OnModal(d); });
    }
    void TearDown() override
    {
        m_modal.reset();
        ShellFixture::TearDown();
    }

    TMainForm& Main() { return program->MainForm(); }
    TTimingSessionDialog& Window() { return *timing->Window; }

    void ClickMenu(QMenu* menu, QAction* item)
    {
        ClickAt(Main().menuBar(), Main().menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        ClickAt(menu, menu->actionGeometry(item).center());
    }

    // Each modal dialog of the race is shown and handed to the step for its
    // class; the dialog's result is what the user's clicks left.
    int OnModal(QDialog& d)
    {
        const std::string name = d.metaObject()->className();
        shown.push_back(name);
        auto step = steps.find(name);
        if (step == steps.end()) {
            ADD_FAILURE() << "no step for " << name;
            return ModalResult::Cancel;
        }
        if (ShowActive(&d))
            step->second(d);
        else
            ADD_FAILURE() << name << " not shown";
        d.hide();
        return d.result();
    }
    // A heat with lane 1 in front: laps of 4000 and 4500 ms from the next start.
    void ScriptHeat(int laps)
    {
        const int64_t start = box.NowMs() + kHeatStartMs;
        for (int k = 0; k <= laps; ++k) {
            box.Script(start + k * 4000, kRcMessageEvent, 0);
            box.Script(start + 100 + k * 4500, kRcMessageEvent, 1);
        }
    }
    // After a heat the clock moves past the passes it left, so that the
    // next heat's line skips them.
    void SkipRestOfHeat() { time.clock.Advance(kSkipAfterHeatMs); }
    // The lane set-up: lanes 1 and 2 checked with Anna and Bert, then OK;
    // the heat's laps are scripted from now.
    void LaneSetupStep(int laps)
    {
        steps["kv::TTimingLaneSetupDlg"] = [this, laps](QDialog& d) {
            auto& lanes = static_cast<TTimingLaneSetupDlg&>(d);
            const char* drivers[] = {"Anna", "Bert"};
            for (int n = 1; n <= 2; ++n) {
                const TTimingLaneSetupDlg::TLaneBlock& b = lanes.Block(n);
                if (!lanes.LaneValid(n))
                    ClickAt(b.ValidCheck);
                TmxFlatComboBox* combo = b.Combos[0];
                ASSERT_TRUE(ChooseInCombo(combo, combo->findText(QString::fromLatin1(drivers[n - 1]))));
            }
            ClickAt(lanes.OKBtn);
            ScriptHeat(laps);
        };
    }
    // The final standings: OK, then the session window is left with `button`.
    void FinalStandingsStep(std::function<TmxFlatButton*()> button)
    {
        steps["kv::TTimingSessionResultDialog"] = [this, button](QDialog& d) {
            ++heatsEnded;
            EXPECT_FALSE(Main().menuBar()->isEnabled()) << "the main window is off during the heat";
            EXPECT_TRUE(LaneSetup().isEnabled()) << "its lane set-up is not";
            SkipRestOfHeat();
            ClickAt(static_cast<TTimingSessionResultDialog&>(d).OKBtn);
            QTimer::singleShot(0, &Window(), [this, button] {
                ClickAt(button());
                if (Window().CloseMode() == kCloseModeNone) {
                    ADD_FAILURE() << "the session window took no click";
                    button()->click();
                }
            });
        };
    }
    void SimpleRaceSetupStep(const char* laps)
    {
        steps["kv::TTimingSimpleRaceDlg"] = [laps](QDialog& d) {
            auto& setup = static_cast<TTimingSimpleRaceDlg&>(d);
            ClickAt(setup.RadioGroup1->Button(1));
            TypeOver(setup.DurEdit, QString::fromLatin1(laps));
            ClickAt(setup.OKBtn);
        };
    }
    // One race of two lanes ending by 2 end laps, lane 1 winning; each
    // result between heats is read into `racesDone` and left with Continue.
    void KnockOutRaceSteps()
    {
        steps["kv::TTimingKORaceDlg"] = [](QDialog& d) {
            auto& setup = static_cast<TTimingKORaceDlg&>(d);
            ClickAt(setup.RadioGroup1->Button(0));
            TypeOver(setup.DurEdit, QStringLiteral("1"));
            TypeOver(setup.EndLapsEdit, QStringLiteral("2"));
            ClickAt(setup.OKBtn);
        };
        LaneSetupStep(6);
        FinalStandingsStep([this] { return Window().BreakBtn; });
        steps["kv::TTimingKORaceResultDlg"] = [this](QDialog& d) {
            auto& result = static_cast<TTimingKORaceResultDlg&>(d);
            racesDone.push_back(result.RacesDoneLabel->text().toStdString());
            ScriptHeat(6);
            ClickAt(result.OKBtn);
        };
    }
    // A championship whose one race is of `kind` on track 1, run with
    // "Next Race..." from the championships dialog, which runs modally for
    // real: the session window must take the user's clicks above it.
    void RunTheNextChampionshipRace(uint8_t kind)
    {
        ASSERT_TRUE(Championships().Add("Cup"));
        ASSERT_TRUE(Championships().Items(1).AddRace("Opening", 738000, Tracks().Items(1).Name, kind));
        ModalDriver championships([&](QDialog& d) {
            auto* dialog = qobject_cast<TChampionshipsDialog*>(&d);
            if (!dialog)
                return OnModal(d);
            EXPECT_NE(dialog->Editor().Runner(), nullptr) << "the program hands the dialog its runner";
            EXPECT_TRUE(dialog->RaceNextBtn->isVisible());
            ClickAt(dialog->RaceNextBtn);
            ClickAt(dialog->CloseBtn);
            return dialog->result();
        });
        ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "ChampionshipsItem"));
    }
    // Anna first and Bert second, with the points of those places.
    static void ExpectAnnaAheadOfBert(const TChampionshipRace& race)
    {
        EXPECT_TRUE(race.IsCompleted());
        EXPECT_EQ(race.DriverAt(1), "Anna");
        EXPECT_EQ(race.DriverAt(2), "Bert");
        EXPECT_EQ(race.PointsAt(1), Championships().Items(1).Points[0]);
        EXPECT_EQ(race.PointsAt(2), Championships().Items(1).Points[1]);
    }
    const TTimingEvent& LastEvent()
    {
        const TTimingEvents& events = Tracks().Items(1).Events;
        return events.Items(events.Count());
    }

    ManualTimeBase time;
    TSimulatedRacecontrolBox box;
    TSimulatedSerialPorts serial;
    TPortAccess ports;   // no port access: box input only
    std::map<std::string, std::function<void(QDialog&)>> steps;
    std::vector<std::string> shown;
    std::vector<std::string> racesDone;
    int heatsEnded = 0;

private:
    std::optional<ModalDriver> m_modal;
};

TEST_F(RaceProgramTest, ASimpleRaceFromTheMenuRunsAgainOnRepeatAndIsStored)
{
    SimpleRaceSetupStep("3");
    LaneSetupStep(4);
    // The first race is left with Repeat, the second with Close.
    FinalStandingsStep([this] { return heatsEnded == 1 ? Window().RepeatBtn : Window().BreakBtn; });
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "TimingSimpleRaceItem"));

    EXPECT_EQ(heatsEnded, 2);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "kv::TTimingSimpleRaceDlg"), 2);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().CloseMode(), kCloseModeClose);
    EXPECT_TRUE(Main().menuBar()->isEnabled()) << "the main window is back";
    EXPECT_EQ(Tracks().Items(1).Events.Count(), 2);
    const TTimingEvent& event = LastEvent();
    EXPECT_EQ(event.Kind, kEventSimpleRace);
    EXPECT_EQ(event.LimitValue, 3);
    EXPECT_EQ(MasterData().Drivers().Items(event.Competitors(1).Material.Driver).Name, "Anna");
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 3);
    // The set-up wrote its entries back when the race was over.
    EXPECT_EQ(KVGlobals().RaceDuration, 3);
    EXPECT_EQ(KVGlobals().RaceDurationKind, 1);
    EXPECT_TRUE(Main().findChildren<TTimingSimpleRaceDlg*>().isEmpty());
}

TEST_F(RaceProgramTest, AKnockOutRaceFromTheMenuStoresTheWins)
{
    KnockOutRaceSteps();
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "KORaceItem"));

    // Two heats decide the race (lane 1 wins both), then the race result.
    EXPECT_EQ(heatsEnded, 2);
    const std::string heats = " " + GMA().GetMessage("TimingEventFunctions", "Runs");
    EXPECT_EQ(racesDone, (std::vector<std::string>{"1" + heats, "2" + heats,
                                                   "1 " + GMA().GetMessage("ListView", "of") + " 1 " +
                                                       GMA().GetMessage("TimingEventFunctions", "Races") + "."}));
    EXPECT_TRUE(Main().menuBar()->isEnabled());
    ASSERT_EQ(Tracks().Items(1).Events.Count(), 1);
    const TTimingEvent& event = LastEvent();
    EXPECT_EQ(event.Kind, kEventElimination);
    EXPECT_EQ(event.Competitors(1).Result, 1.0);
    EXPECT_EQ(event.Competitors(2).Result, 0.0);
    EXPECT_EQ(MasterData().Drivers().Items(event.Competitors(2).Material.Driver).Name, "Bert");
}

// After a race the user opens the timing-window layout editor from the
// timing options: the options step aside, the session window shows as its
// live preview above the program's other windows with nothing of the race
// in its header, and the editor stays above the preview. Closing the
// editor brings the options back and puts the preview away.
TEST_F(RaceProgramTest, TheLayoutEditorsPreviewIsOnTopAndTheOptionsStepAside)
{
    SimpleRaceSetupStep("2");
    LaneSetupStep(3);
    FinalStandingsStep([this] { return Window().BreakBtn; });
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "TimingSimpleRaceItem"));
    ASSERT_EQ(heatsEnded, 1);
    ASSERT_FALSE(Window().isVisible());
    ASSERT_FALSE(Window().TrackLabel->text().isEmpty()) << "the race's header";

    ASSERT_TRUE(ShowActive(&Main()));
    QWidget* options = nullptr;
    bool editorSeen = false;
    steps["kv::TManageTimingDlg"] = [&](QDialog& d) {
        auto& dlg = static_cast<TManageTimingDlg&>(d);
        options = &dlg;
        QTabBar* tabs = dlg.PageControl1->tabBar();
        ClickAt(tabs, tabs->tabRect(dlg.PageControl1->indexOf(PageOf(dlg.EditLayoutBtn, dlg.PageControl1))).center());
        ASSERT_TRUE(dlg.EditLayoutBtn->isVisible());
        ClickAt(dlg.EditLayoutBtn);
        EXPECT_TRUE(editorSeen);
        EXPECT_TRUE(dlg.isVisible()) << "the options are back";
        EXPECT_FALSE(Window().isVisible()) << "the preview is put away";
        EXPECT_FALSE(Window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        ClickAt(dlg.CloseBtn);
    };
    steps["kv::TTimingWindowLayoutSetupDialog"] = [&](QDialog& d) {
        auto& editor = static_cast<TTimingWindowLayoutSetupDialog&>(d);
        editorSeen = true;
        ASSERT_NE(options, nullptr);
        EXPECT_FALSE(options->isVisible()) << "the options step aside";
        EXPECT_TRUE(Window().isVisible());
        EXPECT_TRUE(Window().windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the preview is on top";
        EXPECT_TRUE(editor.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isActiveWindow(); })) << "the editor above its preview";
        for (QLabel* l : {Window().ModeLabel, Window().TrackLabel, Window().LapRecordLabel})
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString() << ": " << l->text().toStdString();
        EXPECT_TRUE(Window().LanePanel(1)->isVisible());
        EXPECT_EQ(WindowFaults(editor), std::vector<std::string>{});
        const QRect area = AvailableArea(editor);
        const QRect e = ExpectedFrame(editor);
        const QRect p = ExpectedFrame(Window());
        // The preview on the screen; one wider than a small screen at its left edge.
        if (p.width() > area.width())
            EXPECT_EQ(p.left(), area.left());
        else
            EXPECT_EQ(WindowFaults(Window()), std::vector<std::string>{});
        // Beside its preview, not over it, where the screen has room for both.
        if (e.height() + p.height() <= area.height() || e.width() + p.width() <= area.width()) {
            EXPECT_FALSE(e.intersects(p)) << "editor " << e.x() << "," << e.y() << " " << e.width() << "x" << e.height()
                                          << ", preview " << p.x() << "," << p.y() << " " << p.width() << "x" << p.height();
        }
        SaveScreenIfAsked("LayoutEditorWithPreview");
        ClickAt(editor.CloseBtn);
    };
    ClickMenu(MenuNamed(Main(), "FileItem"), ItemNamed(Main(), "ManageTimingItem"));
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "kv::TManageTimingDlg"), 1);
}

// A club race: its set-up chooses laps and the participants and starts
// each run; each heat's lane set-up shows the plan's drivers for
// confirmation; after each run the standings.
TEST_F(RaceProgramTest, AClubRaceFromTheMenuRunsEveryHeatOfThePlanAndIsStored)
{
    int setups = 0;
    steps["kv::TTimingClubRaceSetupDlg"] = [&](QDialog& d) {
        auto& setup = static_cast<TTimingClubRaceSetupDlg&>(d);
        QTabBar* tabs = setup.PageControl1->tabBar();
        const auto page = [&](QWidget* p) { ClickAt(tabs, tabs->tabRect(setup.PageControl1->indexOf(p)).center()); };
        if (setups++ == 0) {
            EXPECT_FALSE(setup.LanesCheck[2]->isEnabled()) << "a two-lane track";
            ClickAt(setup.DurGroup1->Button(1));
            TypeOver(setup.DurEdit, QStringLiteral("2"));
            page(setup.DriversTab);
            for (const char* name : {"Anna", "Bert"}) {
                const QList<QListWidgetItem*> found = setup.AllDriversList->findItems(QString::fromLatin1(name), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << name;
                ClickAt(setup.AllDriversList->viewport(), setup.AllDriversList->visualItemRect(found.front()).center());
                ClickAt(setup.AddOneBtn);
            }
            page(setup.HeatsTab);
        } else {
            EXPECT_FALSE(setup.PageControl1->isTabVisible(setup.PageControl1->indexOf(setup.CommonTab)));
        }
        ASSERT_EQ(setup.HeatsList->rowCount(), 2);
        ClickAt(setup.RunNextHeatBtn);
    };
    std::vector<QString> laneOneDrivers;
    steps["kv::TTimingLaneSetupDlg"] = [&](QDialog& d) {
        auto& lanes = static_cast<TTimingLaneSetupDlg&>(d);
        laneOneDrivers.push_back(lanes.Block(1).Combos[0]->currentText());
        EXPECT_FALSE(lanes.Block(1).Combos[0]->isEnabled()) << "the plan decides who drives";
        EXPECT_TRUE(lanes.LaneValid(1) && lanes.LaneValid(2));
        ClickAt(lanes.OKBtn);
        ScriptHeat(2);
    };
    FinalStandingsStep([this] { return Window().BreakBtn; });
    steps["kv::TTimingClubRaceResultDialog"] = [](QDialog& d) {
        ClickAt(static_cast<TTimingClubRaceResultDialog&>(d).CloseBtn);
    };
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "ClubRaceItem"));

    EXPECT_EQ(setups, 2);
    EXPECT_EQ(heatsEnded, 2);
    // Both drivers drive lane 1 once.
    ASSERT_EQ(laneOneDrivers.size(), 2u);
    EXPECT_NE(laneOneDrivers[0], laneOneDrivers[1]);
    EXPECT_TRUE(Main().menuBar()->isEnabled());
    ASSERT_EQ(Tracks().Items(1).Events.Count(), 1);
    const TTimingEvent& event = LastEvent();
    EXPECT_EQ(event.Kind, kEventClubRace);
    ASSERT_EQ(event.CompetitorCount(), 2);
    EXPECT_GT(event.Competitors(1).Result, 0.0);
    EXPECT_EQ(KVGlobals().RaceDuration, 2);
    EXPECT_TRUE(Main().findChildren<TTimingClubRaceSetupDlg*>().isEmpty());
    // The lane set-up is usable for other sessions again.
    EXPECT_TRUE(LaneSetup().Block(1).Combos[0]->isEnabled());
    EXPECT_TRUE(LaneSetup().CloseBtn->isEnabled());
}

// The timing wizard, when the program has one, takes the place of the
// set-ups: a practice runs on what it gave; cancelled, a race runs nothing.
TEST_F(RaceProgramTest, TheTimingWizardTakesThePlaceOfTheSetUps)
{
    KVGlobals().ShowWizard = true;
    std::vector<int> modes;
    timing->Wizard = [&](QWidget& owner, int mode, TTimingWizardResult& result) {
        EXPECT_EQ(&owner, &Main());
        modes.push_back(mode);
        if (mode == kWizardModeSimpleRace)
            return TWizardAnswer::Cancelled;
        result.TrackIndex = 1;
        result.DurationKind = 1;
        result.Duration = 2;
        for (int n = 1; n <= 2; ++n) {
            TSessionLaneSetup& lane = result.Lanes[static_cast<size_t>(n - 1)];
            lane.Valid = true;
            lane.Material = {static_cast<uint8_t>(MasterData().Drivers().FindByName(n == 1 ? "Anna" : "Bert")),
                              1, 1, 1, 1, 1, 1, 1};
        }
        ScriptHeat(3);
        return TWizardAnswer::Done;
    };
    FinalStandingsStep([this] { return Window().BreakBtn; });
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "TimingPracticeItem"));
    ClickMenu(MenuNamed(Main(), "TimingItem"), ItemNamed(Main(), "TimingSimpleRaceItem"));

    EXPECT_EQ(modes, (std::vector<int>{kWizardModePractice, kWizardModeSimpleRace}));
    EXPECT_EQ(shown, std::vector<std::string>{"kv::TTimingSessionResultDialog"});
    ASSERT_EQ(Tracks().Items(1).Events.Count(), 1);
    EXPECT_EQ(LastEvent().Kind, kEventPractice);
    EXPECT_EQ(TimingSessionData().Lanes(2).LapCount, 2);
    EXPECT_TRUE(Main().menuBar()->isEnabled());
}

TEST_F(RaceProgramTest, TheNextChampionshipRaceRunsFromTheDialogAndTakesTheResult)
{
    SimpleRaceSetupStep("2");
    LaneSetupStep(3);
    FinalStandingsStep([this] { return Window().BreakBtn; });
    RunTheNextChampionshipRace(kRaceKindSimple);
    EXPECT_EQ(heatsEnded, 1) << ::testing::PrintToString(shown);
    ExpectAnnaAheadOfBert(Championships().Items(1).Races(1));
}

// The championship takes the race's last stored event: a repeat would store
// another. The user tries Repeat after the race, then closes the window.
TEST_F(RaceProgramTest, AChampionshipSimpleRaceCannotBeRepeated)
{
    SimpleRaceSetupStep("2");
    LaneSetupStep(3);
    // Also after the layout editor, reached through the Timing button,
    // gave the session window its buttons back.
    steps["kv::TManageTimingDlg"] = [](QDialog& d) {
        auto& dlg = static_cast<TManageTimingDlg&>(d);
        QTabBar* tabs = dlg.PageControl1->tabBar();
        ClickAt(tabs, tabs->tabRect(dlg.PageControl1->indexOf(PageOf(dlg.EditLayoutBtn, dlg.PageControl1))).center());
        ClickAt(dlg.EditLayoutBtn);
        ClickAt(dlg.CloseBtn);
    };
    steps["kv::TTimingWindowLayoutSetupDialog"] = [](QDialog& d) {
        ClickAt(static_cast<TTimingWindowLayoutSetupDialog&>(d).CloseBtn);
    };
    std::vector<bool> repeatEnabled;
    FinalStandingsStep([this, &repeatEnabled] {
        if (Window().isVisible() && repeatEnabled.empty()) {
            repeatEnabled.push_back(Window().RepeatBtn->isEnabled());
            ClickAt(Window().TimingSetupBtn);
            repeatEnabled.push_back(Window().RepeatBtn->isEnabled());
            ClickAt(Window().RepeatBtn);
        }
        return Window().BreakBtn;
    });
    RunTheNextChampionshipRace(kRaceKindSimple);
    EXPECT_EQ(repeatEnabled, (std::vector<bool>{false, false}));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "kv::TTimingWindowLayoutSetupDialog"), 1);
    EXPECT_EQ(heatsEnded, 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(Tracks().Items(1).Events.Count(), 1);
    ExpectAnnaAheadOfBert(Championships().Items(1).Races(1));
}

TEST_F(RaceProgramTest, AKnockOutChampionshipRaceTakesItsPlacesFromTheWins)
{
    KnockOutRaceSteps();
    RunTheNextChampionshipRace(kRaceKindElimination);
    EXPECT_EQ(heatsEnded, 2) << ::testing::PrintToString(shown);
    ExpectAnnaAheadOfBert(Championships().Items(1).Races(1));
}

} // namespace RaceProgramTest
} // namespace kv::test
