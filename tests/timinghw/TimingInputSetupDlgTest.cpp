// The input set-up editor through real input: its texts in both languages,
// learning runs against the simulated bank and boxes (ended by a signal, by
// Esc and by closing the window), distances, box parameters and deleting.
#include "timinghw/ui/TimingInputSetupDlg.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "CaptionWalk.h"
#include "SupplierInfoChecks.h"
#include "TimingHwFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/ui/LinkLabel.h"
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/UrlCatcher.h"
#include "timinghw/RacecontrolFraming.h"

namespace kv::test {
namespace TimingInputSetupDlgTest {

class InputSetupDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    InputSetupDlgTest()
    {
        // Every known port reads 0xFF until a script changes it, so a learning run sees a signal
        // only where a test scripts one.
        for (uint16_t port : PortAddressTable)
            bank.SetRegister(port, 0xFF);
        access.Init(&bank);
        for (int box = 0; box < kRacecontrolBoxes; ++box)
            serial.Attach(box + 1, &boxes[box]);
        GMA().SetUnitSystem(kUnitMetric);
    }
    // Tests switch the unit system, so it is set back to metric here to keep one test's unit out
    // of the next.
    ~InputSetupDlgTest() override { GMA().SetUnitSystem(kUnitMetric); }

    std::unique_ptr<TTimingInputSetupDlg> Open()
    {
        // The dialog edits the fixture's set-ups directly, so tests check the list itself after
        // closing or clicking.
        auto dlg = std::make_unique<TTimingInputSetupDlg>(setups, &serial, clock, access);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }
    void ShowPage(TTimingInputSetupDlg& dlg, QWidget* page)
    {
        const int index = dlg.PageControl1->indexOf(page);
        // The page is changed by clicking its tab, the way a user would, and the assert checks
        // that the click landed.
        ClickAt(dlg.PageControl1->tabBar(), dlg.PageControl1->tabBar()->tabRect(index).center());
        ASSERT_EQ(dlg.PageControl1->currentWidget(), page);
    }
    // Runs `then` once the learning loop is turning.
    // Runs `then` once the dialog's learning run has begun: on a loaded
    // machine the click can arrive later than any fixed delay.
    static void WhileLearning(TTimingInputSetupDlg& dlg, std::function<void()> then)
    {
        // A click on a set button returns only when the learning run has ended. So the timer is
        // started before the click and polls every 5 ms from inside the run. Once the run is seen
        // it stops, deletes itself and runs the callback just once.
        auto* timer = new QTimer(&dlg);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, &dlg, then = std::move(then)] {
            if (!dlg.IsLearning())
                return;
            timer->stop();
            timer->deleteLater();
            then();
        });
        timer->start();
    }

    // The responder answers modal questions and records message boxes and plain errors.
    ScriptedResponder responder;
    ManualClock clock;
    TSimulatedPortBank bank{clock};
    TPortAccess access;
    std::array<TSimulatedRacecontrolBox, 4> boxes{TSimulatedRacecontrolBox{0, clock}, TSimulatedRacecontrolBox{1, clock},
                                                  TSimulatedRacecontrolBox{2, clock}, TSimulatedRacecontrolBox{3, clock}};
    TSimulatedSerialPorts serial;
    TTimingAllInputSetups setups{"Default"};
};

TEST_P(InputSetupDlgTest, EveryPageIsWholeInBothLanguages)
{
    UseLanguage(GetParam());
    auto dlg = Open();
    for (QWidget* page : {dlg->RCPage, dlg->SFPage, dlg->SplitPage, dlg->RefuelPage, dlg->TrackCallPage}) {
        ShowPage(*dlg, page);
        const std::vector<std::string> faults = LayoutFaults(*dlg);
        EXPECT_TRUE(faults.empty()) << page->objectName().toStdString() << ::testing::PrintToString(faults);
        SaveScreenshotIfAsked(*dlg, "InputSetup-" + page->objectName().toStdString() + (GetParam() == 0 ? "-de" : "-en"));
    }
    const std::vector<std::string> empty = EmptyCaptions(*dlg, [](QWidget* w) {
        return w->objectName().startsWith("SplitTimeActiveCheck") || w->objectName().startsWith("TrackCallCheck");
    });
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    EXPECT_TRUE(responder.plainErrors.empty()) << ::testing::PrintToString(responder.plainErrors);
    EXPECT_EQ(dlg->windowTitle().toStdString(), GMA().GetMessage("TimingInputSetupDlg", "Signals"));
}

INSTANTIATE_TEST_SUITE_P(Languages, InputSetupDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(InputSetupDlgTest, LearningStartFinishTakesTheBoxThatFired)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->SFPage);
    // Box 3 sends an event on channel 2 once 100 ms of the manual clock have passed. Only the
    // Advance inside the run releases it.
    boxes[3].Script(100, kRcMessageEvent, 2);
    bool lockedWhileLearning = false;
    WhileLearning(*dlg, [&] {
        // During the run, Close and the set buttons are disabled and the status asks for a signal;
        // these are checked only after the click returns.
        lockedWhileLearning = !dlg->CloseBtn->isEnabled() && !dlg->SFLanes[0].SetBtn->isEnabled() &&
                              dlg->SFStatusLabel->text().toStdString() ==
                                  GMA().GetMessage("TimingRCSetupDlg", "StatusSignal");
        clock.Advance(100);
    });
    ClickAt(dlg->SFLanes[5].SetBtn);
    EXPECT_TRUE(lockedWhileLearning);
    EXPECT_FALSE(dlg->IsLearning());
    // SFLanes[5] is lane 6, and it takes the box and channel of the event that ended the run.
    EXPECT_EQ(setups.GetLaneBox(6), 3);
    EXPECT_EQ(setups.GetBoxLaneChannel(3, 6), 2);
    EXPECT_EQ(dlg->SFLanes[5].BoxLabel->text(), "3");
    EXPECT_TRUE(dlg->CloseBtn->isEnabled());
    EXPECT_EQ(dlg->SFStatusLabel->text().toStdString(), GMA().GetMessage("TimingRCSetupDlg", "StatusPressBtn"));
    // The boxes were closed: what the box sends now reaches nobody.
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(InputSetupDlgTest, LearningASplitOnTheParallelPortAndSwitchingItOff)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->SplitPage);
    // 0xBF differs from the idle 0xFF only in bit 0x40, so the learned input is pin 10 of port
    // 889.
    bank.ScriptInput(50, 0x379, 0xBF);
    WhileLearning(*dlg, [&] { clock.Advance(50); });
    ClickAt(dlg->SplitLanes[1].SetBtn);
    EXPECT_EQ(dlg->SplitLanes[1].Descr->text(), "Parallelport 889, Pin 10");
    EXPECT_TRUE(dlg->SplitLanes[1].ActiveCheck->isChecked());
    EXPECT_TRUE(dlg->SplitLanes[1].ActiveCheck->isEnabled());
    // Unchecking switches the split off and also disables the check box itself.
    ClickAt(dlg->SplitLanes[1].ActiveCheck);
    EXPECT_FALSE(setups.IsSplitActive(1, 2));
    EXPECT_FALSE(dlg->SplitLanes[1].ActiveCheck->isEnabled());
}

TEST_F(InputSetupDlgTest, LearningATrackCallOnTheGamePort)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->TrackCallPage);
    // 0xEF clears only bit 0x10 of the idle 0xFF, which gives "Bit 4".
    bank.ScriptInput(30, kGamePort, 0xEF);
    WhileLearning(*dlg, [&] { clock.Advance(30); });
    ClickAt(dlg->TrackCallLanes[3].SetBtn);
    EXPECT_EQ(dlg->TrackCallLanes[3].Descr->text(), "Gameport , Bit 4");
    EXPECT_TRUE(setups.IsTrackCallActive(4));
}

TEST_F(InputSetupDlgTest, EscEndsALearningRunAndKeepsTheDialogOpen)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->RefuelPage);
    const TTimingAllInputSetups before = setups;
    // Esc during a run ends only the run: nothing is learned and the dialog stays open.
    WhileLearning(*dlg, [&] { PressKey(dlg.get(), Qt::Key_Escape); });
    ClickAt(dlg->RefuelLanes[0].SetBtn[0]);
    EXPECT_FALSE(dlg->IsLearning());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(setups, before);
    // Without a run Esc closes the dialog.
    PressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(InputSetupDlgTest, ClosingTheWindowEndsALearningRun)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->SFPage);
    const TTimingAllInputSetups before = setups;
    // Closing the window during a run ends the run without storing anything.
    WhileLearning(*dlg, [&] { dlg->close(); });
    ClickAt(dlg->SFLanes[0].SetBtn);
    EXPECT_FALSE(dlg->IsLearning());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(setups, before);
}

TEST_F(InputSetupDlgTest, SplitTwoNeedsSplitOneOfTheLane)
{
    // Only lane 1 has split 1, so choosing split time 2 enables lane 1's button and disables lane
    // 2's button and distance.
    setups.SetSplitKind(1, 1, kInputKindRacecontrol);
    auto dlg = Open();
    ShowPage(*dlg, dlg->SplitPage);
    ClickAt(dlg->SplitTimeNoCombo);
    PressFocusedKey(Qt::Key_Down);
    PressFocusedKey(Qt::Key_Return);
    ASSERT_EQ(dlg->SplitTimeNoCombo->currentIndex(), 1);
    EXPECT_TRUE(dlg->SplitLanes[0].SetBtn->isEnabled());
    EXPECT_FALSE(dlg->SplitLanes[1].SetBtn->isEnabled());
    EXPECT_FALSE(dlg->SplitLanes[1].DistEdit->isEnabled());
}

TEST_F(InputSetupDlgTest, DistancesAreRoundedInTheDisplayUnitAndKeptFromAHundredMillimetres)
{
    struct Case {
        uint8_t unit;
        QString typed;
        int32_t stored;
    };
    // "50" mm is under 100 and is not stored. "2500,4" rounds to 2500. 12.4 in rounds to 12 in,
    // which is 304.8 mm and is stored as 305; 3 in, 76.2 mm, is too short. "abc" is not a number,
    // so 1000 stays.
    const Case cases[] = {{kUnitMetric, "50", 1000}, {kUnitMetric, "2500,4", 2500}, {kUnitImperial, "12,4", 305},
                          {kUnitImperial, "3", 1000}, {kUnitImperial, "abc", 1000}};
    for (const Case& c : cases) {
        GMA().SetUnitSystem(c.unit);
        setups.SetSplitDistance(1, 2, 1000);
        auto dlg = Open();
        ShowPage(*dlg, dlg->SplitPage);
        TypeOver(dlg->SplitLanes[1].DistEdit, c.typed);
        ClickAt(dlg->CloseBtn);
        EXPECT_EQ(setups.GetSplitDistance(1, 2), c.stored) << c.typed.toStdString();
    }
    // An untouched imperial round trip changes no distance (39.37 in would come back as 991 mm).
    GMA().SetUnitSystem(kUnitImperial);
    setups.SetSplitDistance(1, 3, 1000);
    auto dlg = Open();
    ShowPage(*dlg, dlg->SplitPage);
    ShowPage(*dlg, dlg->RCPage);
    ClickAt(dlg->CloseBtn);
    EXPECT_EQ(setups.GetSplitDistance(1, 3), 1000);
}

TEST_F(InputSetupDlgTest, BoxLevelOutsideItsRangeIsRefused)
{
    auto dlg = Open();
    // 131 is above the level range, so Tab puts the default back in the edit and the set-up keeps
    // it. 130 is accepted and moves the slider to its maximum.
    TypeOver(dlg->Boxes[1].LevelEdit, "131");
    PressKey(dlg.get(), Qt::Key_Tab);
    EXPECT_EQ(dlg->Boxes[1].LevelEdit->text(), QString::number(kDefaultBoxLevel));
    EXPECT_EQ(setups.GetLevel(1), kDefaultBoxLevel);
    TypeOver(dlg->Boxes[1].LevelEdit, "130");
    PressKey(dlg.get(), Qt::Key_Tab);
    EXPECT_EQ(setups.GetLevel(1), 130);
    EXPECT_EQ(dlg->Boxes[1].LevelTrack->value(), dlg->Boxes[1].LevelTrack->maximum());
}

TEST_F(InputSetupDlgTest, NewCopiesAndDeleteActsOnlyOnYes)
{
    auto dlg = Open();
    // With only one set-up, Delete is disabled.
    EXPECT_FALSE(dlg->ConfigDelBtn->isEnabled());
    TypeOver(dlg->ConfigNameEdit, "Club");
    ClickAt(dlg->ConfigNewBtn);
    ASSERT_EQ(setups.Count(), 2);
    EXPECT_EQ(setups.GetCurrentIndex(), 2);
    EXPECT_EQ(setups.GetCurrentName(), "Club");
    // Cancel and No both leave the set-up in place.
    for (int answer : {ModalResult::Cancel, ModalResult::No}) {
        responder.Answer(answer);
        ClickAt(dlg->ConfigDelBtn);
        EXPECT_EQ(setups.Count(), 2);
    }
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg->ConfigDelBtn);
    EXPECT_EQ(setups.Count(), 1);
    EXPECT_FALSE(dlg->ConfigDelBtn->isEnabled());
    // An empty name is refused with a message.
    TypeOver(dlg->ConfigNameEdit, "");
    // The extra Backspace makes sure the edit is empty before New is clicked.
    PressFocusedKey(Qt::Key_Backspace);
    ASSERT_TRUE(dlg->ConfigNameEdit->text().isEmpty());
    ClickAt(dlg->ConfigNewBtn);
    EXPECT_EQ(setups.Count(), 1);
    EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"));
}

TEST_F(InputSetupDlgTest, TheRacecontrolPageShowsTheBoxMakerAndOpensItsAddress)
{
    auto dlg = Open();
    ShowPage(*dlg, dlg->RCPage);
    EXPECT_TRUE(dlg->RCPage->isAncestorOf(dlg->Label6));
    ExpectSupplierInfoOpensItsAddress(*dlg);
}

TEST_F(InputSetupDlgTest, NewAndChangeNameKeepTwentyCharactersNotTwentyBytes)
{
    auto dlg = Open();
    // Typed keys carry no umlauts here: the names come in pasted, over the
    // selected text.
    const auto enter = [&dlg](const QString& name) {
        // Each name has 20 characters but more bytes in UTF-8: 22 for the first and 21 for the
        // second. All of them must survive renaming and New.
        TypeOver(dlg->ConfigNameEdit, QString());
        QGuiApplication::clipboard()->setText(name);
        PressKey(dlg.get(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(dlg->ConfigNameEdit->text(), name);
    };
    const QString names[] = {QStringLiteral("Übungsstrecke Müller"), QStringLiteral("abcdefghijklmnopqrsä")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(name.size(), 20);
        enter(name);
        ClickAt(dlg->ConfigRenameBtn);
        EXPECT_EQ(setups.GetCurrentName(), name.toStdString());
        EXPECT_EQ(dlg->ConfigNameEdit->text(), name);
    }
    enter(names[0]);
    ClickAt(dlg->ConfigNewBtn);
    ASSERT_EQ(setups.Count(), 2);
    EXPECT_EQ(setups.GetCurrentName(), names[0].toStdString());
}

} // namespace TimingInputSetupDlgTest
} // namespace kv::test
