// Output signals on the ports: the masked writes as the simulated port
// bank records them, firing with the timed opposite change, the queue's
// due rule across midnight and its order, the test pulse, and which slots
// each fire operation reaches.
#include "timinghw/PortOutputQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "TimingHwFixture.h"
#include "core/Errors.h"
#include "core/MyMath.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "timinghw/PortAccess.h"
#include "timinghw/TimingOutputSetupData.h"

namespace kv::test {
namespace PortOutputQueueTest {

using G = TOutputGroup;
using TWrites = std::vector<TSimulatedPortBank::TWrite>;

// The data register at this address and the control register at kControl are written together by
// every masked write, data first.
constexpr uint16_t kData = 0x378;
constexpr uint16_t kControl = 0x37A;
// Whole days of the wall time used by every fixture; WallAt adds the time of day to it as a
// fraction of a day.
constexpr int32_t kDay = 45000;

// Wall time as days plus the fraction of the day, e.g. noon (43200000 ms) gives 45000.5.
double WallAt(int32_t msOfDay)
{
    return kDay + static_cast<double>(msOfDay) / kMsPerDay;
}

class PortOutputQueueTest : public TimingHwTest {
protected:
    // Noon by default, so no pulse here reaches midnight; access to the simulated bank is granted
    // in the body, once every member exists.
    explicit PortOutputQueueTest(double wall = WallAt(12 * 3600 * 1000))
        : time(wall), bank(time.clock), queue(ports, time.base)
    {
        ports.Init(&bank);
    }

    // An active signal on kData whose masks are, in order, data set, control set, data clear,
    // control clear; firing it on applies the set masks and queues an entry with set and clear
    // swapped.
    TTimingOutputSetup Pulse(int32_t duration, uint8_t ds, uint8_t cs, uint8_t dc, uint8_t cc) const
    {
        TTimingOutputSetup s;
        s.SetValues(true, kData, duration, ds, cs, dc, cc);
        return s;
    }

    ManualTimeBase time;
    TSimulatedPortBank bank;
    TPortAccess ports;
    TPortOutputQueue queue;
};

TEST_F(PortOutputQueueTest, MaskedWritesReadModifyWriteBothRegisters)
{
    struct Case {
        uint8_t old;
        uint8_t set;
        uint8_t clear;
        uint8_t result;
    };
    // Bits in neither mask keep their value; a bit in both ends 0.
    const Case cases[] = {
        {0xAA, 0x0F, 0xF0, 0x0F}, {0xAA, 0x00, 0x00, 0xAA}, {0x00, 0x81, 0x01, 0x80}, {0xFF, 0x00, 0x0F, 0xF0}};
    // The control register starts as the complement of the data register, so each case checks both
    // registers with different old values.
    for (const Case& c : cases) {
        bank.SetRegister(kData, c.old);
        bank.SetRegister(kControl, static_cast<uint8_t>(~c.old));
        // Only the writes made by this case are compared.
        const size_t before = bank.Writes().size();
        // WritePortMasked takes data set, data clear, control set, control clear; the case's clear
        // mask is passed as the control set mask and its set mask as the control clear mask.
        WritePortMasked(ports, kData, c.set, c.clear, c.clear, c.set);
        const TWrites writes(bank.Writes().begin() + static_cast<std::ptrdiff_t>(before), bank.Writes().end());
        // E.g. old 0xAA: control starts at 0x55, is given 0xF0 as its set mask and 0x0F as its
        // clear mask, and becomes (0x55 | 0xF0) & ~0x0F = 0xF0.
        const auto control = static_cast<uint8_t>((static_cast<uint8_t>(~c.old) | c.clear) & ~c.set);
        EXPECT_EQ(writes, (TWrites{{0, kData, c.result}, {0, kControl, control}})) << int(c.old);
    }
    // No address beyond the port range is written.
    WritePortMasked(ports, 0xFFFE, 1, 1, 0, 0);
    WritePortMasked(ports, -2, 1, 1, 0, 0);
    // Four cases of two writes each make 8, so neither out-of-range call wrote anything.
    EXPECT_EQ(bank.Writes().size(), 8u);
}

// Data 0x10 with set 0x01 and clear 0x10 becomes 0x01; the queued entry is due 500 ms after noon
// and carries the swapped masks.
TEST_F(PortOutputQueueTest, FiringOnWritesAndQueuesTheOppositeChange)
{
    bank.SetRegister(kData, 0x10);
    bank.SetRegister(kControl, 0x00);
    FireOutputSetup(queue, Pulse(500, 0x01, 0x02, 0x10, 0x04), true);
    EXPECT_EQ(bank.Register(kData), 0x01);
    EXPECT_EQ(bank.Register(kControl), 0x02);
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Entries()[0], (TPortOutputEntry{kData, kDay, 12 * 3600 * 1000 + 500, 0x10, 0x04, 0x01, 0x02}));
    // At 499 ms nothing is due; the entry is written once the clock reaches its due time exactly.
    time.clock.Advance(499);
    queue.ProcessDue();
    EXPECT_EQ(bank.Register(kData), 0x01);
    time.clock.Advance(1);
    queue.ProcessDue();
    EXPECT_EQ(bank.Register(kData), 0x10);
    EXPECT_EQ(bank.Register(kControl), 0x04);
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(PortOutputQueueTest, FiringOffSwapsSetAndClearAndQueuesTheOnChange)
{
    bank.SetRegister(kData, 0x01);
    // Firing off uses the clear masks as set masks: 0x01 with set 0x80 and clear 0x01 becomes
    // 0x80.
    FireOutputSetup(queue, Pulse(200, 0x01, 0x00, 0x80, 0x00), false);
    EXPECT_EQ(bank.Register(kData), 0x80);
    ASSERT_EQ(queue.Count(), 1);
    const TPortOutputEntry& e = queue.Entries()[0];
    EXPECT_EQ((std::array<uint8_t, 4>{e.DataSet, e.ControlSet, e.DataClear, e.ControlClear}),
              (std::array<uint8_t, 4>{0x01, 0x00, 0x80, 0x00}));
    time.clock.Advance(200);
    queue.ProcessDue();
    EXPECT_EQ(bank.Register(kData), 0x01);
}

TEST_F(PortOutputQueueTest, NothingIsWrittenOrQueuedWithoutEveryCondition)
{
    struct Case {
        const char* name;
        std::function<void(TTimingOutputSetup&)> arrange;
        bool liveOutputToo;   // the editors' live output has no signal to be inactive
    };
    const Case cases[] = {
        {"outputs off", [](TTimingOutputSetup&) { KVGlobals().SignalOutput = false; }, true},
        {"no port access", [this](TTimingOutputSetup&) { ports.Done(); }, true},
        {"inactive signal", [](TTimingOutputSetup& s) { s.Active = false; }, false},
    };
    for (const Case& c : cases) {
        // Each case starts with outputs on and access granted again, since the case before may
        // have turned either off.
        KVGlobals().SignalOutput = true;
        ports.Init(&bank);
        TTimingOutputSetup s = Pulse(500, 0xFF, 0xFF, 0, 0);
        c.arrange(s);
        FireOutputSetup(queue, s, true);
        if (c.liveOutputToo) {
            WriteOutputNow(queue, kData, 0xFF, 0xFF, 0, 0);
            TestOutputSetup(queue, kData, 100, 0xFF, 0xFF, 0, 0);
        }
        EXPECT_TRUE(bank.Writes().empty()) << c.name;
        EXPECT_EQ(queue.Count(), 0) << c.name;
    }
}

class MidnightTest : public PortOutputQueueTest {
protected:
    // The wall clock starts 200 ms before midnight.
    MidnightTest() : PortOutputQueueTest(WallAt(kMsPerDay - 200)) {}
};

TEST_F(MidnightTest, DueTimesCarryIntoTheNextDay)
{
    // 23:59:59.800 + 500 is 00:00:00.300 of the next day, not due at once.
    FireOutputSetup(queue, Pulse(500, 0x01, 0, 0, 0), true);
    // 23:59:59.800 + 200 ends exactly at midnight: time 0 of the next day.
    FireOutputSetup(queue, Pulse(200, 0x02, 0, 0, 0), true);
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Entries()[0].DueDay, kDay + 1);
    EXPECT_EQ(queue.Entries()[0].DueMs, 300);
    EXPECT_EQ(queue.Entries()[1].DueDay, kDay + 1);
    EXPECT_EQ(queue.Entries()[1].DueMs, 0);
    queue.ProcessDue();
    // At 23:59:59.800 neither entry is due; at midnight the second clears bit 1 of 0x03, leaving
    // 0x01, and at 00:00:00.300 the first clears bit 0.
    EXPECT_EQ(queue.Count(), 2);
    time.clock.Advance(200);
    queue.ProcessDue();
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(bank.Register(kData), 0x01);
    time.clock.Advance(299);
    queue.ProcessDue();
    EXPECT_EQ(queue.Count(), 1);
    time.clock.Advance(1);
    queue.ProcessDue();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(bank.Register(kData), 0x00);
}

TEST_F(PortOutputQueueTest, DueEntriesAreWrittenNewestFirst)
{
    int32_t day, ms;
    time.base.CurrentDayAndMs(day, ms);
    bank.SetRegister(kData, 0x00);
    queue.Add(kData, day, ms, 0x01, 0, 0, 0);   // added first: sets bit 0
    queue.Add(kData, day, ms, 0, 0, 0x01, 0);   // added second: clears it
    queue.Add(kData, day, ms + 1, 0x80, 0, 0, 0);
    // Both entries at ms are due and each writes data and control, giving four writes; the one at
    // ms + 1 stays queued.
    queue.ProcessDue();
    // The entry added first is written last and decides the bit.
    EXPECT_EQ(bank.Register(kData), 0x01);
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Entries()[0].DataSet, 0x80);
    const TWrites& w = bank.Writes();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].value, 0x00);
    // Newest first: the clearing entry writes 0x00, then the setting entry writes 0x01.
    EXPECT_EQ(w[2].value, 0x01);
}

TEST_F(PortOutputQueueTest, FlushWritesWhatIsNotDueYetAndEmptiesTheQueue)
{
    FireOutputSetup(queue, Pulse(60000, 0x01, 0, 0x02, 0), true);
    FireOutputSetup(queue, Pulse(30000, 0x04, 0, 0, 0), true);
    // The 60 s pulse set 0x01 and cleared 0x02, the 30 s pulse set 0x04.
    EXPECT_EQ(bank.Register(kData), 0x05);
    queue.Flush();
    EXPECT_EQ(queue.Count(), 0);
    // Flushing clears 0x04 and sets 0x02 with bit 0 cleared, giving 0x02.
    EXPECT_EQ(bank.Register(kData), 0x02);
    queue.Clear();
    // Two fires and two flushed entries at two writes each make 8; Clear on an empty queue writes
    // nothing.
    EXPECT_EQ(bank.Writes().size(), 8u);
}

TEST_F(PortOutputQueueTest, NoResetIsDroppedWhenManyArePending)
{
    for (int i = 0; i < 150; ++i)
        FireOutputSetup(queue, Pulse(100 + i, 0x01, 0, 0, 0), true);
    EXPECT_EQ(queue.Count(), 150);
    time.clock.Advance(1000);
    queue.ProcessDue();
    EXPECT_EQ(queue.Count(), 0);
    // 150 fires and 150 resets, each writing data and control, make 600 writes.
    EXPECT_EQ(bank.Writes().size(), 600u);
    EXPECT_EQ(bank.Register(kData), 0x00);
}

TEST_F(PortOutputQueueTest, TestPulseGivesBothRegistersBackOnTheQueue)
{
    bank.SetRegister(kData, 0x5A);
    bank.SetRegister(kControl, 0x03);
    // Masks in order data set, control set, data clear, control clear: 0x5A becomes (0x5A | 0x80)
    // & ~0x0F = 0xD0, control 0x03 becomes 0x06.
    TestOutputSetup(queue, kData, 70000, 0x80, 0x04, 0x0F, 0x01);
    EXPECT_EQ(bank.Register(kData), 0xD0);
    EXPECT_EQ(bank.Register(kControl), 0x06);
    ASSERT_EQ(queue.Count(), 1);
    // A duration of 70000 is held to kMaxOutputDurationMs.
    EXPECT_EQ(queue.Entries()[0].DueMs, 12 * 3600 * 1000 + kMaxOutputDurationMs);
    time.clock.Advance(kMaxOutputDurationMs);
    queue.ProcessDue();
    // The registers get their saved values back, not the swapped masks, which would have left data
    // at 0x5F.
    EXPECT_EQ(bank.Register(kData), 0x5A);
    EXPECT_EQ(bank.Register(kControl), 0x03);

    // A zero duration writes and queues nothing.
    TestOutputSetup(queue, kData, 0, 0xFF, 0x0F, 0, 0);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(bank.Register(kData), 0x5A);
    EXPECT_EQ(bank.Register(kControl), 0x03);
}

TEST_F(PortOutputQueueTest, ASecondPulseTestOrTheEndFirstGivesTheRunningOnesRegistersBack)
{
    bank.SetRegister(kData, 0x5A);
    bank.SetRegister(kControl, 0x03);
    {
        TOutputPulseTest pulse(queue);
        pulse.Start(kData, 5000, 0x80, 0x04, 0x0F, 0x01);
        EXPECT_EQ(bank.Register(kData), 0xD0);
        // The second starts from the registers as they were before the first.
        pulse.Start(kData, 5000, 0x01, 0, 0, 0);
        // 0x5A with bit 0 set gives 0x5B; the first test's queued entry is replaced, so one
        // remains.
        EXPECT_EQ(bank.Register(kData), 0x5B);
        EXPECT_EQ(bank.Register(kControl), 0x03);
        ASSERT_EQ(queue.Count(), 1);
        // A pending change of someone else stays queued.
        queue.Add(kData, 0, 0, 0x20, 0, 0, 0);
    }
    // Leaving the scope gives the registers back and removes only the test's own entry.
    EXPECT_EQ(bank.Register(kData), 0x5A);
    EXPECT_EQ(bank.Register(kControl), 0x03);
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Entries()[0].DataSet, 0x20);

    // A test that has run out is not written again.
    queue.Clear();
    TOutputPulseTest pulse(queue);
    pulse.Start(kData, 100, 0xFF, 0, 0, 0);
    time.clock.Advance(100);
    queue.ProcessDue();
    bank.SetRegister(kData, 0x11);
    // Once its entry was written, Finish leaves the register at 0x11.
    pulse.Finish();
    EXPECT_EQ(bank.Register(kData), 0x11);
}

// Every slot active with its own duration (its number in ms), so each
// queued change tells which slot fired.
class FireOperationsTest : public PortOutputQueueTest {
protected:
    // Every slot writes zero masks, so firing changes no register and only the queue shows which
    // slots fired.
    FireOperationsTest()
    {
        for (int slot = 1; slot <= kOutputSlotCount; ++slot)
            config.Signal(slot).SetValues(true, kData, slot, 0, 0, 0, 0);
    }

    // Subtracting the current time from each entry's due time gives the slot number, as the clock
    // is never advanced and noon is far from midnight; the queue is cleared for the next case.
    std::set<int> FiredSlots()
    {
        int32_t day, now;
        time.base.CurrentDayAndMs(day, now);
        std::set<int> slots;
        for (const TPortOutputEntry& e : queue.Entries())
            slots.insert(e.DueMs - now);
        queue.Clear();
        return slots;
    }

    TTimingOutputConfiguration config;
};

TEST_F(FireOperationsTest, EachOperationFiresItsSlotsAndTrackCallLanesNever)
{
    using C = const TTimingOutputConfiguration;
    struct Case {
        const char* name;
        std::function<void(C&, TPortOutputQueue&)> fire;
        std::set<int> slots;
    };
    // Each operation with its argument and the slots it reaches, e.g. FireSF with 8 reaches slot
    // 39 and FireSplitTime with 3 and 1 reaches slot 56.
    const Case cases[] = {
        {"ProgramStart", [](C& c, auto& q) { c.FireProgramStart(q); }, {1, 2, 3}},
        {"ProgramEnd", [](C& c, auto& q) { c.FireProgramEnd(q); }, {4, 5, 6}},
        {"BeforeTiming", [](C& c, auto& q) { c.FireBeforeTiming(q); }, {7, 8, 9}},
        {"AfterTiming", [](C& c, auto& q) { c.FireAfterTiming(q); }, {10, 11, 12}},
        {"RaceStart", [](C& c, auto& q) { c.FireRaceStart(q); }, {13, 14, 15}},
        {"RaceEnd", [](C& c, auto& q) { c.FireRaceEnd(q); }, {16, 17, 18}},
        {"LightSetup 5", [](C& c, auto& q) { c.FireLightSetup(q, 5, true); }, {23}},
        {"JumpStart 2", [](C& c, auto& q) { c.FireJumpStart(q, 2, false); }, {25}},
        {"SF 8", [](C& c, auto& q) { c.FireSF(q, 8); }, {39}},
        {"SplitTime 3/1", [](C& c, auto& q) { c.FireSplitTime(q, 3, 1); }, {56}},
        {"TrackCallBegin", [](C& c, auto& q) { c.FireTrackCallBegin(q); }, {64, 65, 66}},
        {"TrackCallEnd", [](C& c, auto& q) { c.FireTrackCallEnd(q); }, {75, 76, 77}},
        {"PersBest 1", [](C& c, auto& q) { c.FirePersBest(q, 1); }, {78}},
        {"FastLap 4", [](C& c, auto& q) { c.FireFastLap(q, 4); }, {89}},
        {"LapRecord 8", [](C& c, auto& q) { c.FireLapRecord(q, 8); }, {101}},
        {"Lane 3", [](C& c, auto& q) { c.FireLane(q, 3, true); }, {104}},
        {"LowFuelWarning 5", [](C& c, auto& q) { c.FireLowFuelWarning(q, 5, true); }, {114}},
        {"OutOfFuel 6", [](C& c, auto& q) { c.FireOutOfFuel(q, 6, false); }, {123}},
        {"RefuelWait 7", [](C& c, auto& q) { c.FireRefuelWait(q, 7, true); }, {132}},
        {"Refuel 8", [](C& c, auto& q) { c.FireRefuel(q, 8, true); }, {141}},
    };
    for (const Case& c : cases) {
        c.fire(config, queue);
        EXPECT_EQ(FiredSlots(), c.slots) << c.name;
    }
    // FireSF accepts 8 but throws on 9, FireSplitTime accepts 3 as its first argument but throws
    // on 4.
    EXPECT_THROW(config.FireSF(queue, 9), ERangeError);
    EXPECT_THROW(config.FireSplitTime(queue, 4, 1), ERangeError);
}

TEST_F(FireOperationsTest, TheListFiresItsCurrentConfigurationThroughItsQueue)
{
    TAllTimingOutputConfigurations list;
    list.Add("Second")->Assign(config);
    list.SetCurrentIndex(2);
    // Without a queue set, firing the list queues nothing.
    list.FireRaceEnd();
    EXPECT_TRUE(FiredSlots().empty());
    list.SetOutputQueue(&queue);
    list.FireRaceEnd();
    list.FireSplitTime(2, 2);
    // Race end reaches slots 16 to 18 and FireSplitTime with 2 and 2 reaches slot 49, both from
    // the configuration copied in.
    EXPECT_EQ(FiredSlots(), (std::set<int>{16, 17, 18, 49}));
}

} // namespace PortOutputQueueTest
} // namespace kv::test
