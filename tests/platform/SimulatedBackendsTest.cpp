// The simulated port bank and Racecontrol boxes, and the connection
// talking to simulated boxes in the documented framing.
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/ManualClock.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace SimulatedBackendsTest {

TEST(SimulatedPortBank, ScriptedEdgesAppearAtTheirTimes)
{
    ManualClock clock;
    TSimulatedPortBank bank(clock);
    bank.SetRegister(0x379, 0x78);
    // The scripts are given out of time order, and each still takes effect at its own time.
    bank.ScriptInput(500, 0x379, 0x38);
    bank.ScriptInput(200, kGamePort, 0xE0);
    TPortAccess ports;
    ports.Init(&bank);
    ASSERT_TRUE(ports.Granted());
    EXPECT_EQ(ports.Read(0x379), 0x78);
    // 200 ms reaches the game port's scripted time but not the 500 ms one, so 0x379 still reads
    // its set value.
    clock.Advance(200);
    EXPECT_EQ(ports.Read(kGamePort), 0xE0);
    EXPECT_EQ(ports.Read(0x379), 0x78);
    clock.Advance(300);
    EXPECT_EQ(ports.Read(0x379), 0x38);
    EXPECT_EQ(ports.Read(0x201 + 1), kUnservedPortValue);
}

// Each train ORs its bit into the register's 0x01 only while a pulse is high.
TEST(SimulatedPortBank, PulseTrainsSetTheirBitsOverTheRegister)
{
    ManualClock clock;
    TSimulatedPortBank bank(clock);
    bank.SetRegister(0x379, 0x01);
    // 3 pulses of 4 ms every 10 ms from 100 on, and one train on another bit.
    bank.ScriptPulses(0x379, 0x08, 100, 10, 4, 3);
    // This is a single pulse on bit 0x10, high from 102 to 105, so it overlaps the first train's
    // first pulse, which is high from 100 to 103.
    bank.ScriptPulses(0x379, 0x10, 102, 10, 4, 1);
    // Traced: 0x09 at 100 (0x01|0x08), 0x19 at 102 and 103 (both pulses high), 0x11 at 104 (the
    // first pulse has ended), 0x01 at 106, then 0x09 again for the pulses at 110 and 120, which
    // end at 114 and 124.
    const std::vector<std::pair<int64_t, uint8_t>> expected{
        {99, 0x01}, {100, 0x09}, {102, 0x19}, {103, 0x19}, {104, 0x11}, {106, 0x01},
        {110, 0x09}, {123, 0x09}, {124, 0x01}, {130, 0x01}};
    int64_t at = 0;
    for (const auto& [ms, value] : expected) {
        // The times in the table ascend, so the clock moves forward by the gap since the last
        // check.
        clock.Advance(ms - at);
        at = ms;
        uint8_t in = 0;
        ASSERT_TRUE(bank.In(0x379, in));
        EXPECT_EQ(in, value) << ms;
    }
    // The count covers pulses that start strictly before the given time, over both trains: none
    // before 100, one before 101, two before 103 (100 and 102), and all four (3 + 1) before 1000.
    EXPECT_EQ(bank.PulsesBefore(100), 0);
    EXPECT_EQ(bank.PulsesBefore(101), 1);
    EXPECT_EQ(bank.PulsesBefore(103), 2);
    EXPECT_EQ(bank.PulsesBefore(1000), 4);
}

TEST(SimulatedPortBank, WritesAreLoggedWithTheirTimes)
{
    ManualClock clock;
    TSimulatedPortBank bank(clock);
    TPortAccess ports;
    ports.Init(&bank);
    ports.Out(0x378, 0x0F);
    clock.Advance(40);
    ports.Out(0x27A, 0x04);
    ports.Out(0x379, 0xFF);   // the status register takes no writes
    // Each logged write holds its clock time, port and value; the refused write to 0x379 is not in
    // the log.
    EXPECT_EQ(bank.Writes(), (std::vector<TSimulatedPortBank::TWrite>{{0, 0x378, 0x0F}, {40, 0x27A, 0x04}}));
    EXPECT_EQ(ports.Read(0x378), 0x0F);
    // After Done the bank no longer reports itself as claimed.
    ports.Done();
    EXPECT_FALSE(bank.Claimed());
}

TEST(SimulatedPortBank, CanRefuseAccess)
{
    ManualClock clock;
    TSimulatedPortBank bank(clock);
    // With access refused, Init leaves the ports ungranted and reads yield nullopt instead of a
    // value.
    bank.SetGrantAccess(false);
    TPortAccess ports;
    ports.Init(&bank);
    EXPECT_FALSE(ports.Granted());
    EXPECT_EQ(ports.Read(0x379), std::nullopt);
}

class SimulatedBoxTest : public ::testing::Test {
protected:
    void Poll(int times)
    {
        for (int i = 0; i < times; ++i)
            rc.PollRacecontrolPorts();
    }

    ManualClock clock;
    // Box 0's third argument shows up as an offset of 1000 on its event stamps, as the first test
    // below checks.
    TSimulatedRacecontrolBox box0{0, clock, 1000};
    TSimulatedRacecontrolBox box2{2, clock};
    TSimulatedSerialPorts ports;
    TTimingAllInputSetups setups{"Default"};
    // rc is declared after setups and ports because members are built in declaration order, and rc
    // is given both of them.
    TRacecontrolConnection rc{setups, &ports, clock};
};

TEST_F(SimulatedBoxTest, BoxGetsItsParametersAndReportsItsEvents)
{
    // The boxes sit on serial ports 1 and 3, so channels 0 and 2 open and channel 1, with nothing
    // attached, stays closed.
    ports.Attach(1, &box0);
    ports.Attach(3, &box2);
    // This level becomes the first value of box 2's parameter frame; the other five values come
    // from the "Default" setups.
    setups.SetLevel(2, 80);
    // Only box 2 asks for its parameters, so box 0 receives no bytes at all.
    box2.Script(0, kRcMessageSendRequest);
    box2.Script(250, kRcMessageEvent, 1);
    box2.Script(400, kRcMessageClear, 1);
    box0.Script(300, kRcMessageEvent, 3);
    rc.OpenRacecontrolPorts();
    EXPECT_TRUE(rc.IsChannelOpen(0));
    EXPECT_FALSE(rc.IsChannelOpen(1));
    EXPECT_TRUE(rc.IsChannelOpen(2));

    Poll(20);
    ASSERT_EQ(box2.ReceivedParameters().size(), 1u);
    EXPECT_EQ(box2.ReceivedParameters()[0], (TParameterFrame{2, {80, 25, 7, 0, 0, 1}}));
    // The line's DTR is dropped and then raised when the port is opened.
    EXPECT_EQ(box2.DtrChanges(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(box0.ReceivedBytes().empty());

    // 300 ms passes box 2's event at 250 and box 0's event at 300.
    clock.Advance(300);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventNew[2][1], 1);
    EXPECT_EQ(rc.RacecontrolEventValue[2][1], 1200);   // 250 ms at 4.8 ticks per ms
    EXPECT_EQ(rc.RacecontrolEventNew[0][3], 1);
    // 300 ms at 4.8 ticks per ms gives 1440, added to box 0's offset of 1000.
    EXPECT_EQ(rc.RacecontrolEventValue[0][3], 1000 + 1440);
    clock.Advance(100);
    Poll(8);
    // The Clear message at 400 ms withdraws input 1's new flag.
    EXPECT_EQ(rc.RacecontrolEventNew[2][1], 0);
    EXPECT_EQ(rc.RacecontrolBoxTime(2), box2.StampAt(400));
}

TEST_F(SimulatedBoxTest, WhatABoxSaidBeforeTheLineOpenedIsGone)
{
    ports.Attach(1, &box0);
    // The event at 100 ms falls before the line opens at 500 ms, and the one at 900 ms falls after
    // it.
    box0.Script(100, kRcMessageEvent, 0);
    box0.Script(900, kRcMessageEvent, 1);
    clock.Advance(500);
    rc.OpenRacecontrolPorts();
    Poll(16);
    EXPECT_FALSE(rc.AnyEventNew());
    // This reaches 900 ms, so only input 1 fires and input 0's earlier event stays lost.
    clock.Advance(400);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventNew[0][1], 1);
    EXPECT_EQ(rc.RacecontrolEventNew[0][0], 0);
}

TEST_F(SimulatedBoxTest, NoiseOnTheLineCostsNoEvent)
{
    ports.Attach(1, &box0);
    rc.OpenRacecontrolPorts();
    // The stray bytes include a sync byte followed by garbage, and the scripted event after them
    // must still be recognised.
    box0.SendRaw({0x13, kBoxFrameSync, 0x02, 0xFF});
    box0.Script(0, kRcMessageEvent, 2);
    Poll(12);
    EXPECT_EQ(rc.RacecontrolEventNew[0][2], 1);
}

// Without power the cars stand: nothing is said, nothing is due, and what
// the script holds comes that much later, stamped with the box's own
// clock, which ran on.
TEST_F(SimulatedBoxTest, WithoutPowerTheScriptStandsAndGoesOnLater)
{
    ports.Attach(1, &box0);
    box0.Script(1000, kRcMessageEvent, 0);
    box0.Script(2000, kRcMessageEvent, 1);
    rc.OpenRacecontrolPorts();
    clock.Advance(1000);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventValue[0][0], static_cast<int32_t>(box0.StampAt(1000)));
    // After the 1000 ms event, the next scripted byte is due at 2000, 1000 ms away.
    EXPECT_EQ(box0.MsToNextByte(), 1000);

    clock.Advance(500);
    // Power goes off at 1500 ms, 500 ms before the second event, and stays off for 3000 ms.
    box0.SetPower(false);
    clock.Advance(3000);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventNew[0][1], 0);
    EXPECT_EQ(box0.MsToNextByte(), std::nullopt);
    EXPECT_EQ(box0.PowerOffMs(), 3000);

    box0.SetPower(true);
    // Power returns at 4500 ms with 500 ms of the script left, so after 499 ms one remains and the
    // event comes at 5000 (2000 + 3000).
    clock.Advance(499);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventNew[0][1], 0);
    EXPECT_EQ(box0.MsToNextByte(), 1);
    clock.Advance(1);
    EXPECT_EQ(box0.MsToNextByte(), 0);
    Poll(8);
    EXPECT_EQ(rc.RacecontrolEventNew[0][1], 1);
    EXPECT_EQ(rc.RacecontrolEventValue[0][1], static_cast<int32_t>(box0.StampAt(5000)));
}

// Each event of the demonstration boxes is withdrawn once the car has left
// the sensor; on the last lap of a round the car stops on it, long enough
// to refuel, and its next lap is that much longer. Without track power no
// event comes.
TEST(DemoRacecontrolBoxes, ASensorIsSetThenClearedAndHeldThroughAStop)
{
    ManualClock clock;
    TDemoRacecontrolBoxes demo(clock);
    TTimingAllInputSetups setups("Default");
    TRacecontrolConnection rc(setups, &demo.Ports(), clock);
    rc.OpenRacecontrolPorts();
    std::vector<int64_t> held;      // how long box 1's input 2 stayed new
    std::vector<int32_t> stamps;    // its events' stamps
    int64_t since = -1;
    // Two rounds of 27000 ms each (three 6000 ms laps plus one 9000 ms lap) and one more lap, in
    // 10 ms steps with 16 polls per step.
    for (int64_t t = 0; t < 2 * 27000 + 6000; t += 10) {
        clock.Advance(10);
        for (int i = 0; i < 16; ++i)
            rc.PollRacecontrolPorts();
        // A held time is measured from the first step with the flag set to the first step without
        // it, so it is only accurate to 10 ms, which is the tolerance used below.
        const bool set = rc.RacecontrolEventNew[1][2] != 0;
        if (set && since < 0) {
            since = t;
            stamps.push_back(rc.RacecontrolEventValue[1][2]);
        } else if (!set && since >= 0) {
            held.push_back(t - since);
            since = -1;
        }
    }
    ASSERT_GE(held.size(), 6u);
    const std::vector<int64_t> expected{40, 40, 40, 3000, 40, 40};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(held[i], expected[i], 10) << "event " << i;
    ASSERT_GE(stamps.size(), 6u);
    // The fourth lap is 3000 ms longer than 6000 because of the stop on the sensor.
    const std::vector<int32_t> laps{6000, 6000, 6000, 9000, 6000};
    for (size_t i = 0; i < laps.size(); ++i)
        EXPECT_EQ(RacecontrolTicksToMs(stamps[i + 1] - stamps[i]), laps[i]) << "lap " << i + 1;

    // What was on the wire when the power went is read first.
    demo.SetTrackPower(false);
    // Polling with the clock held still reads the bytes already sent; clearing the flags
    // afterwards leaves only events that come later.
    for (int i = 0; i < 200; ++i)
        rc.PollRacecontrolPorts();
    for (auto& box : rc.RacecontrolEventNew)
        box.fill(0);
    // Advances the clock by ms in 10 ms steps and reports whether any event became new along the
    // way.
    const auto eventWithin = [&](int64_t ms) {
        bool seen = false;
        for (int64_t t = 0; t < ms; t += 10) {
            clock.Advance(10);
            for (int i = 0; i < 16; ++i)
                rc.PollRacecontrolPorts();
            seen = seen || rc.AnyEventNew();
        }
        return seen;
    };
    // 30000 ms is longer than a whole 27000 ms round, yet no event comes without power.
    EXPECT_FALSE(eventWithin(30000));
    demo.SetTrackPower(true);
    // 7000 ms is more than one 6000 ms lap.
    EXPECT_TRUE(eventWithin(7000));
}

TEST(DemoRacecontrolBoxes, EveryInputOfEveryBoxFiresAgainAndAgain)
{
    ManualClock clock;
    TDemoRacecontrolBoxes demo(clock);
    TTimingAllInputSetups setups("Default");
    TRacecontrolConnection rc(setups, &demo.Ports(), clock);
    rc.OpenRacecontrolPorts();
    for (int round = 0; round < 2; ++round) {
        // Each round of 600 steps of 10 ms (6000 ms) starts from zero counts and expects each of
        // the 4 × 4 inputs exactly once; a flag is cleared as it is counted, so one event is never
        // counted twice.
        std::array<std::array<int, 4>, 4> seen{};
        for (int step = 0; step < 600; ++step) {
            clock.Advance(10);
            for (int i = 0; i < 10; ++i)
                rc.PollRacecontrolPorts();
            for (int b = 0; b < 4; ++b)
                for (int in = 0; in < 4; ++in)
                    if (rc.RacecontrolEventNew[b][in]) {
                        ++seen[b][in];
                        rc.RacecontrolEventNew[b][in] = 0;
                    }
        }
        for (int b = 0; b < 4; ++b)
            for (int in = 0; in < 4; ++in)
                EXPECT_EQ(seen[b][in], 1) << "round " << round << " box " << b << " input " << in;
    }
}

} // namespace SimulatedBackendsTest
} // namespace kv::test
