// The session loop's message pump waits for input instead of spinning: no
// longer than the idle wait, the next session timer or the next input that
// no event announces, and a port edge latched by the reader ends the wait.
#include "timing/ui/SessionDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/TimeBase.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "timing/PolledTimers.h"
#include "timing/RacecontrolLaneInputs.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace SessionPumpTest {

// Long enough that a wait which runs out instead of ending early would hang
// the test, not pass it.
constexpr int32_t kLongWaitMs = 30000;

struct PumpRig {
    ManualTimeBase time;
    TPolledSessionTimers timers{time.base};
    TQtSessionPump pump{timers};
};

TEST(SessionPump, WaitsNoLongerThanTheIdleWaitTheNextTimerOrTheNextDueInput)
{
    struct Case {
        const char* name;
        int32_t idleWaitMs;
        std::optional<int32_t> timerMs;
        std::optional<int64_t> inputDueMs;
        int64_t expectedWaitMs;   // 0: the pass does not wait
    };
    const Case cases[] = {
        {"idle wait alone", 4, std::nullopt, std::nullopt, 4},
        {"a timer due sooner", 4, 2, std::nullopt, 2},
        {"a timer due later", 4, 3000, std::nullopt, 4},
        {"a box word due sooner", 4, 3000, 1, 1},
        {"bytes waiting", 4, std::nullopt, 0, 0},
        {"never waits", 0, 2, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PumpRig rig;
        rig.pump.SetIdleWait(c.idleWaitMs);
        std::unique_ptr<ISessionTimer> timer;
        if (c.timerMs)
            timer = rig.timers.Create(*c.timerMs, [] {});
        rig.pump.SetInputDue([&c] { return c.inputDueMs; });
        rig.pump.ProcessMessages();
        EXPECT_EQ(rig.pump.Passes(), 1);
        EXPECT_EQ(rig.pump.Waits(), c.expectedWaitMs > 0 ? 1 : 0);
        if (c.expectedWaitMs > 0) {
            EXPECT_EQ(rig.pump.LastWaitMs(), c.expectedWaitMs);
        }
    }
}

TEST(SessionPump, AWakeFromAnotherThreadEndsTheWait)
{
    PumpRig rig;
    rig.pump.SetIdleWait(kLongWaitMs);
    const std::function<void()> wake = rig.pump.Waker();
    std::atomic<bool> woken{false};
    std::thread waker([&wake, &woken] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        woken = true;
        wake();
    });
    // Another event may end a wait too; the wait going on when the wake
    // came must not run its time.
    while (!woken)
        rig.pump.ProcessMessages();
    waker.join();
    EXPECT_GE(rig.pump.Waits(), 1);
    EXPECT_EQ(rig.pump.WaitsRunOut(), 0);
}

// The reader thread latches a pulse of the port bank and wakes the waiting
// loop, which then takes the pulse with the time it began.
TEST(SessionPump, APortEdgeLatchedByTheReaderWakesTheLoop)
{
    TTimeBase time;   // the reader and the bank on the system clock
    TPolledSessionTimers timers(time);
    TQtSessionPump pump(timers);
    pump.SetIdleWait(kLongWaitMs);
    TSimulatedPortBank bank(time.Clock());
    TPortAccess ports;
    ports.Init(&bank);
    ASSERT_TRUE(ports.Granted());
    TTimingAllInputSetups setups("Default");
    TRacecontrolConnection connection(setups, nullptr, time.Clock());
    TRacecontrolLaneInputs inputs(connection, ports, time.Clock(),
                                  [] { std::this_thread::sleep_for(std::chrono::microseconds(100)); });
    inputs.SetEdgeWake(pump.Waker());
    const TPortPin pin{0x379, 0x40, true};
    inputs.WatchPorts({pin});
    ASSERT_TRUE(inputs.ReaderRunning());
    const int64_t origin = time.Clock().MonotonicMs() - bank.NowMs();
    const int64_t pulseAt = bank.NowMs() + 30;
    // Long, so that a reader kept from its core on a busy machine sees it too.
    constexpr int64_t kPulseMs = 200;
    bank.ScriptPulses(0x379, 0x40, pulseAt, 1000000, kPulseMs, 1);

    std::optional<TPinActivity> taken;
    while (!taken) {
        pump.ProcessMessages();
        taken = inputs.TakePortInput(pin, time.Clock().MonotonicMs());
    }
    EXPECT_GE(pump.Waits(), 1);
    EXPECT_EQ(pump.WaitsRunOut(), 0);
    // The bank's time and the clock's are read apart: a millisecond either way.
    EXPECT_GE(taken->SinceMs - origin, pulseAt - 1);
    EXPECT_LE(taken->SinceMs - origin, pulseAt + kPulseMs + 1);
    inputs.Close();
    ports.Done();
}

} // namespace SessionPumpTest
} // namespace kv::test
