// The machine's port backends where no real port exists: ppdev finds and
// refuses what is not a claimable parallel port, /dev/port is read and
// written at the port's offset, and access stays off without a parallel port.
#include "platform/LinuxPortIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace kv::test {
namespace LinuxPortIoTest {

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(PpdevPortIo, NoParportDevicesGrantNothing)
{
    TempDir proc;
    TempDir dev;
    TPpdevPortIo ppdev(proc.Path(), dev.Path());
    EXPECT_FALSE(ppdev.Init());
    EXPECT_TRUE(ppdev.ClaimedPorts().empty());
    uint8_t v = 0x33;
    EXPECT_FALSE(ppdev.In(0x378, v));
    EXPECT_EQ(v, 0x33);
    EXPECT_FALSE(ppdev.Out(0x378, 1));
}

TEST(PpdevPortIo, OnlyClaimableParallelPortsCount)
{
    TempDir proc;
    TempDir dev;
    // parport0 at 0x378 is a plain file (the claim fails), parport1 at a
    // serial port's address is passed over, parport2's device is missing.
    WriteText(proc.File("parport0/base-addr"), "888\t1912\n");
    WriteText(dev.File("parport0"), "");
    WriteText(proc.File("parport1/base-addr"), "1016\t0\n");
    WriteText(dev.File("parport1"), "");
    WriteText(proc.File("parport2/base-addr"), "632\n");
    WriteText(proc.File("parport3/base-addr"), "not a number\n");
    TPpdevPortIo ppdev(proc.Path(), dev.Path());
    EXPECT_FALSE(ppdev.Init());
    EXPECT_TRUE(ppdev.ClaimedPorts().empty());
}

// A file in the place of /dev/port: its byte at 0x201 is the game port.
std::string PortFile(const TempDir& dir, uint8_t gamePort)
{
    const std::string path = dir.File("port");
    std::string bytes(0x400, '\0');
    bytes[0x201] = static_cast<char>(gamePort);
    bytes[0x379] = 0x11;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(RawPortIo, ServesTheGamePortAtItsOffset)
{
    TempDir dir;
    const std::string path = PortFile(dir, 0x5C);
    TRawPortIo raw(path, false);
    EXPECT_FALSE(raw.Init());   // never a parallel port
    ASSERT_TRUE(raw.Serving());
    uint8_t v = 0;
    EXPECT_TRUE(raw.In(kGamePort, v));
    EXPECT_EQ(v, 0x5C);
    EXPECT_FALSE(raw.In(0x379, v));
    EXPECT_TRUE(raw.Out(kGamePort, 0xA7));
    EXPECT_TRUE(raw.In(kGamePort, v));
    EXPECT_EQ(v, 0xA7);
    raw.Done();
    EXPECT_FALSE(raw.Serving());
    EXPECT_FALSE(raw.In(kGamePort, v));
}

TEST(RawPortIo, MissingDeviceServesNothing)
{
    TempDir dir;
    TRawPortIo raw(dir.File("no-port"), false);
    raw.Init();
    EXPECT_FALSE(raw.Serving());
}

TEST(SystemPortIo, GamePortAloneGrantsNoAccessAndIsReleased)
{
    TempDir proc;
    TempDir dev;
    TempDir dir;
    TPpdevPortIo ppdev(proc.Path(), dev.Path());
    TRawPortIo raw(PortFile(dir, 0x5C), false);
    TSystemPortIo system(ppdev, raw);
    TPortAccess access;
    access.Init(&system);
    EXPECT_FALSE(access.Granted());
    EXPECT_FALSE(raw.Serving());
    EXPECT_EQ(access.Read(kGamePort), std::nullopt);
}

} // namespace LinuxPortIoTest
} // namespace kv::test
