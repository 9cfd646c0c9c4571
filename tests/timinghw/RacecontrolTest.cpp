// The Racecontrol connection: tick conversion, the framing, the library
// calls, and the connection's open/poll/close rules over scripted lines.
#include "timinghw/RCFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <map>
#include <set>

#include "support/ManualClock.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/RacecontrolLibrary.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace RacecontrolTest {

using Bytes = std::vector<uint8_t>;

// A tick count and the milliseconds RacecontrolTicksToMs must return for it; the pairs below imply
// 4.8 ticks per millisecond (48 ticks give 10 ms, 4800 give 1000).
struct TicksCase {
    int32_t ticks;
    int32_t ms;
};

class TicksToMsTest : public ::testing::TestWithParam<TicksCase> {};

// Exact halves go toward zero in both signs: 12 / 4.8 = 2.5 gives 2 and -36 / 4.8 = -7.5 gives -7.
// Other values round to the nearest: 3 / 4.8 = 0.625 gives 1 and 2 / 4.8 = 0.42 gives 0.
TEST_P(TicksToMsTest, NearestWithHalvesTowardZero)
{
    EXPECT_EQ(RacecontrolTicksToMs(GetParam().ticks), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TicksToMsTest,
                         ::testing::Values(TicksCase{48, 10}, TicksCase{-48, -10}, TicksCase{12, 2},
                                           TicksCase{36, 7}, TicksCase{60, 12}, TicksCase{-12, -2},
                                           TicksCase{-36, -7}, TicksCase{0, 0}, TicksCase{2, 0}, TicksCase{3, 1},
                                           TicksCase{-3, -1}, TicksCase{4800, 1000},
                                           TicksCase{INT32_MAX, 447392426}, TicksCase{INT32_MIN, -447392427}));

// RacecontrolElapsed(a, b) behaves as a - b taken modulo 2^32 and read as signed: 5 minus
// 0xFFFFFFFB is 10 once the counter has wrapped, and swapping the two gives -10.
TEST(RacecontrolElapsed, IsTheDifferenceAcrossTheWrap)
{
    EXPECT_EQ(TRacecontrolConnection::RacecontrolElapsed(5, 0xFFFFFFFBu), 10);
    EXPECT_EQ(TRacecontrolConnection::RacecontrolElapsed(0xFFFFFFFBu, 5), -10);
    // A later second stamp yields a small negative result, not a huge unsigned one.
    EXPECT_EQ(TRacecontrolConnection::RacecontrolElapsed(0, 1), -1);
    EXPECT_EQ(TRacecontrolConnection::RacecontrolElapsed(4800, 0), 4800);
}

// --- Framing ---------------------------------------------------------------

TEST(RacecontrolFraming, BoxFrameBytes)
{
    // A box frame is the start byte 0xA5, the two bytes of the message word, the 32-bit value low
    // byte first, and a check byte chosen so that every byte after the start byte sums to a
    // multiple of 256.
    const auto f = EncodeBoxFrame(kRcMessageEvent, 1, 3, 0x12345678);
    // 2 + 7 + 0x78 + 0x56 + 0x34 + 0x12 = 285; the check makes it 512.
    EXPECT_EQ(Bytes(f.begin(), f.end()), (Bytes{0xA5, 0x02, 0x07, 0x78, 0x56, 0x34, 0x12, 0xE3}));
}

// A parameter frame is 0x5A, 'P', the box number, six 16-bit words low byte first, and a check
// byte of the same kind (278 + 0xEA = 512).
TEST(RacecontrolFraming, ParameterFrameBytes)
{
    // MakeRacecontrolParameters(130, 50, 15) yields the words 130, 50, 15, 0, 0, 1, as the decoded
    // result below confirms.
    const auto f = EncodeParameterFrame(2, MakeRacecontrolParameters(130, 50, 15));
    // 'P' + 2 + 130 + 50 + 15 + 1 = 278; the check makes it 512.
    EXPECT_EQ(Bytes(f.begin(), f.end()),
              (Bytes{0x5A, 'P', 2, 130, 0, 50, 0, 15, 0, 0, 0, 0, 0, 1, 0, 0xEA}));
    // got is overwritten on every byte, so it ends set only if the decoder yields the frame
    // exactly on the last byte.
    THostFrameDecoder decoder;
    std::optional<TParameterFrame> got;
    for (uint8_t b : f)
        got = decoder.Feed(b);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Box, 2);
    EXPECT_EQ(got->Words, (std::array<uint16_t, 6>{130, 50, 15, 0, 0, 1}));
}

// The decoder must survive a stray start byte, drop frames with a bad check or an unused address,
// and not take 0xA5 bytes inside a value as frame starts.
TEST(RacecontrolFraming, DecoderFindsFramesInNoise)
{
    const auto good = EncodeBoxFrame(kRcMessageEvent, 0, 2, 0xA5A5A5A5);
    auto damaged = EncodeBoxFrame(kRcMessageEvent, 0, 1, 1000);
    // Flipping one bit of the value leaves the check byte wrong, so this frame must be dropped.
    damaged[4] ^= 0x01;
    auto foreign = EncodeBoxFrame(kRcMessageClear, 0, 1, 7);
    foreign[2] |= 0x40;   // address bits no box uses
    // Taking back the 0x40 just added keeps the check valid, so only the address rule can reject
    // this frame.
    foreign[7] = static_cast<uint8_t>(foreign[7] - 0x40);
    // The leading noise holds a false start byte; whatever the decoder consumes after it, it must
    // still find both good frames at the end.
    Bytes stream{0x00, 0xA5, 0x13};
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    stream.insert(stream.end(), foreign.begin(), foreign.end());
    stream.insert(stream.end(), good.begin(), good.end());
    stream.insert(stream.end(), good.begin(), good.end());

    TBoxFrameDecoder decoder;
    std::vector<TRacecontrolMessage> messages;
    for (uint8_t b : stream)
        if (auto m = decoder.Feed(b))
            messages.push_back(*m);
    // The good frame's value is 0xA5A5A5A5, so its payload bytes look like start bytes; exactly
    // two messages, both equal to this one, must come out.
    const TRacecontrolMessage expected{RacecontrolMessageWord(kRcMessageEvent, 0, 2), 0xA5A5A5A5};
    EXPECT_EQ(messages, (std::vector<TRacecontrolMessage>{expected, expected}));
}

// --- Library ---------------------------------------------------------------

int32_t FeedAll(TRacecontrolLibrary& lib, int channel, const std::array<uint8_t, kBoxFrameBytes>& frame)
{
    // Returns the status reported for the final byte; the -99 start value never survives, because
    // kBoxFrameBytes bytes are always fed.
    int32_t last = -99;
    for (uint8_t b : frame)
        last = lib.RacecontrolFeedByte(channel, b);
    return last;
}

TEST(RacecontrolLibrary, CompleteMessagesAreFetchedOnce)
{
    ManualClock clock;
    TRacecontrolLibrary lib(clock);
    const auto frame = EncodeBoxFrame(kRcMessageEvent, 2, 1, 4711);
    // Every byte but the last reports kRcFeedIncomplete; the message becomes available only on the
    // final byte.
    for (size_t i = 0; i + 1 < frame.size(); ++i)
        EXPECT_EQ(lib.RacecontrolFeedByte(2, frame[i]), kRcFeedIncomplete);
    EXPECT_EQ(lib.RacecontrolFeedByte(2, frame.back()), kRcFeedMessageComplete);
    TRacecontrolMessage m;
    ASSERT_EQ(lib.RacecontrolGetMessage(m), kRcMessageWritten);
    EXPECT_EQ(m.Word, 0x0209u);
    EXPECT_EQ(m.Value, 4711u);
    // A message is handed out once; the second fetch finds the queue empty.
    EXPECT_EQ(lib.RacecontrolGetMessage(m), kRcNoMessage);
    EXPECT_EQ(lib.RacecontrolTimerTick(), 0);
}

TEST(RacecontrolLibrary, SendRequestAsksForTheChannelsParameterFrame)
{
    ManualClock clock;
    TRacecontrolLibrary lib(clock);
    lib.RacecontrolSetup(1, MakeRacecontrolParameters(65, 25, 7));
    // Before any send request the channel has nothing queued, even though its parameters are set
    // up.
    EXPECT_EQ(lib.RacecontrolNextSendByte(1), kRcNothingToSend);
    // A send request naming box 1 on channel 1 queues that channel's parameter frame; NextSendByte
    // then returns it byte by byte until kRcNothingToSend.
    FeedAll(lib, 1, EncodeBoxFrame(kRcMessageSendRequest, 1, 0, 0));
    const auto expected = EncodeParameterFrame(1, MakeRacecontrolParameters(65, 25, 7));
    Bytes sent;
    for (int32_t v = lib.RacecontrolNextSendByte(1); v != kRcNothingToSend; v = lib.RacecontrolNextSendByte(1))
        sent.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(sent, Bytes(expected.begin(), expected.end()));
    // Channel 0 got no request, so its send queue stays empty.
    EXPECT_EQ(lib.RacecontrolNextSendByte(0), kRcNothingToSend);
}

TEST(RacecontrolLibrary, BoxTimeRunsOnFromTheLastStamp)
{
    ManualClock clock;
    TRacecontrolLibrary lib(clock);
    // With no time frame heard yet, box time counts from the library's creation: 5 ms at 4.8 ticks
    // per ms is 24 ticks.
    clock.Advance(5);
    EXPECT_EQ(lib.RacecontrolBoxTime(0), 24u);   // nothing heard yet: time since Init
    FeedAll(lib, 0, EncodeBoxFrame(kRcMessageTime, 0, 0, 0xFFFFFFF0u));
    EXPECT_EQ(lib.RacecontrolBoxTime(0), 0xFFFFFFF0u);
    // 10 ms later the time runs on 48 ticks past the stamp, and 0xFFFFFFF0 + 48 wraps to 32.
    clock.Advance(10);
    EXPECT_EQ(lib.RacecontrolBoxTime(0), 0xFFFFFFF0u + 48u);   // across the wrap
    // A frame claiming another box says nothing about this line's box.
    FeedAll(lib, 0, EncodeBoxFrame(kRcMessageTime, 1, 0, 5));
    EXPECT_EQ(lib.RacecontrolBoxTime(0), 32u);
    // Box 1 has no stamp of its own, so it counts 15 ms since creation, 72 ticks.
    EXPECT_EQ(lib.RacecontrolBoxTime(1), 72u);
}

// --- Connection ------------------------------------------------------------

// Lines whose received bytes the test queues and whose output it records.
class ScriptedPorts final : public ISerialPorts {
public:
    // Per-device state shared by every TLine opened on that device: bytes waiting to be read, a
    // log of writes and DTR changes, and counts of opens and of lines still open.
    struct Line {
        std::deque<uint8_t> in;
        std::vector<std::string> out;   // "dtr 0", "dtr 1", "byte 90"
        int opens = 0;
        int open = 0;   // lines open now
    };

    // A COM number maps to /dev/ttyS(com - 1) unless devices overrides it, which lets two COM
    // numbers name one device.
    std::string DeviceOf(int com) const override
    {
        const auto it = devices.find(com);
        return it == devices.end() ? "/dev/ttyS" + std::to_string(com - 1) : it->second;
    }
    // An unopenable device returns nullptr before lines is touched, so a failed open leaves no
    // entry; a successful one counts the open and hands back a line bound to the device's shared
    // state.
    std::unique_ptr<ISerialLine> Open(int com) override
    {
        const std::string device = DeviceOf(com);
        if (unopenable.count(device))
            return nullptr;
        ++lines[device].opens;
        // std::map keeps element references stable across inserts, so the TLine's reference stays
        // valid as other devices are added.
        return std::make_unique<TLine>(lines[device]);
    }
    void Queue(int com, const std::array<uint8_t, kBoxFrameBytes>& frame)
    {
        auto& in = lines[DeviceOf(com)].in;
        in.insert(in.end(), frame.begin(), frame.end());
    }
    // operator[] creates an empty entry for a device never opened, so calling this can make lines
    // non-empty.
    Line& LineOf(int com) { return lines[DeviceOf(com)]; }

    std::map<int, std::string> devices;
    std::set<std::string> unopenable;
    std::map<std::string, Line> lines;

private:
    class TLine final : public ISerialLine {
    public:
        // The open counter rises here and falls in the destructor, so a test can see whether the
        // connection released every line.
        explicit TLine(Line& line) : m_line(line) { ++m_line.open; }
        ~TLine() override { --m_line.open; }
        // Returns one queued byte per call, or nothing when the queue is empty, so the test
        // controls exactly which bytes each poll can read.
        std::optional<uint8_t> ReadByte() override
        {
            if (m_line.in.empty())
                return std::nullopt;
            const uint8_t b = m_line.in.front();
            m_line.in.pop_front();
            return b;
        }
        void Write(uint8_t byte) override { m_line.out.push_back("byte " + std::to_string(byte)); }
        void SetDtr(bool on) override { m_line.out.push_back(on ? "dtr 1" : "dtr 0"); }

    private:
        Line& m_line;
    };
};

// Members are built in declaration order, so clock, setups and ports exist before rc is given
// them.
class ConnectionTest : public ::testing::Test {
protected:
    // The tests below rely on an eight-byte box frame completing on the eighth poll, one byte per
    // poll.
    void Poll(int times)
    {
        for (int i = 0; i < times; ++i)
            rc.PollRacecontrolPorts();
    }

    ManualClock clock;
    TTimingAllInputSetups setups{"Default"};
    ScriptedPorts ports;
    TRacecontrolConnection rc{setups, &ports, clock};
};

TEST_F(ConnectionTest, EventSetsTheFlagAndValueOneBytePerPoll)
{
    rc.OpenRacecontrolPorts();
    // In the default set-up these tests put box n on COM n + 1, so box 2's frame is queued on COM
    // 3.
    ports.Queue(3, EncodeBoxFrame(kRcMessageEvent, 2, 3, 0x80000001u));
    // Seven polls leave the eight-byte frame one byte short, so no flag is raised yet.
    Poll(7);
    EXPECT_FALSE(rc.AnyEventNew());
    Poll(1);
    EXPECT_EQ(rc.RacecontrolEventNew[2][3], 1);
    // The value is stored as int32_t, so 0x80000001 reads back as a negative number; the cast
    // compares the same bits.
    EXPECT_EQ(rc.RacecontrolEventValue[2][3], static_cast<int32_t>(0x80000001u));
    ports.Queue(3, EncodeBoxFrame(kRcMessageClear, 2, 3, 0));
    // A clear frame for the same box and channel drops the flag but leaves the last value.
    Poll(8);
    EXPECT_FALSE(rc.AnyEventNew());
    EXPECT_EQ(rc.RacecontrolEventValue[2][3], static_cast<int32_t>(0x80000001u));
}

TEST_F(ConnectionTest, ParametersAreSentOncePerOpen)
{
    // Level 130, delay 0 and after-run 15 for box 1 become the words of its parameter frame.
    setups.SetLevel(1, 130);
    setups.SetDelay(1, 0);
    setups.SetAfterRun(1, 15);
    rc.OpenRacecontrolPorts();
    ports.Queue(2, EncodeBoxFrame(kRcMessageSendRequest, 1, 0, 0));
    ports.Queue(2, EncodeBoxFrame(kRcMessageSendRequest, 1, 0, 0));
    // Two requests in 16 polls bring only one reply: DTR low, the frame bytes, then DTR high.
    Poll(16);
    std::vector<std::string> expected{"dtr 0"};
    for (uint8_t b : EncodeParameterFrame(1, MakeRacecontrolParameters(130, 0, 15)))
        expected.push_back("byte " + std::to_string(b));
    expected.push_back("dtr 1");
    EXPECT_EQ(ports.LineOf(2).out, expected);

    rc.CloseRacecontrolPorts();
    rc.OpenRacecontrolPorts();
    ports.Queue(2, EncodeBoxFrame(kRcMessageSendRequest, 1, 0, 0));
    Poll(8);
    // After close and reopen a new request is answered again, so the log doubles; the
    // once-per-open rule starts over on each open.
    EXPECT_EQ(ports.LineOf(2).out.size(), 2 * expected.size());
}

TEST_F(ConnectionTest, MessagesNamingAnotherBoxAreIgnored)
{
    rc.OpenRacecontrolPorts();
    // On box 0's line: an event and a send request that claim box 1.
    ports.Queue(1, EncodeBoxFrame(kRcMessageEvent, 1, 2, 99));
    ports.Queue(1, EncodeBoxFrame(kRcMessageSendRequest, 1, 0, 0));
    // Neither the event nor the request names box 0, so no flag, no value and no reply appears on
    // box 0's line or on box 1's.
    Poll(16);
    EXPECT_FALSE(rc.AnyEventNew());
    EXPECT_EQ(rc.RacecontrolEventValue[1][2], 0);
    EXPECT_TRUE(ports.LineOf(1).out.empty());
    EXPECT_TRUE(ports.LineOf(2).out.empty());
}

TEST_F(ConnectionTest, BoxesWithoutAUsableComPortStayClosed)
{
    // COM 0 and COM 5 are refused without any open attempt, and COM 3 names an unopenable device
    // that box 2 (by default) and box 3 both use.
    setups.SetComPort(0, 0);
    setups.SetComPort(1, 5);
    setups.SetComPort(3, 3);   // the device box 2 holds
    ports.unopenable.insert("/dev/ttyS2");
    rc.OpenRacecontrolPorts();
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(rc.IsChannelOpen(c)) << c;
    // An empty lines map shows that no Open call succeeded for any box.
    EXPECT_TRUE(ports.lines.empty());
    // Polling and closing with every channel closed must still work.
    Poll(3);
    rc.CloseRacecontrolPorts();
}

TEST_F(ConnectionTest, SecondBoxOnAnOpenDeviceStaysSilent)
{
    // Boxes 0 and 1 on one COM port; boxes 2 and 3 on two COM ports that
    // are the same device.
    setups.SetComPort(1, 1);
    // COM 4 is mapped onto COM 3's device, so box 3 shares box 2's device while box 1 shares box
    // 0's COM 1.
    ports.devices[4] = "/dev/ttyS2";
    rc.OpenRacecontrolPorts();
    // Only the first box on a device gets the line; the later one stays closed rather than opening
    // the device twice.
    EXPECT_TRUE(rc.IsChannelOpen(0));
    EXPECT_FALSE(rc.IsChannelOpen(1));
    EXPECT_TRUE(rc.IsChannelOpen(2));
    EXPECT_FALSE(rc.IsChannelOpen(3));
    // Each shared device was opened exactly once.
    EXPECT_EQ(ports.LineOf(1).opens, 1);
    EXPECT_EQ(ports.LineOf(3).opens, 1);
    rc.CloseRacecontrolPorts();
    // Closing destroys the lines, so no device is left open.
    EXPECT_EQ(ports.LineOf(1).open, 0);
    EXPECT_EQ(ports.LineOf(3).open, 0);
}

TEST_F(ConnectionTest, FlushLeavesNoEventNew)
{
    rc.OpenRacecontrolPorts();
    ports.Queue(1, EncodeBoxFrame(kRcMessageEvent, 0, 1, 10));
    ports.Queue(1, EncodeBoxFrame(kRcMessageEvent, 0, 2, 20));
    // Flushing reads the queued input through, so the latest value (20) is stored but no new-event
    // flag stays set.
    rc.FlushRacecontrolInput();
    EXPECT_FALSE(rc.AnyEventNew());
    EXPECT_EQ(rc.RacecontrolEventValue[0][2], 20);
}

TEST_F(ConnectionTest, OpeningClearsTheFlagsAndKeepsTheValues)
{
    rc.OpenRacecontrolPorts();
    ports.Queue(4, EncodeBoxFrame(kRcMessageEvent, 3, 0, 1234));
    Poll(8);
    ASSERT_EQ(rc.RacecontrolEventNew[3][0], 1);
    rc.CloseRacecontrolPorts();
    // Reopening clears the new-event flags; the values from before the close remain.
    rc.OpenRacecontrolPorts();
    EXPECT_FALSE(rc.AnyEventNew());
    EXPECT_EQ(rc.RacecontrolEventValue[3][0], 1234);
}

TEST_F(ConnectionTest, BoxTimeFollowsTheBoxsStamps)
{
    rc.OpenRacecontrolPorts();
    // The event's value serves as box 1's time stamp; 100 ms later its box time is 1000 + 100 ×
    // 4.8 = 1480 ticks.
    ports.Queue(2, EncodeBoxFrame(kRcMessageEvent, 1, 0, 1000));
    Poll(8);
    clock.Advance(100);
    EXPECT_EQ(rc.RacecontrolBoxTime(1), 1480u);
    const auto stamp = static_cast<uint32_t>(rc.RacecontrolEventValue[1][0]);
    // The elapsed ticks between box time and stamp convert back to the 100 ms the clock moved.
    EXPECT_EQ(RacecontrolTicksToMs(TRacecontrolConnection::RacecontrolElapsed(rc.RacecontrolBoxTime(1), stamp)), 100);
}

} // namespace RacecontrolTest
} // namespace kv::test
