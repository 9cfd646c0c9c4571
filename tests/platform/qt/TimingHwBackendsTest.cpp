// The timing hardware's backends follow this machine's preferences.
#include "platform/qt/TimingHwBackends.h"

#include <QString>
#include <gtest/gtest.h>

#include "platform/LinuxPortIo.h"
#include "platform/qt/QSettingsPreferenceStore.h"
#include "platform/SimulatedPortBank.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "timinghw/SerialLines.h"

namespace kv::test {
namespace TimingHwBackendsTest {

class TimingHwBackendsTest : public ::testing::Test {
protected:
    TempDir dir;
    QSettingsPreferenceStore prefs{QString::fromStdString(dir.File("prefs.ini"))};
    ManualClock clock;
};

TEST_F(TimingHwBackendsTest, ComPortsAreTheSerialDevicesUnlessChosenOtherwise)
{
    // With no preference set, COM n maps to /dev/ttyS followed by n minus one, so COM1 is ttyS0
    // and COM4 is ttyS3.
    EXPECT_EQ(ComDevicePath(prefs, 1), "/dev/ttyS0");
    EXPECT_EQ(ComDevicePath(prefs, 4), "/dev/ttyS3");
    // A text preference named after the port overrides the default for that port only, and the
    // backends' serial lines follow it too.
    ASSERT_TRUE(prefs.WriteText("COM2", "/dev/ttyUSB0"));
    EXPECT_EQ(ComDevicePath(prefs, 2), "/dev/ttyUSB0");
    TTimingHwBackends backends(prefs, clock);
    EXPECT_EQ(backends.SerialLines().DeviceOf(2), "/dev/ttyUSB0");
    EXPECT_EQ(backends.SerialLines().DeviceOf(3), "/dev/ttyS2");
    // Port 0 has no device and yields an empty name.
    EXPECT_EQ(backends.SerialLines().DeviceOf(0), "");
    // Without a backend preference, Ports is the system port I/O.
    EXPECT_NE(dynamic_cast<TSystemPortIo*>(backends.Ports()), nullptr);
}

TEST_F(TimingHwBackendsTest, DemonstrationUsesTheSimulatedBankAndBoxes)
{
    ASSERT_TRUE(prefs.WriteInteger(kPrefPortBackend, static_cast<int>(TPortBackendChoice::Simulated)));
    ASSERT_TRUE(prefs.WriteInteger(kPrefBoxLines, static_cast<int>(TBoxLineChoice::Simulated)));
    TTimingHwBackends backends(prefs, clock);
    ASSERT_NE(dynamic_cast<TSimulatedPortBank*>(backends.Ports()), nullptr);
    EXPECT_TRUE(backends.Ports()->Init());
    // Simulated boxes count from 0, so port 1 is box 0.
    EXPECT_EQ(backends.SerialLines().DeviceOf(1), "simulated box 0");
    EXPECT_NE(backends.SerialLines().Open(4), nullptr);
}

TEST_F(TimingHwBackendsTest, NoPortsWhenToldSo)
{
    ASSERT_TRUE(prefs.WriteInteger(kPrefPortBackend, static_cast<int>(TPortBackendChoice::None)));
    TTimingHwBackends backends(prefs, clock);
    // With the None choice there is no port backend, and Ports returns null.
    EXPECT_EQ(backends.Ports(), nullptr);
}

} // namespace TimingHwBackendsTest
} // namespace kv::test
