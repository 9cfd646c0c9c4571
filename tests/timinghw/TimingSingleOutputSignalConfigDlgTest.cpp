// The pin editor of one output signal through real input: the three- and
// two-state cycles, clear winning over set, the swapped colours of pins 14
// and 17, the test check that persists and the live writes on the simulated
// port bank.
#include "timinghw/ui/TimingSingleOutputSignalConfigDlg.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "CaptionWalk.h"
#include "TimingHwFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "platform/SimulatedPortBank.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timinghw/LptPins.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"

namespace kv::test {
namespace TimingSingleOutputSignalConfigDlgTest {

// The dialog receives only the data port address; control bits are expected at the data port plus
// two, so 0x378 gives the control register 0x37A read below.
constexpr uint16_t kDataPort = 0x378;
constexpr uint16_t kControl = 0x37A;
// Aliases so the expectations read as colours: for most output pins a set bit shows red and a
// cleared one green, while pins 14 and 17 show them the other way round.
constexpr uint32_t kRed = kPinSetColor;
constexpr uint32_t kGreen = kPinClearColor;
constexpr uint32_t kYellow = kPinUnchangedColor;

class SingleSignalDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    // Members are built in declaration order, so time exists before the bank takes its clock, and
    // the bank is attached to the port access before any dialog can write through the queue.
    SingleSignalDlgTest() : bank(time.clock), queue(ports, time.base)
    {
        ports.Init(&bank);
    }

    // The mask fields go to Setup as data set, control set, data clear, control clear, the same
    // order as the braces in the tests; ShowActive must succeed so that clicks reach the dialog.
    std::unique_ptr<TTimingSingleOutputSignalConfigDlg> Open(TLptMasks m, bool live = false, bool twoState = false)
    {
        auto dlg = std::make_unique<TTimingSingleOutputSignalConfigDlg>(queue);
        dlg->Setup(kDataPort, m.DataSet, m.ControlSet, m.DataClear, m.ControlClear, live, twoState);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }

    ManualTimeBase time;
    TSimulatedPortBank bank;
    TPortAccess ports;
    TPortOutputQueue queue;
    ScriptedResponder responder;
};

TEST_P(SingleSignalDlgTest, IsWholeInBothLanguages)
{
    UseLanguage(GetParam());
    auto dlg = Open({});
    const std::vector<std::string> faults = LayoutFaults(*dlg);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    const std::vector<std::string> empty = EmptyCaptions(*dlg);
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    // The set label reuses the "On" text of the GreenLightSetupDialog section in each language.
    EXPECT_EQ(dlg->SetLabel->text().toStdString(), GMA().GetMessage("GreenLightSetupDialog", "On"));
    SaveScreenshotIfAsked(*dlg, std::string("SingleSignal-") + (GetParam() == kGerman ? "de" : "en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SingleSignalDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(SingleSignalDlgTest, ThreeStatePinCyclesUnchangedSetClearUnchanged)
{
    auto dlg = Open({});
    struct Step {
        uint8_t set;
        uint8_t clear;
        uint32_t color;
    };
    // Pin 4 is data bit 2.
    for (const Step& s : {Step{0x04, 0x00, kRed}, Step{0x00, 0x04, kGreen}, Step{0x00, 0x00, kYellow}}) {
        // Each click moves the pin one step, unchanged to set to clear and back to unchanged, and
        // the state carries over from one step of the loop to the next.
        ClickAt(dlg->Pin(4));
        EXPECT_EQ(dlg->GetMasks().DataSet, s.set);
        EXPECT_EQ(dlg->GetMasks().DataClear, s.clear);
        EXPECT_EQ(dlg->Pin(4)->Color(), s.color);
    }
    // Pin 17 (control bit 3) shows the colours the other way round.
    ClickAt(dlg->Pin(17));
    // One click from unchanged puts 0x08 into the control set mask.
    EXPECT_EQ(dlg->GetMasks().ControlSet, 0x08);
    EXPECT_EQ(dlg->Pin(17)->Color(), kGreen);
}

TEST_F(SingleSignalDlgTest, TwoStateSetupClearsEveryOtherOutputAndTogglesSetAndClear)
{
    // With data set 0x05 and control set 0x02 the two-state setup clears every other output: data
    // clear is 0xFF without 0x05, giving 0xFA, and control outputs bits 1 to 3 (0x0E) without 0x02
    // give 0x0C, so pin 14 (set) shows green and pin 17 (cleared) shows red.
    auto dlg = Open({0x05, 0x02, 0, 0}, false, true);
    EXPECT_EQ(dlg->GetMasks(), (TLptMasks{0x05, 0x02, 0xFA, 0x0C}));
    EXPECT_EQ(dlg->Pin(2)->Color(), kRed);
    EXPECT_EQ(dlg->Pin(4)->Color(), kRed);
    for (int pin : {3, 5, 6, 7, 8, 9, 14, 16})
        EXPECT_EQ(dlg->Pin(pin)->Color(), kGreen) << pin;
    EXPECT_EQ(dlg->Pin(17)->Color(), kRed);
    // Pin 3 is data bit 1 (0x02): the click moves it from clear to set, giving set 0x07 and clear
    // 0xF8; the second click brings back 0x05 and 0xFA, with no unchanged step between.
    ClickAt(dlg->Pin(3));
    EXPECT_EQ(dlg->GetMasks().DataSet, 0x07);
    EXPECT_EQ(dlg->GetMasks().DataClear, 0xF8);
    ClickAt(dlg->Pin(3));
    EXPECT_EQ(dlg->GetMasks().DataSet, 0x05);
    EXPECT_EQ(dlg->GetMasks().DataClear, 0xFA);
}

TEST_F(SingleSignalDlgTest, ClearWinsOverSetAndOtherPinsDoNotReact)
{
    // Bit 0 is in both data set and data clear: the pin shows the clear colour, and a click keeps
    // it cleared while the set bit is dropped.
    auto dlg = Open({0x01, 0, 0x01, 0});
    EXPECT_EQ(dlg->Pin(2)->Color(), kGreen);
    ClickAt(dlg->Pin(2));
    EXPECT_EQ(dlg->GetMasks(), (TLptMasks{0x00, 0, 0x01, 0}));
    EXPECT_EQ(dlg->Pin(2)->Color(), kGreen);
    // Pins outside the output bits keep the input colour and leave the masks alone when clicked.
    for (int pin : {1, 10, 11, 12, 13, 15, 18, 25}) {
        ClickAt(dlg->Pin(pin));
        EXPECT_EQ(dlg->Pin(pin)->Color(), kPinInputColor) << pin;
    }
    EXPECT_EQ(dlg->GetMasks(), (TLptMasks{0x00, 0, 0x01, 0}));
}

TEST_F(SingleSignalDlgTest, TestCheckWritesLiveAndIsRememberedForTheNextEditor)
{
    // Non-zero start values show which bits the dialog overwrites.
    bank.SetRegister(kDataPort, 0xF0);
    bank.SetRegister(kControl, 0xFF);
    {
        auto dlg = Open({});
        EXPECT_FALSE(dlg->TestCheck->isChecked());
        // Pin 5 is data bit 3 (0x08); with the test off only the masks change.
        ClickAt(dlg->Pin(5));
        EXPECT_EQ(bank.Register(kDataPort), 0xF0);   // not live yet
        ClickAt(dlg->TestCheck);
        // Switching the test on starts from data 0 and control bits 1..3 cleared.
        EXPECT_EQ(bank.Register(kDataPort), 0x08);
        // Control 0xFF with bits 1 to 3 (0x0E) cleared gives 0xF1.
        EXPECT_EQ(bank.Register(kControl), 0xF1);
        ClickAt(dlg->Pin(6));
        // Pin 6 adds data bit 4 to the live pattern: 0x08 | 0x10 = 0x18.
        EXPECT_EQ(bank.Register(kDataPort), 0x18);
        // Cancel closes, and the block's end destroys the dialog before the shared setting is
        // read.
        ClickAt(dlg->CancelBtn);
    }
    // The test setting persists even though the editor was cancelled.
    EXPECT_TRUE(KVGlobals().SingleSignalTestOn);
    auto dlg = Open({});
    EXPECT_TRUE(dlg->TestCheck->isChecked());
    // Without output signals nothing reaches the port.
    KVGlobals().SignalOutput = false;
    ClickAt(dlg->Pin(9));
    // 0x18 is still the value left by the first editor.
    EXPECT_EQ(bank.Register(kDataPort), 0x18);
}

TEST_F(SingleSignalDlgTest, LiveModeForcesTheTestOnAndGivesItsStateBack)
{
    bank.SetRegister(kDataPort, 0xFF);
    bank.SetRegister(kControl, 0xFF);
    // Live two-state setup with data set 0x03: the data register goes from 0xFF to 0x03, and the
    // check is forced on and cannot be changed.
    auto dlg = Open({0x03, 0x00, 0x00, 0x00}, true, true);
    EXPECT_TRUE(dlg->TestCheck->isChecked());
    EXPECT_FALSE(dlg->TestCheck->isEnabled());
    // Data 0 and control bits 1..3 cleared, then the pattern.
    EXPECT_EQ(bank.Register(kDataPort), 0x03);
    EXPECT_EQ(bank.Register(kControl), 0xF1);
    ClickAt(dlg->Pin(14));
    // Pin 14 is control bit 1, cleared by the two-state setup; the click sets it, 0xF1 | 0x02 =
    // 0xF3.
    EXPECT_EQ(bank.Register(kControl), 0xF3);
    ClickAt(dlg->OKBtn);
    EXPECT_FALSE(dlg->TestCheck->isChecked());
    // The shared setting is checked only once the dialog has been destroyed.
    dlg.reset();
    EXPECT_FALSE(KVGlobals().SingleSignalTestOn);
}

} // namespace TimingSingleOutputSignalConfigDlgTest
} // namespace kv::test
