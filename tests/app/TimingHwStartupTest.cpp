// The timing hardware in the program's start and end: port access decided
// at start-up and shown in the about box, released when the close goes
// ahead; the input set-ups made fresh and kept in the data file.
#include "ShellFixture.h"

#include <QLabel>

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "platform/LinuxPortIo.h"
#include "platform/SimulatedPortBank.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/MainForm.h"
#include "support/ManualClock.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv::test {
namespace TimingHwStartupTest {

class TimingHwStartupTest : public ShellFixture {
protected:
    // Port access is ended after the program is gone, so the next test starts without a grant left
    // over.
    void TearDown() override
    {
        ShellFixture::TearDown();
        PortAccess().Done();
    }
    // The about box line that reports whether port access was granted.
    QString PortLine() const { return program->InfoDlg().PELICORLoadedLabel->text(); }
    static QString Msg(const char* key) { return QString::fromStdString(GMA().GetMessage("InfoDlg", key)); }

    // The clock handed to each simulated port bank in these tests.
    ManualClock clock;
};

TEST_F(TimingHwStartupTest, SimulatedBankGrantsAccessUntilTheCloseGoesAhead)
{
    TSimulatedPortBank bank(clock);
    // The fixture's platform has no ports; pointing it at the bank lets the start grant access.
    platform.TimingHw.Ports = &bank;
    Start();
    EXPECT_TRUE(PortAccessGranted());
    EXPECT_EQ(PortLine(), Msg("LOADED"));
    EXPECT_EQ(PortLine(), QStringLiteral("GELADEN"));

    responder.Answer(ModalResult::Cancel);
    EXPECT_FALSE(program->MainForm().ExitKorvane());
    // A cancelled close keeps the bank claimed; only a close that goes ahead releases it.
    EXPECT_TRUE(bank.Claimed());
    responder.Answer(ModalResult::No);
    EXPECT_TRUE(program->MainForm().ExitKorvane());
    EXPECT_FALSE(bank.Claimed());
    EXPECT_FALSE(PortAccessGranted());
}

TEST_F(TimingHwStartupTest, MachineWithoutParallelPortsStartsWithoutAccess)
{
    TempDir proc;
    TempDir dev;
    // Both port methods look in empty temporary folders, so neither finds a parallel port and the
    // program starts without access.
    TPpdevPortIo ppdev(proc.Path(), dev.Path());
    TRawPortIo raw(dev.File("port"), false);
    TSystemPortIo machine(ppdev, raw);
    platform.TimingHw.Ports = &machine;
    Start();
    EXPECT_TRUE(program->MainForm().isVisible());
    EXPECT_FALSE(PortAccessGranted());
    EXPECT_EQ(PortLine(), Msg("NOTLOADED"));
    // Learning's port snapshot gets "no access" for every port it offers, so
    // it can wait only for box events or Esc.
    for (uint16_t port : PortAddressTable)
        EXPECT_EQ(PortAccess().Read(port), std::nullopt) << port;
    // Without access, a port read yields kUnservedPortValue instead of failing.
    EXPECT_EQ(PortIn(0x379), kUnservedPortValue);
}

TEST_F(TimingHwStartupTest, InputSetupsStartFreshAndComeBackFromTheDataFile)
{
    Start();
    EXPECT_EQ(TimingAllInputSetups().Count(), 1);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), GMA().GetMessage("ChampionshipsDlg", "Default"));
    TimingAllInputSetups().AddCopyOfCurrent("Vereinsbahn");
    TimingAllInputSetups().SetCurrentIndex(2);
    TimingAllInputSetups().SetLaneBox(4, 2);
    responder.Answer(ModalResult::Yes);
    ASSERT_TRUE(program->MainForm().ExitKorvane());

    // Overwriting the list in memory shows that the next start reads the setups from the data
    // file.
    TimingAllInputSetups() = TTimingAllInputSetups("Leftover");
    Start();
    ASSERT_EQ(TimingAllInputSetups().Count(), 2);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), "Vereinsbahn");
    EXPECT_EQ(TimingAllInputSetups().GetLaneBox(4), 2);
}

TEST_F(TimingHwStartupTest, ProgramStartSignalsFireAfterPortAccessAndProgramEndOnlyWhenTheCloseGoesAhead)
{
    TSimulatedPortBank bank(clock);
    platform.TimingHw.Ports = &bank;
    // The program's own end step, in place of the fixture's counter.
    adjustHooks = [this](TStartupHooks& hooks) {
        // ProgramStartupHooks for the folder supplies the real end step, so the bank receives the
        // program-end writes.
        hooks.fireProgramEnd = ProgramStartupHooks(dir.Path()).fireProgramEnd;
    };
    Start();
    // The default program-start signals: every data bit cleared, control
    // bits 1 and 3 set, on each of the three ports.
    using W = TSimulatedPortBank::TWrite;
    // The writes run port by port in the order 0x378, 0x278, 0x3BC, each data register followed by
    // the register two above it.
    EXPECT_EQ(bank.Writes(), (std::vector<W>{{0, 0x378, 0x00}, {0, 0x37A, 0x0A}, {0, 0x278, 0x00}, {0, 0x27A, 0x0A},
                                             {0, 0x3BC, 0x00}, {0, 0x3BE, 0x0A}}));

    TAllTimingOutputConfigurations& outputs = AllTimingOutputConfigurations();
    outputs.SetGroupActive(TOutputGroup::ProgramEnd, true);
    // The 0x05 set here is the value expected on 0x378 at end[2] below.
    outputs.SetMasks(TOutputGroup::ProgramEnd, 1, 0x05, 0, 0, 0);
    // A signal whose reset is a minute away.
    TTimingOutputSetup pulse;
    // A reset 60000 ms away keeps the pulse queued while the close is tried.
    pulse.SetValues(true, 0x378, 60000, 0x80, 0, 0, 0);
    FireOutputSetup(PortOutputQueue(), pulse, true);
    ASSERT_EQ(PortOutputQueue().Count(), 1);
    const size_t before = bank.Writes().size();

    responder.Answer(ModalResult::Cancel);
    EXPECT_FALSE(program->MainForm().ExitKorvane());
    // Cancel writes nothing and leaves the pulse queued.
    EXPECT_EQ(bank.Writes().size(), before);
    EXPECT_EQ(PortOutputQueue().Count(), 1);

    // The pending reset is written first, then the program-end signals.
    responder.Answer(ModalResult::No);
    EXPECT_TRUE(program->MainForm().ExitKorvane());
    const std::vector<W> end(bank.Writes().begin() + static_cast<std::ptrdiff_t>(before), bank.Writes().end());
    ASSERT_GE(end.size(), 4u);
    // end[0] is the pulse's reset clearing 0x378, and end[2] is the program-end value 0x05 on the
    // same port.
    EXPECT_EQ(end[0], (W{0, 0x378, 0x00}));
    EXPECT_EQ(end[2], (W{0, 0x378, 0x05}));
    EXPECT_EQ(PortOutputQueue().Count(), 0);
}

TEST_F(TimingHwStartupTest, SoundPatternsGetTheirDefaultOnlyWithoutADataFile)
{
    Start();
    // With no data file, one default sound pattern and one output configuration are made.
    ASSERT_EQ(TimingSoundPatterns().GetCount(), 1);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 1);
    EXPECT_EQ(TimingSoundPatterns().Item(1).Name, GMA().GetMessage("ChampionshipsDlg", "Default"));
    EXPECT_EQ(AllTimingOutputConfigurations().GetCount(), 1);
    TimingSoundPatterns().Add("Vereinsklang");
    TimingSoundPatterns().SetCurrentIndex(2);
    TimingSoundPatterns().Item(2).Sound(SoundEvent::LastLap, 3).Mode = kSoundModeSpeaker;
    AllTimingOutputConfigurations().Add("Ampel");
    AllTimingOutputConfigurations().SetCurrentIndex(2);
    responder.Answer(ModalResult::Yes);
    ASSERT_TRUE(program->MainForm().ExitKorvane());

    Start();
    // The second start reads both lists back, so no default is added and the current choices are
    // kept.
    ASSERT_EQ(TimingSoundPatterns().GetCount(), 2);
    EXPECT_EQ(TimingSoundPatterns().GetCurrentIndex(), 2);
    EXPECT_TRUE(TimingSoundPatterns().HasSound(2, SoundEvent::LastLap, 3));
    ASSERT_EQ(AllTimingOutputConfigurations().GetCount(), 2);
    EXPECT_EQ(AllTimingOutputConfigurations().GetCurrentName(), "Ampel");
}

} // namespace TimingHwStartupTest
} // namespace kv::test
