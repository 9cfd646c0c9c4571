// The output-signal editor through real input: every page whole in both
// languages, durations landing in the lanes and configuration they were
// typed for, the port lists of both group kinds, the pages closed by the
// timing options, the pin editor, the tests on the simulated port bank and
// the list of configurations with its exchange files.
#include "timinghw/ui/TimingOutputSignalConfigDlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CaptionWalk.h"
#include "TimingHwFixture.h"
#include "SupplierInfoChecks.h"
#include "WhenModalOpens.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/ui/LinkLabel.h"
#include "platform/SimulatedPortBank.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/UrlCatcher.h"
#include "support/TempDir.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/ui/LptConnectorWidgets.h"
#include "timinghw/ui/TimingSingleOutputSignalConfigDlg.h"

namespace kv::test {
namespace TimingOutputSignalConfigDlgTest {

using S = TOutputSheet;
using G = TOutputGroup;

// Fixture wiring a simulated port bank, driven by a manual clock, under the port access layer, an
// output queue over those ports and the configurations that send through that queue; tests read
// results straight from the bank's registers.
class OutputSignalDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    // Members are constructed in declaration order, so time exists before bank takes its clock and
    // ports before queue takes it; reordering the fields below would hand over unconstructed
    // objects.
    OutputSignalDlgTest() : bank(time.clock), queue(ports, time.base)
    {
        // Attaching the bank routes every write the queue and the dialog make into simulated
        // registers that tests read back with bank.Register.
        ports.Init(&bank);
        outputs.SetOutputQueue(&queue);
    }

    // Builds the dialog over this fixture's configurations, queue and temporary folder, selects
    // the page before showing it, and uses EXPECT because ASSERT cannot return from a function
    // that returns a value.
    std::unique_ptr<TTimingOutputSignalConfigDlg> Open(S sheet = S::Common)
    {
        auto dlg = std::make_unique<TTimingOutputSignalConfigDlg>(outputs, queue, folder.Path());
        dlg->SetActivePage(sheet);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }
    // Switches pages the way a user does, by clicking the row in the page list; the assertion
    // holds only while list rows and pages share indices.
    static void ShowPage(TTimingOutputSignalConfigDlg& dlg, int index)
    {
        QListWidget* list = dlg.PageList;
        ClickAt(list->viewport(), list->visualItemRect(list->item(index)).center());
        ASSERT_EQ(dlg.PageControl1->currentIndex(), index);
    }
    // Sheet enum values double as page indices.
    static void ShowPage(TTimingOutputSignalConfigDlg& dlg, S sheet) { ShowPage(dlg, static_cast<int>(sheet)); }
    static void Pick(QComboBox* combo, int index) { ASSERT_TRUE(ChooseInCombo(combo, index)); }
    // Import as a user does it: the button, the file's name typed into the
    // chooser, Return.
    static void ImportThroughChooser(TTimingOutputSignalConfigDlg& dlg, const std::string& file)
    {
        QTimer poll;
        // The handler is registered before the click because the chooser is modal and the click
        // does not return until it closes; the poll timer finds the chooser while it is open.
        WhenModalOpens<QFileDialog>(poll, [&](QFileDialog& chooser) {
            auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            TypeOver(name, QString::fromStdString(file));
            PressKey(&chooser, Qt::Key_Return);
        });
        ClickAt(dlg.ImportBtn);
    }
    // Reads the stored pulse length straight from the configurations; config counts from 1, as
    // Item(1) is the first configuration in these tests.
    int32_t Duration(int config, G group, int lane) const { return outputs.Item(config).Signal(group, lane).Duration; }

    ManualTimeBase time;
    TSimulatedPortBank bank;
    TPortAccess ports;
    TPortOutputQueue queue;
    TAllTimingOutputConfigurations outputs;
    TempDir folder;
    // Records the messages the code shows and answers its questions as scripted through Answer.
    ScriptedResponder responder;
};

TEST_P(OutputSignalDlgTest, EveryPageIsWholeInBothLanguages)
{
    // Parameter 0 is German and 1 English, matching the names given at instantiation.
    UseLanguage(GetParam());
    // With fuel in use the refuel pages are open instead of showing their disabled notice, so
    // their controls are checked too.
    KVGlobals().UseFuel = true;
    auto dlg = Open();
    const std::vector<std::string> faults = PageFaults(
        *dlg, *dlg->PageControl1, [&](int page) { ShowPage(*dlg, page); },
        [](QWidget& form) { return LayoutFaults(form); }, QStringLiteral("OutputSignals"), GetParam());
    // PageFaults visits each page through ShowPage and gathers layout faults; printing the list
    // names every fault at once.
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    const std::vector<std::string> empty = EmptyCaptions(*dlg);
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    EXPECT_TRUE(responder.plainErrors.empty()) << ::testing::PrintToString(responder.plainErrors);
    EXPECT_EQ(dlg->PageControl1->count(), kOutputSheetCount);
    EXPECT_EQ(dlg->windowTitle().toStdString(), GMA().GetMessage("TimingInputSetupDlg", "Signals"));
}

INSTANTIATE_TEST_SUITE_P(Languages, OutputSignalDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(OutputSignalDlgTest, TheCommonPageShowsTheSupplierAndOpensItsAddress)
{
    auto dlg = Open();
    ShowPage(*dlg, S::Common);
    EXPECT_TRUE(dlg->PageControl1->currentWidget()->isAncestorOf(dlg->Label6));
    ExpectSupplierInfoOpensItsAddress(*dlg);
}

TEST_F(OutputSignalDlgTest, DurationTypedForLaneTwoThenDownLandsInLaneTwo)
{
    auto dlg = Open(S::PersBest);
    // A configuration's pulses start off, and the groups stay disabled until the Active check is
    // ticked.
    ClickAt(dlg->ActiveCheck(S::PersBest));   // a new configuration's pulses are off
    // Group 2 shows lane 2 here; Down then moves the page to lanes 5..8, so the value must be
    // stored before the groups show other lanes, and lane 6, now in group 2, keeps the default.
    TypeOver(dlg->Group(S::PersBest, 2)->DurEdit, QStringLiteral("750"));
    ClickAt(dlg->DownBtn(S::PersBest));
    EXPECT_EQ(Duration(1, G::PersBest, 2), 750);
    EXPECT_EQ(Duration(1, G::PersBest, 6), kDefaultPulseMs);
    // Lanes 5..8 are shown, on every lane page the buttons follow.
    EXPECT_TRUE(dlg->Group(S::PersBest, 4)->title().endsWith(QStringLiteral(" 8")));
    // Down and Up are shared by all lane pages: after one Down on PersBest every lane page shows
    // lanes 5..8, with Down disabled and Up enabled.
    for (S sheet : {S::Lanes, S::JumpStart, S::SFLine, S::PersBest, S::Splits, S::Refuel}) {
        EXPECT_FALSE(dlg->DownBtn(sheet)->isEnabled());
        EXPECT_TRUE(dlg->UpBtn(sheet)->isEnabled());
    }
    // Group 1 now shows lane 5; Escape closes the dialog, yet the 1200 typed there is already
    // stored.
    TypeOver(dlg->Group(S::PersBest, 1)->DurEdit, QStringLiteral("1200"));
    PressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(Duration(1, G::PersBest, 5), 1200);
}

TEST_F(OutputSignalDlgTest, TypedDurationStaysWithItsConfiguration)
{
    // Adds a second configuration, so the combo holds two entries while the first stays current.
    outputs.Add("Second");
    auto dlg = Open(S::SFLine);
    ClickAt(dlg->ActiveCheck(S::SFLine));
    TypeOver(dlg->Group(S::SFLine, 1)->DurEdit, QStringLiteral("300"));
    ShowPage(*dlg, S::Common);
    // Combo entries count from 0 and configurations from 1, so entry 1 makes configuration 2
    // current.
    Pick(dlg->ConfigCombo, 1);
    EXPECT_EQ(outputs.GetCurrentIndex(), 2);
    ShowPage(*dlg, S::SFLine);
    // The edit now shows the second configuration's 500, not the 300 typed for the first.
    EXPECT_EQ(dlg->Group(S::SFLine, 1)->DurEdit->text(), QStringLiteral("500"));
    ClickAt(dlg->OKBtn);
    // After OK the 300 is in configuration 1 only; configuration 2 keeps the default.
    EXPECT_EQ(Duration(1, G::SF, 1), 300);
    EXPECT_EQ(Duration(2, G::SF, 1), kDefaultPulseMs);
}

TEST_F(OutputSignalDlgTest, DurationsOutsideTheirRangeAreIgnored)
{
    auto dlg = Open(S::Splits);
    // The split choice is disabled while the group's pulses are off.
    EXPECT_FALSE(dlg->SplitNoCombo->isEnabled());
    ClickAt(dlg->ActiveCheck(S::Splits));
    // Entry 2 chooses split 3, the slot the checks below read.
    Pick(dlg->SplitNoCombo, 2);
    // 65536 and -1 lie outside the accepted durations, while 65535 is kept.
    TypeOver(dlg->Group(S::Splits, 1)->DurEdit, QStringLiteral("65536"));
    TypeOver(dlg->Group(S::Splits, 2)->DurEdit, QStringLiteral("-1"));
    TypeOver(dlg->Group(S::Splits, 3)->DurEdit, QStringLiteral("65535"));
    // Changing the split stores what was typed for split 3 before the groups show split 1; split
    // 1's lane 3 keeps the default, so nothing was written into it.
    Pick(dlg->SplitNoCombo, 0);
    EXPECT_EQ(outputs.Item(1).Signal(SplitTimeSlot(3, 1)).Duration, kDefaultPulseMs);
    EXPECT_EQ(outputs.Item(1).Signal(SplitTimeSlot(3, 2)).Duration, kDefaultPulseMs);
    EXPECT_EQ(outputs.Item(1).Signal(SplitTimeSlot(3, 3)).Duration, 65535);
    EXPECT_EQ(outputs.Item(1).Signal(SplitTimeSlot(1, 3)).Duration, kDefaultPulseMs);
}

TEST_F(OutputSignalDlgTest, SlotChoiceListPicksTheSignalAndLaneListStoresThePort)
{
    // The second program-end slot uses port 0x278 with data mask 0x81, and the register starts at
    // 0 so the Test button's write is visible.
    outputs.GetCurrent().Signal(G::ProgramEnd, 2).SetValues(false, 0x278, 0, 0x81, 0, 0, 0);
    bank.SetRegister(0x278, 0x00);
    auto dlg = Open(S::ProgStartEnd);
    TOutputSignalGroup* end = dlg->Group(S::ProgStartEnd, 2);
    ASSERT_EQ(end->objectName(), QStringLiteral("ProgEndGroup"));
    // On the program page entry 1 brings up the slot on 0x278: the picture shows its masks and
    // Test writes 0x81 to that register, while the first program-end slot keeps port 0x378.
    Pick(end->LPTCombo, 1);   // 278h: slot 5
    EXPECT_EQ(end->Img->Masks(), (TLptMasks{0x81, 0, 0, 0}));
    ClickAt(end->TestBtn);
    EXPECT_EQ(bank.Register(0x278), 0x81);
    EXPECT_EQ(outputs.GetCurrent().Signal(G::ProgramEnd, 1).Port, 0x378);

    ShowPage(*dlg, S::Lanes);
    ClickAt(dlg->ActiveCheck(S::Lanes));
    // On a lane page the list stores a port instead: entry 2 puts 0x3BC on lane 3 alone, and lane
    // 2 keeps 0x378.
    Pick(dlg->Group(S::Lanes, 3)->LPTCombo, 2);
    EXPECT_EQ(outputs.GetCurrent().Signal(G::Lane, 3).Port, 0x3BC);
    EXPECT_EQ(outputs.GetCurrent().Signal(G::Lane, 2).Port, 0x378);
}

TEST_F(OutputSignalDlgTest, ActiveCheckSwitchesEveryLaneOfTheGroupAndItsControls)
{
    auto dlg = Open(S::BestLap);
    // Best-lap pulses start off with their group disabled; one click enables its controls and
    // activates that signal for every lane from 1 to kLaneCount.
    ASSERT_FALSE(dlg->ActiveCheck(S::BestLap)->isChecked());
    EXPECT_FALSE(dlg->Group(S::BestLap, 1)->isEnabled());
    ClickAt(dlg->ActiveCheck(S::BestLap));
    EXPECT_TRUE(dlg->Group(S::BestLap, 1)->TestBtn->isEnabled());
    for (int lane = 1; lane <= kLaneCount; ++lane)
        EXPECT_TRUE(outputs.GetCurrent().Signal(G::FastLap, lane).Active) << lane;
    ShowPage(*dlg, S::ProgStartEnd);
    // After one click on the program page's check, none of the three start and end slots is
    // active.
    ClickAt(dlg->ActiveCheck(S::ProgStartEnd));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(outputs.GetCurrent().Signal(G::ProgramStart, i).Active);
        EXPECT_FALSE(outputs.GetCurrent().Signal(G::ProgramEnd, i).Active);
    }
}

TEST_F(OutputSignalDlgTest, PagesOfEventsWithoutAnOutputSignalCannotBeChanged)
{
    // Each case sets fuel use, the empty-tank action and the jump-start action, then opens one
    // page; reason names the message expected in StatusText2 when that page is closed.
    struct Case {
        bool useFuel;
        uint8_t emptyAction;
        uint8_t jumpStart;
        S sheet;
        const char* reason;   // nullptr: open
    };
    for (const Case& c : {Case{true, 1, 2, S::OutOfFuel, "OutOfFuelNoLPT"},
                          Case{false, 2, 2, S::OutOfFuel, "RefuelOptionIsDisabled"},
                          Case{true, 2, 2, S::OutOfFuel, nullptr}, Case{true, 2, 0, S::JumpStart, "JumpStartNoLPT"},
                          Case{true, 2, 2, S::JumpStart, nullptr},
                          Case{false, 2, 2, S::Refuel, "RefuelOptionIsDisabled"}}) {
        // The globals are set before Open because the dialog decides from them, as it opens, which
        // pages are closed.
        KVGlobals().UseFuel = c.useFuel;
        KVGlobals().EmptyAction = c.emptyAction;
        KVGlobals().JumpStartAction = c.jumpStart;
        auto dlg = Open(c.sheet);
        // The sheet number plus the reason label a failing case.
        const std::string what = std::to_string(static_cast<int>(c.sheet)) + (c.reason ? c.reason : "");
        EXPECT_EQ(dlg->Group(c.sheet, 1)->isEnabled(), c.reason == nullptr) << what;
        EXPECT_EQ(dlg->StatusText2->isVisible(), c.reason != nullptr) << what;
        if (c.reason) {
            EXPECT_EQ(dlg->StatusText2->text().toStdString(),
                      GMA().GetMessage("TimingOutputSignalConfigDlg", c.reason));
        }
        // Some pages have no Active check; where one exists it is enabled exactly when fuel is in
        // use.
        if (dlg->ActiveCheck(c.sheet)) {
            EXPECT_EQ(dlg->ActiveCheck(c.sheet)->isEnabled(), c.useFuel) << what;
        }
    }
}

TEST_F(OutputSignalDlgTest, PictureClickEditsTheSignalAndCancelOrEscKeepsIt)
{
    enum End { Ok, Cancel, Esc };
    // Ok runs last because the configurations persist across passes: Cancel and Esc must each
    // leave the all-zero masks, which an earlier Ok would have replaced.
    for (End end : {Cancel, Esc, Ok}) {
        const bool ok = end == Ok;
        auto dlg = Open(S::Lights);
        TOutputSignalGroup* light = dlg->Group(S::Lights, 5);
        QTimer poll;
        // Pin 9 is data bit 7 and pin 16 control bit 2, giving 0x80 and 0x04 once the editor's OK
        // is used.
        WhenModalOpens<TTimingSingleOutputSignalConfigDlg>(poll, [&](TTimingSingleOutputSignalConfigDlg& pins) {
            ClickAt(pins.Pin(9));
            ClickAt(pins.Pin(16));
            if (end == Esc)
                PressKey(&pins, Qt::Key_Escape);
            else
                ClickAt(ok ? pins.OKBtn : pins.CancelBtn);
        });
        // The click on the picture opens the modal pin editor and returns after the handler closes
        // it.
        ClickAt(light->Img);
        const TTimingOutputSetup& s = outputs.GetCurrent().Signal(G::LightSetup, 5);
        const TLptMasks expected = ok ? TLptMasks{0x80, 0x04, 0, 0} : TLptMasks{0, 0, 0, 0};
        EXPECT_EQ((TLptMasks{s.DataSet, s.ControlSet, s.DataClear, s.ControlClear}), expected) << ok;
        // The picture must show the same masks as the stored signal, whichever way the editor
        // ended.
        EXPECT_EQ(light->Img->Masks(), expected) << ok;
    }
}

TEST_F(OutputSignalDlgTest, PulseTestGivesThePortBackBeforeTheNextTestAndAtClose)
{
    // Both start-finish slots pulse on 0x378, lane 1 with bit 0 and lane 2 with bit 1; the
    // register starts at 0x40 so that bits outside the masks show they are kept.
    outputs.GetCurrent().Signal(G::SF, 1).SetValues(true, 0x378, 500, 0x01, 0, 0, 0);
    outputs.GetCurrent().Signal(G::SF, 2).SetValues(true, 0x378, 500, 0x02, 0, 0, 0);
    bank.SetRegister(0x378, 0x40);
    auto dlg = Open(S::SFLine);
    // The test never advances the manual clock, so this 20000 ms pulse cannot end on its own;
    // every restore below comes from the dialog.
    TypeOver(dlg->Group(S::SFLine, 1)->DurEdit, QStringLiteral("20000"));
    ClickAt(dlg->Group(S::SFLine, 1)->TestBtn);
    EXPECT_EQ(Duration(1, G::SF, 1), 20000);   // stored before the test
    // 0x40 | 0x01.
    EXPECT_EQ(bank.Register(0x378), 0x41);
    // Starting the second test first gives the port back: bit 0 is cleared before bit 1 is set,
    // giving 0x42, and only the new pulse waits in the queue.
    ClickAt(dlg->Group(S::SFLine, 2)->TestBtn);
    EXPECT_EQ(bank.Register(0x378), 0x42);
    EXPECT_EQ(queue.Count(), 1);
    // OK ends the pending pulse and empties the queue, restoring the original 0x40.
    ClickAt(dlg->OKBtn);
    EXPECT_EQ(bank.Register(0x378), 0x40);
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(OutputSignalDlgTest, PortStateDirectSetAndPinReport)
{
    // 0x27A is the control register two above the 0x278 data register.
    bank.SetRegister(0x278, 0x05);
    bank.SetRegister(0x27A, 0x00);
    auto dlg = Open();
    // Entry 1 of the common port list picks 278h; the picture shows the registers as they are,
    // data 0x05 and control 0x00.
    Pick(dlg->CommonLPTCombo, 1);
    EXPECT_EQ(dlg->SetSignalImg->Masks(), (TLptMasks{0x05, 0x00, 0, 0}));
    QTimer poll;
    WhenModalOpens<TTimingSingleOutputSignalConfigDlg>(poll, [&](TTimingSingleOutputSignalConfigDlg& pins) {
        // The pin editor opens in test mode, where each pin click is written to the port at once.
        EXPECT_TRUE(pins.TestCheck->isChecked());
        ClickAt(pins.Pin(3));   // data bit 1 on, at once
        ClickAt(pins.OKBtn);
    });
    ClickAt(dlg->SetSignalImg);
    // Pin 3 is data bit 1, so 0x05 becomes 0x07.
    EXPECT_EQ(bank.Register(0x278), 0x07);
    EXPECT_EQ(dlg->SetSignalImg->Masks(), (TLptMasks{0x07, 0x00, 0, 0}));
    // The direct set touches only the port: the configuration still equals a fresh one under the
    // same name.
    TTimingOutputConfiguration untouched;
    untouched.Name = outputs.GetCurrentName();
    EXPECT_EQ(outputs.GetCurrent(), untouched);

    // Pin 5 of 378h (data bit 3): among others the fourth light.
    ClickAt(dlg->Image2->Pin(5));
    const QStringList lines = dlg->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Port: 888"));
    EXPECT_EQ(lines[1], QStringLiteral("Pin: 5"));
    EXPECT_EQ(lines[3], QString(36, QLatin1Char('=')));
    EXPECT_TRUE(lines.contains(QStringLiteral("Light setup 4: On"))) << lines.join('|').toStdString();
}

TEST_F(OutputSignalDlgTest, NewCopiesTheCurrentAndMakesItCurrentDeleteOnlyOnYes)
{
    // The marked mask shows whether New copies the current configuration.
    outputs.GetCurrent().Signal(G::Refuel, 3).DataSet = 0x44;
    auto dlg = Open();
    // With the name field emptied, New refuses and asks for a name.
    TypeOver(dlg->ConfigNameEdit, QString());
    PressFocusedKey(Qt::Key_Delete);
    ClickAt(dlg->ConfigNewBtn);
    EXPECT_EQ(outputs.GetCount(), 1);
    ASSERT_FALSE(responder.Texts().empty());
    EXPECT_EQ(responder.Texts().back(), GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"));
    TypeOver(dlg->ConfigNameEdit, QStringLiteral("Night"));
    ClickAt(dlg->ConfigNewBtn);
    ASSERT_EQ(outputs.GetCount(), 2);
    // The copy is appended and made current: configuration 2, combo entry 1.
    EXPECT_EQ(outputs.GetCurrentIndex(), 2);
    EXPECT_EQ(outputs.GetCurrentName(), "Night");
    EXPECT_EQ(outputs.GetCurrent().Signal(G::Refuel, 3).DataSet, 0x44);
    EXPECT_EQ(dlg->ConfigCombo->currentIndex(), 1);
    // Neither No nor Cancel deletes.
    for (int answer : {ModalResult::No, ModalResult::Cancel}) {
        responder.Answer(answer);
        ClickAt(dlg->ConfigDelBtn);
        EXPECT_EQ(outputs.GetCount(), 2) << answer;
    }
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg->ConfigDelBtn);
    ASSERT_EQ(outputs.GetCount(), 1);
    EXPECT_EQ(outputs.GetCurrentIndex(), 1);
    // Delete is disabled once one configuration is left.
    EXPECT_FALSE(dlg->ConfigDelBtn->isEnabled());
}

TEST_F(OutputSignalDlgTest, ExportAndImportAppendsWithoutMakingItCurrent)
{
    namespace fs = std::filesystem;
    // The slash in the name becomes an underscore in the exported file's name, while the name
    // itself comes back unchanged on import.
    outputs.GetCurrent().Name = "Club/Night";
    outputs.GetCurrent().Signal(G::Lane, 8).DataSet = 0x99;
    // Six more make seven configurations, so the import fills the eighth place.
    for (int i = 2; i <= 7; ++i)
        outputs.Add("C" + std::to_string(i));
    outputs.SetCurrentIndex(1);
    auto dlg = Open();
    ClickAt(dlg->ExportBtn);
    const std::string file = folder.File("Club_Night.KOC");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(responder.Texts().back(), GMA().GetMessage("TimingSoundDlg", "ConfigWritten"));

    ImportThroughChooser(*dlg, file);
    // The import is appended as configuration 8 and the current one stays 1.
    ASSERT_EQ(outputs.GetCount(), 8);
    EXPECT_EQ(outputs.GetCurrentIndex(), 1);
    EXPECT_EQ(outputs.Item(8).Name, "Club/Night");
    EXPECT_EQ(outputs.Item(8).Signal(G::Lane, 8).DataSet, 0x99);
    EXPECT_EQ(responder.Texts().back(), GMA().GetMessage("TimingSoundDlg", "ConfigRead"));
    EXPECT_EQ(dlg->ConfigCombo->count(), 8);
    // With eight configurations New and Import are disabled.
    EXPECT_FALSE(dlg->ConfigNewBtn->isEnabled());
    EXPECT_FALSE(dlg->ImportBtn->isEnabled());
}

TEST_F(OutputSignalDlgTest, RefusedImportChangesNoListAndAnUnnamedExportWritesNothing)
{
    namespace fs = std::filesystem;
    outputs.GetCurrent().Name = "Club";
    outputs.Add("Night");
    outputs.SetCurrentIndex(2);
    const std::string cut = folder.File("cut.KOC");
    SaveOutputConfigFile(outputs.Item(1), cut);
    // Cutting the last byte gives a damaged file; the other file holds plain text.
    fs::resize_file(cut, fs::file_size(cut) - 1);
    const std::string foreign = folder.File("foreign.KOC");
    std::ofstream(foreign) << "not an output configuration";
    // A copy of the whole list, to show that a refused import changes nothing.
    const TAllTimingOutputConfigurations before = outputs;
    auto dlg = Open();
    for (const std::string& file : {cut, foreign}) {
        // Clearing the responder lets each pass expect exactly one message.
        responder.Clear();
        ImportThroughChooser(*dlg, file);
        EXPECT_EQ(outputs, before) << file;
        EXPECT_EQ(outputs.GetCurrentIndex(), 2) << file;
        EXPECT_EQ(dlg->ConfigCombo->count(), 2) << file;
        EXPECT_EQ(responder.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "UnknownFile")}) << file;
    }

    // The folder must be empty before the export so that is_empty can show nothing was written.
    fs::remove(cut);
    fs::remove(foreign);
    responder.Clear();
    // An unnamed configuration is refused with the same request for a name that New gives.
    outputs.GetCurrent().Name.clear();
    ClickAt(dlg->ExportBtn);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_EQ(responder.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")});
}

} // namespace TimingOutputSignalConfigDlgTest
} // namespace kv::test
