// The serial transport on a pseudo-terminal pair: the connection opens the
// terminal's device through QSerialPort, a simulated box speaks the
// documented framing on the other end.
#include "platform/QtSerialPorts.h"
#include "platform/SimulatedRacecontrolBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "support/ManualClock.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace {

// The controlling side of a pseudo-terminal, with the path of its device.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            if (const char* name = ::ptsname(m_master))
                m_device = name;
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Device() const { return m_device; }

    // The box's bytes to the program, the program's bytes to the box.
    void Exchange(TSimulatedRacecontrolBox& box)
    {
        const std::vector<uint8_t> out = box.TakeBytes();
        if (!out.empty()) {
            ASSERT_EQ(::write(m_master, out.data(), out.size()), static_cast<ssize_t>(out.size()));
        }
        uint8_t in[64];
        ssize_t n = 0;
        while ((n = ::read(m_master, in, sizeof in)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                box.Receive(in[i]);
    }

private:
    int m_master = -1;
    std::string m_device;
};

class SerialRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(pty.Device().empty()) << "no pseudo-terminal: " << std::strerror(errno); }

    // Lets the box and the program talk until `done` or a few thousand passes.
    template <typename Done>
    bool RunUntil(TSimulatedRacecontrolBox& box, Done done)
    {
        for (int pass = 0; pass < 5000; ++pass) {
            pty.Exchange(box);
            rc.PollRacecontrolPorts();
            if (done())
                return true;
            if (pass % 100 == 99)
                ::usleep(1000);
        }
        return false;
    }

    PseudoTerminal pty;
    ManualClock clock;
    TTimingAllInputSetups setups{"Default"};
    // COM1 and COM2 are both the terminal's device.
    TQtSerialPorts ports{[this](int com) { return com <= 2 ? pty.Device() : std::string("/nonexistent/ttyS9"); }};
    TRacecontrolConnection rc{setups, &ports, clock};
};

TEST_F(SerialRoundTrip, BoxGetsItsParametersAndItsEventArrives)
{
    setups.SetLevel(0, 100);
    setups.SetDelay(0, 12);
    setups.SetAfterRun(0, 3);
    TSimulatedRacecontrolBox box(0, clock, 5000);
    box.Script(0, kRcMessageSendRequest);
    box.Script(0, kRcMessageSendRequest);
    box.Script(125, kRcMessageEvent, 3);
    rc.OpenRacecontrolPorts();
    ASSERT_TRUE(rc.IsChannelOpen(0));
    // The second box on the same device stays closed; COM3 and COM4 don't exist.
    EXPECT_FALSE(rc.IsChannelOpen(1));
    EXPECT_FALSE(rc.IsChannelOpen(2));
    EXPECT_FALSE(rc.IsChannelOpen(3));

    ASSERT_TRUE(RunUntil(box, [&] { return !box.ReceivedParameters().empty(); }));
    clock.Advance(125);
    ASSERT_TRUE(RunUntil(box, [&] { return rc.RacecontrolEventNew[0][3] == 1; }));
    EXPECT_EQ(rc.RacecontrolEventValue[0][3], 5000 + 600);
    // The second request in the same open sent nothing more.
    EXPECT_EQ(box.ReceivedParameters(), (std::vector<TParameterFrame>{{0, {100, 12, 3, 0, 0, 1}}}));
    EXPECT_EQ(box.ReceivedBytes().size(), kHostFrameBytes);
}

TEST_F(SerialRoundTrip, WordsOfAnotherBoxOnTheSharedLineAreIgnored)
{
    setups.SetComPort(1, 1);
    TSimulatedRacecontrolBox box(1, clock);   // speaks as box 1 on box 0's line
    box.Script(0, kRcMessageSendRequest);
    box.Script(0, kRcMessageEvent, 2);
    TSimulatedRacecontrolBox marker(0, clock);
    marker.Script(0, kRcMessageEvent, 0);
    rc.OpenRacecontrolPorts();
    ASSERT_TRUE(rc.IsChannelOpen(0));
    EXPECT_FALSE(rc.IsChannelOpen(1));
    // Box 1's words, then one of box 0's to know they have all been read.
    ASSERT_TRUE(RunUntil(box, [&] { return box.TakeBytes().empty(); }));
    ASSERT_TRUE(RunUntil(marker, [&] { return rc.RacecontrolEventNew[0][0] == 1; }));
    EXPECT_EQ(rc.RacecontrolEventNew[1][2], 0);
    EXPECT_TRUE(box.ReceivedBytes().empty());
    EXPECT_TRUE(marker.ReceivedBytes().empty());
}

} // namespace
} // namespace kv::test
