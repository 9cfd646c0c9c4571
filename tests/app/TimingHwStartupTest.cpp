// The timing hardware in the program's start and end: port access decided
// at start-up and shown in the about box, released when the close goes
// ahead; the input set-ups made fresh and kept in the data file.
#include "ShellFixture.h"

#include <QLabel>

#include "app/ui/InfoDlg.h"
#include "app/ui/MainForm.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "platform/LinuxPortIo.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "timinghw/PortAccess.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace {

class TimingHwStartupTest : public ShellFixture {
protected:
    void TearDown() override
    {
        ShellFixture::TearDown();
        PortAccess().Done();
        PortAccess().Install(nullptr);
    }
    QString PortLine() const { return program->InfoDlg().PELICORLoadedLabel->text(); }
    static QString Msg(const char* key) { return QString::fromStdString(GMA().GetMessage("InfoDlg", key)); }

    ManualClock clock;
};

TEST_F(TimingHwStartupTest, SimulatedBankGrantsAccessUntilTheCloseGoesAhead)
{
    TSimulatedPortBank bank(clock);
    PortAccess().Install(&bank);
    Start();
    EXPECT_TRUE(PortAccessGranted());
    EXPECT_EQ(PortLine(), Msg("LOADED"));
    EXPECT_EQ(PortLine(), QStringLiteral("GELADEN"));

    responder.Answer(ModalResult::Cancel);
    EXPECT_FALSE(program->MainForm().ExitKorvane());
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
    TPpdevPortIo ppdev(proc.Path(), dev.Path());
    TRawPortIo raw(dev.File("port"), false);
    TSystemPortIo machine(ppdev, raw);
    PortAccess().Install(&machine);
    Start();
    EXPECT_TRUE(program->MainForm().isVisible());
    EXPECT_FALSE(PortAccessGranted());
    EXPECT_EQ(PortLine(), Msg("NOTLOADED"));
    // Learning's port snapshot gets "no access" for every port it offers, so
    // it can wait only for box events or Esc.
    for (uint16_t port : PortAddressTable)
        EXPECT_EQ(PortAccess().Read(port), std::nullopt) << port;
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

    TimingAllInputSetups() = TTimingAllInputSetups("Leftover");
    Start();
    ASSERT_EQ(TimingAllInputSetups().Count(), 2);
    EXPECT_EQ(TimingAllInputSetups().GetCurrentName(), "Vereinsbahn");
    EXPECT_EQ(TimingAllInputSetups().GetLaneBox(4), 2);
}

} // namespace
} // namespace kv::test
