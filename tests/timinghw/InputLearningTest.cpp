// Learning runs against the simulated port bank and boxes: which signal
// wins, what is stored, and that the boxes are closed afterwards.
#include "timinghw/InputLearning.h"

#include <gtest/gtest.h>

#include "TimingHwFixture.h"
#include "platform/SimulatedPortBank.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/ManualClock.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace InputLearningTest {

class InputLearningTest : public TimingHwTest {
protected:
    InputLearningTest()
    {
        // Every port starts at 0xFF, so a scripted value below that reads as a change between
        // passes.
        for (uint16_t port : PortAddressTable)
            bank.SetRegister(port, 0xFF);
        access.Init(&bank);
        // Box index 0 to 3 is attached as serial port 1 to 4.
        for (int box = 0; box < kRacecontrolBoxes; ++box)
            ports.Attach(box + 1, &boxes[box]);
    }

    // Polls until learned or `passes` ran out, advancing the clock 10 ms a pass.
    bool Run(TInputLearning& learning, int passes = 200)
    {
        for (int i = 0; i < passes; ++i) {
            // The clock moves only after a pass that has not learned, so the return comes on the
            // first pass that sees a winning signal.
            if (learning.Poll())
                return true;
            clock.Advance(10);
        }
        return false;
    }

    ManualClock clock;
    TSimulatedPortBank bank{clock};
    TPortAccess access;
    std::array<TSimulatedRacecontrolBox, 4> boxes{TSimulatedRacecontrolBox{0, clock}, TSimulatedRacecontrolBox{1, clock},
                                                  TSimulatedRacecontrolBox{2, clock}, TSimulatedRacecontrolBox{3, clock}};
    TSimulatedSerialPorts ports;
    TTimingAllInputSetups setups{"Default"};
    TRacecontrolConnection rc{setups, &ports, clock};
};

TEST_F(InputLearningTest, ChangedPortGivesMaskLevelAndKind)
{
    struct Case {
        uint16_t port;
        uint8_t before, after;
        TLearnedPortInput expected;
    };
    // Mask is before XOR after: 0xFF ^ 0xBF = 0x40 and 0x01 ^ 0x02 = 0x03. ActiveHigh holds only
    // when every changed bit was 0 before. Port 0x201 counts as a game port and the others as
    // parallel ports.
    const Case cases[] = {
        {0x379, 0xFF, 0xBF, {0x379, 0x40, false, kInputKindParallelPort}},   // status bit 6 pulled low
        {0x201, 0xFF, 0xEF, {0x201, 0x10, false, kInputKindGamePort}},
        {0x278, 0x00, 0x05, {0x278, 0x05, true, kInputKindParallelPort}},
        {0x37A, 0x01, 0x02, {0x37A, 0x03, false, kInputKindParallelPort}},   // one of the changed bits was 1
    };
    for (const Case& c : cases) {
        TPortSnapshot before = std::array<uint8_t, kPortAddressCount>{};
        TPortSnapshot after = before;
        for (int i = 0; i < kPortAddressCount; ++i)
            if (PortAddressTable[i] == c.port) {
                (*before)[i] = c.before;
                (*after)[i] = c.after;
            }
        EXPECT_EQ(FindChangedPort(before, after), c.expected) << c.port;
    }
    // Two ports in one pass: the later in the table wins; without access nothing changes.
    TPortSnapshot a = std::array<uint8_t, kPortAddressCount>{};
    TPortSnapshot b = a;
    (*b)[0] = 1;
    (*b)[6] = 4;
    // Table indices 0 and 6 both change. Index 6, port 0x3BC, is reported.
    EXPECT_EQ(FindChangedPort(a, b)->Port, 0x3BC);
    // A missing snapshot (no port access) reports no change.
    EXPECT_FALSE(FindChangedPort(std::nullopt, b));
}

TEST_F(InputLearningTest, StartFinishTakesTheLastBoxEventAndClosesTheBoxes)
{
    // Box 1 sends channel 3, and box 2 sends channel 0 and then channel 1. Learning must take the
    // last of these, box 2 channel 1, for lane 3.
    boxes[1].Script(50, kRcMessageEvent, 3);
    boxes[2].Script(50, kRcMessageEvent, 0);
    boxes[2].Script(50, kRcMessageEvent, 1);
    bank.ScriptInput(20, 0x379, 0x00);   // ports are no start/finish inputs
    {
        TInputLearning learning(setups, &rc, access, TLearnTarget::StartFinish, 3);
        // Start/finish learning opens the box channels when it is constructed. The inner block
        // ends the learning, and that closes them again.
        EXPECT_TRUE(rc.IsChannelOpen(0));
        // Let all three events arrive before the first pass that sees them.
        clock.Advance(60);
        // Repeated polling drains every queued box message into the connection before learning
        // looks at them.
        for (int i = 0; i < 40; ++i)
            rc.PollRacecontrolPorts();
        ASSERT_TRUE(learning.Poll());
    }
    EXPECT_FALSE(rc.IsChannelOpen(0));
    EXPECT_EQ(setups.GetLaneBox(3), 2);
    EXPECT_EQ(setups.GetBoxLaneChannel(2, 3), 1);
}

TEST_F(InputLearningTest, SplitOnAPortBeatsABoxEventOfTheSamePass)
{
    setups.SetLaneBox(2, 1);
    // The port change and the box event both fall at 30 ms, and the port must win.
    bank.ScriptInput(30, 0x379, 0xBF);
    boxes[1].Script(30, kRcMessageEvent, 2);
    TInputLearning learning(setups, &rc, access, TLearnTarget::Split, 2, 1);
    clock.Advance(30);
    for (int i = 0; i < 20; ++i)
        rc.PollRacecontrolPorts();
    ASSERT_TRUE(learning.Poll());
    const TTimingInputSplitSetup& split = setups.GetCurrentSetup().Split(1);
    EXPECT_EQ(split.Kind[1], kInputKindParallelPort);
    EXPECT_EQ(split.Port[1], 0x379);
    EXPECT_EQ(split.Mask[1], 0x40);
    EXPECT_FALSE(split.ActiveHigh[1]);
    // 0x379 is 889 in decimal, the number the description shows.
    EXPECT_EQ(setups.GetSplitDescription(1, 2, 1), "Parallelport 889, Pin 10");
}

TEST_F(InputLearningTest, SplitAndRefuelListenOnlyToTheLanesBox)
{
    // Lane 1 is put on box 2. The events from box 0 at 20 ms and box 3 at 40 ms must be ignored.
    setups.SetLaneBox(1, 2);
    boxes[0].Script(20, kRcMessageEvent, 3);
    boxes[3].Script(40, kRcMessageEvent, 3);
    boxes[2].Script(200, kRcMessageEvent, 2);
    {
        TInputLearning learning(setups, &rc, access, TLearnTarget::Split, 1, 2);
        ASSERT_TRUE(Run(learning));
        // The clock has passed box 2's event time, so the earlier events from other boxes did not
        // end learning.
        EXPECT_GE(clock.MonotonicMs(), 1000000 + 200);
    }
    EXPECT_EQ(setups.GetCurrentSetup().Split(2).Kind[0], kInputKindRacecontrol);
    EXPECT_EQ(setups.GetCurrentSetup().Split(2).ChannelAt(2, 1), 2);

    boxes[2].Script(400, kRcMessageEvent, 0);
    TInputLearning refuel(setups, &rc, access, TLearnTarget::Refuel, 1, 2);
    ASSERT_TRUE(Run(refuel));
    EXPECT_EQ(setups.GetCurrentSetup().Refuel(2).Kind[0], kInputKindRacecontrol);
    EXPECT_EQ(setups.GetCurrentSetup().Refuel(2).ChannelAt(2, 1), 0);
}

TEST_F(InputLearningTest, TrackCallWatchesPortsOnlyAndLeavesTheBoxesClosed)
{
    // The box event comes first, at 10 ms. A track call must wait for the game-port change at 100
    // ms.
    boxes[0].Script(10, kRcMessageEvent, 0);
    bank.ScriptInput(100, kGamePort, 0xEF);
    TInputLearning learning(setups, &rc, access, TLearnTarget::TrackCall, 5);
    // A track call never opens the box channels.
    EXPECT_FALSE(rc.IsChannelOpen(0));
    ASSERT_TRUE(Run(learning));
    EXPECT_TRUE(setups.IsTrackCallActive(5));
    EXPECT_EQ(setups.GetTrackCallDescription(5), "Gameport , Bit 4");
}

TEST_F(InputLearningTest, WithoutPortAccessOnlyBoxesCount)
{
    // With port access withdrawn, the port change at 10 ms is never seen, and only box 0's event
    // at 300 ms counts.
    access.Done();
    bank.ScriptInput(10, 0x378, 0x00);
    setups.SetLaneBox(1, 0);
    boxes[0].Script(300, kRcMessageEvent, 1);
    TInputLearning learning(setups, &rc, access, TLearnTarget::Refuel, 1, 1);
    ASSERT_TRUE(Run(learning));
    EXPECT_EQ(setups.GetCurrentSetup().Refuel(1).Kind[0], kInputKindRacecontrol);

    TInputLearning call(setups, &rc, access, TLearnTarget::TrackCall, 1);
    // A track call listens to ports only, so without access 50 passes end with nothing learned.
    EXPECT_FALSE(Run(call, 50));
}

} // namespace InputLearningTest
} // namespace kv::test
