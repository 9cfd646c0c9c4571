// The program's queue timer: a signal fired with a duration outside any
// session (a program-start signal) is reset when its time has come.
#include "timinghw/ui/PortOutputQueueTimer.h"

#include <QTest>
#include <gtest/gtest.h>

#include "TimingHwFixture.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/TimingOutputSetupData.h"

namespace kv::test {
namespace PortOutputQueueTimerTest {

TEST(PortOutputQueueTimer, ResetsAProgramStartSignalWithNoSessionRunning)
{
    ManualTimeBase time;
    TSimulatedPortBank bank(time.clock);
    TPortAccess ports;
    ports.Init(&bank);
    TPortOutputQueue queue(ports, time.base);
    TAllTimingOutputConfigurations outputs;
    outputs.SetOutputQueue(&queue);
    // Program start: control bits 1 and 3 set (0x0A) for 500 ms.
    outputs.GetCurrent().Signal(TOutputGroup::ProgramStart, 1).Duration = 500;
    bank.SetRegister(0x37A, 0x00);
    QObject owner;
    TPortOutputQueueTimer timer([&queue]() -> TPortOutputQueue& { return queue; }, &owner);

    outputs.FireProgramStart();
    EXPECT_EQ(bank.Register(0x37A), 0x0A);
    QTest::qWait(3 * TPortOutputQueueTimer::kIntervalMs);
    EXPECT_EQ(bank.Register(0x37A), 0x0A);
    EXPECT_EQ(queue.Count(), 1);
    time.clock.Advance(500);
    QTest::qWait(3 * TPortOutputQueueTimer::kIntervalMs);
    EXPECT_EQ(queue.Count(), 0);
    // The opposite change: the clear masks set, the set masks cleared.
    EXPECT_EQ(bank.Register(0x37A), 0xF5);
    EXPECT_EQ(bank.Register(0x378), 0xFF);
}

} // namespace PortOutputQueueTimerTest
} // namespace kv::test
