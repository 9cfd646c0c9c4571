// The serial transport on a pseudo-terminal pair: the connection opens the
// terminal's device through QSerialPort, a simulated box speaks the
// documented framing on the other end.
#include "platform/qt/QtSerialPorts.h"
#include "platform/SimulatedRacecontrolBox.h"

#include <QApplication>
#include <QDialog>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "support/ManualClock.h"
#include "support/PseudoTerminal.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace SerialRoundTripTest {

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

TEST_F(SerialRoundTrip, ALineThatGoesAwayIsReportedOnceAndAPortThatNeverOpenedIsNot)
{
    setups.SetComPort(1, 3);   // a device that does not exist
    TSimulatedRacecontrolBox box(0, clock, 5000);
    box.Script(0, kRcMessageEvent, 1);
    rc.OpenRacecontrolPorts();
    ASSERT_TRUE(rc.IsChannelOpen(0));
    ASSERT_FALSE(rc.IsChannelOpen(1));
    ASSERT_TRUE(RunUntil(box, [&] { return rc.RacecontrolEventNew[0][1] == 1; }));
    EXPECT_TRUE(rc.TakeLostLines().empty());

    pty.HangUp();
    std::vector<int> lost;
    ASSERT_TRUE(RunUntil(box, [&] {
        for (const int com : rc.TakeLostLines())
            lost.push_back(com);
        return !lost.empty();
    }));
    EXPECT_EQ(lost, std::vector<int>{1});
    EXPECT_FALSE(rc.IsChannelOpen(0));
    // What the box said before stays; nothing more is reported.
    EXPECT_EQ(rc.RacecontrolEventNew[0][1], 1);
    for (int pass = 0; pass < 50; ++pass)
        rc.PollRacecontrolPorts();
    EXPECT_TRUE(rc.TakeLostLines().empty());
}

// The line is served by another process that sends an event and exits:
// the terminal then reads end of file for ever. The loss is reported once,
// the event stays, and the dead line is read no more.
TEST_F(SerialRoundTrip, ALineWhoseServingProcessExitsIsLostOnce)
{
    TSimulatedRacecontrolBox box(0, clock, 5000);
    box.Script(0, kRcMessageEvent, 2);
    rc.OpenRacecontrolPorts();
    ASSERT_TRUE(rc.IsChannelOpen(0));
    ASSERT_TRUE(pty.HandToChild(box.TakeBytes()));
    ASSERT_TRUE(RunUntil(box, [&] { return rc.RacecontrolEventNew[0][2] == 1; }));
    EXPECT_EQ(rc.RacecontrolEventValue[0][2], 5000);
    EXPECT_TRUE(rc.TakeLostLines().empty());

    ASSERT_TRUE(pty.EndChild());
    std::vector<int> lost;
    RunUntil(box, [&] {
        for (const int com : rc.TakeLostLines())
            lost.push_back(com);
        return !lost.empty();
    });
    EXPECT_EQ(lost, std::vector<int>{1});
    EXPECT_FALSE(rc.IsChannelOpen(0));
    EXPECT_EQ(rc.RacecontrolEventNew[0][2], 1);
    for (int pass = 0; pass < 50; ++pass)
        rc.PollRacecontrolPorts();
    EXPECT_TRUE(rc.TakeLostLines().empty());
}

// Counts the wake-ups of the serial ports' socket notifiers: each is a read
// of the line by Qt.
class NotifierWakeups : public QObject {
public:
    NotifierWakeups() { qApp->installEventFilter(this); }
    ~NotifierWakeups() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::SockAct && qobject_cast<QSocketNotifier*>(watched) &&
            qobject_cast<QSerialPort*>(watched->parent()))
            ++count;
        return false;
    }
    int count = 0;
};

// The line's far end is another process, which exits while a modal dialog
// is open and the session's loop reads nothing: the line closes there, in
// the dialog's own event loop, and Qt stops reading it; what arrived before
// the hang-up is still read afterwards.
TEST_F(SerialRoundTrip, ALineHungUpWhileAModalDialogIsOpenClosesThere)
{
    std::unique_ptr<ISerialLine> line = ports.Open(1);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(pty.HandToChild({0x12, 0x34}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->MsToNextByte() == 0; }));
    NotifierWakeups wakeups;
    QDialog dialog;
    bool closedInDialog = false;
    int wakeupsAfterClose = -1;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(pty.EndChild());
        closedInDialog = QTest::qWaitFor([&] { return line->Lost(); });
        const int atClose = wakeups.count;
        QTest::qWait(200);
        wakeupsAfterClose = wakeups.count - atClose;
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(closedInDialog);
    EXPECT_EQ(wakeupsAfterClose, 0);
    EXPECT_EQ(line->ReadByte(), std::optional<uint8_t>(0x12));
    EXPECT_EQ(line->ReadByte(), std::optional<uint8_t>(0x34));
    EXPECT_EQ(line->ReadByte(), std::nullopt);
    EXPECT_TRUE(line->Lost());
}

} // namespace SerialRoundTripTest
} // namespace kv::test
