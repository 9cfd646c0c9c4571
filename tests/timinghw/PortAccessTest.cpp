// Port access: reads and writes reach a backend only once it granted
// access; the pin map's texts and the connector picture.
#include "timinghw/PortAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PixelImage.h"
#include "timinghw/LptPins.h"

namespace kv::test {
namespace PortAccessTest {

// Serves the parallel port at 0x378 and logs what it is asked.
class RecordingPorts final : public IPortIo {
public:
    bool Init() override
    {
        log.push_back("init");
        return grant;
    }
    void Done() override { log.push_back("done"); }
    bool In(uint16_t port, uint8_t& value) override
    {
        log.push_back("in " + std::to_string(port));
        if (port < 0x378 || port > 0x37A)
            return false;
        value = 0x5A;
        return true;
    }
    bool Out(uint16_t port, uint8_t value) override
    {
        log.push_back("out " + std::to_string(port) + "=" + std::to_string(value));
        return port == 0x378;
    }
    bool grant = true;
    std::vector<std::string> log;
};

TEST(PortAccess, WithoutABackendThereIsNoAccess)
{
    TPortAccess ports;
    ports.Init(nullptr);
    EXPECT_FALSE(ports.Granted());
    EXPECT_EQ(ports.Read(0x379), std::nullopt);
    EXPECT_EQ(ports.In(0x379), kUnservedPortValue);
    ports.Out(0x378, 1);
    ports.Done();
}

TEST(PortAccess, NothingReachesABackendThatGrantedNothing)
{
    RecordingPorts backend;
    backend.grant = false;
    TPortAccess ports;
    EXPECT_EQ(ports.Read(0x378), std::nullopt);   // before Init
    ports.Init(&backend);
    EXPECT_FALSE(ports.Granted());
    EXPECT_EQ(ports.Read(0x378), std::nullopt);
    ports.Out(0x378, 7);
    ports.Done();
    // What it claimed is given back at once; no read or write ever came.
    EXPECT_EQ(backend.log, (std::vector<std::string>{"init", "done"}));
}

TEST(PortAccess, GrantedAccessReadsServedAddressesAndAConstantElsewhere)
{
    RecordingPorts backend;
    TPortAccess ports;
    ports.Init(&backend);
    ASSERT_TRUE(ports.Granted());
    EXPECT_EQ(ports.Read(0x379), 0x5A);
    EXPECT_EQ(ports.Read(kGamePort), kUnservedPortValue);
    ports.Out(0x378, 3);
    ports.Done();
    EXPECT_FALSE(ports.Granted());
    ports.Done();
    EXPECT_EQ(backend.log, (std::vector<std::string>{"init", "in 889", "in 513", "out 888=3", "done"}));
}

TEST(PortAccess, AddressTableKeepsItsOrder)
{
    const std::vector<uint16_t> expected{0x278, 0x279, 0x27A, 0x378, 0x379, 0x37A, 0x3BC, 0x3BD, 0x3BE, 0x201};
    EXPECT_EQ(std::vector<uint16_t>(PortAddressTable.begin(), PortAddressTable.end()), expected);
}

// --- Pins -------------------------------------------------------------------

struct PinTextCase {
    int32_t port;
    uint8_t mask;
    const char* text;
};

class PinListTextTest : public ::testing::TestWithParam<PinTextCase> {};

TEST_P(PinListTextTest, NamesThePinsOfTheRegister)
{
    EXPECT_EQ(PinListText(GetParam().port, GetParam().mask), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Pins, PinListTextTest,
                         ::testing::Values(PinTextCase{0x378, 0x81, "Pin 2, Pin 9"},
                                           PinTextCase{0x37A, 0x06, "Pin 14, Pin 16"},
                                           PinTextCase{0x378, 0x00, ""}, PinTextCase{0x379, 0x40, "Pin 10"},
                                           PinTextCase{0x3BD, 0xF8, "Pin 15, Pin 13, Pin 12, Pin 10, Pin 11"},
                                           PinTextCase{0x279, 0x07, "Pin 0, Pin 0, Pin 0"},
                                           PinTextCase{0x201, 0x09, "Pin 1, Pin 17"}));

TEST(LptPins, BitTextsAndRegisterLookups)
{
    EXPECT_EQ(BitListText(0x30), "Bit 4, Bit 5");
    EXPECT_EQ(BitListText(0), "");
    int row = 9;
    int bit = 9;
    FindPinRegister(10, row, bit);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(bit, 6);
    FindPinRegister(1, row, bit);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(bit, 0);
    FindPinRegister(26, row, bit);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(PinOfRegisterBit(1, 3), 15);
    EXPECT_EQ(PinOfRegisterBit(1, 0), 0);
    EXPECT_EQ(PinOfRegisterBit(3, 0), 0);
}

// The picture at width 170: pins of diameter 10, the top row's tops at 5,
// pin 1 rightmost at x 152, each next pin 12 further left; the bottom row
// 12 below with pin 14 at x 146.
TPoint PinCentre(int pin)
{
    if (pin <= 13)
        return {152 - (pin - 1) * 12 + 5, 10};
    return {146 - (pin - 14) * 12 + 5, 22};
}

constexpr TColor kGrey = kPinInputColor & 0x00FFFFFF;

TEST(LptPins, ConnectorColoursEachPinBySetAndClearMasks)
{
    TPixelImage image(170, 50);
    // data: bit 0 set (pin 2), bit 1 cleared (pin 3), bit 2 both (pin 4);
    // control: bit 1 set (pin 14), bit 2 set (pin 16), bit 3 cleared (pin 17).
    DrawLPTConnector(false, false, image, 0x05, 0x06, 0x06, 0x08);
    EXPECT_EQ(image.Pixel(PinCentre(2).x, PinCentre(2).y), kPinSetColor);
    EXPECT_EQ(image.Pixel(PinCentre(3).x, PinCentre(3).y), kPinClearColor);
    EXPECT_EQ(image.Pixel(PinCentre(4).x, PinCentre(4).y), kPinClearColor);
    EXPECT_EQ(image.Pixel(PinCentre(9).x, PinCentre(9).y), kPinUnchangedColor);
    // Pins 14 and 17 are inverted lines: their colours swap.
    EXPECT_EQ(image.Pixel(PinCentre(14).x, PinCentre(14).y), kPinClearColor);
    EXPECT_EQ(image.Pixel(PinCentre(16).x, PinCentre(16).y), kPinSetColor);
    EXPECT_EQ(image.Pixel(PinCentre(17).x, PinCentre(17).y), kPinSetColor);
    for (int pin : {1, 10, 13, 15, 18, 25})
        EXPECT_EQ(image.Pixel(PinCentre(pin).x, PinCentre(pin).y), kGrey) << pin;
    EXPECT_EQ(image.Pixel(2, 2), 0u);
    EXPECT_EQ(image.Pixel(85, 47), 0u);   // the bottom edge at height - 3
    EXPECT_EQ(image.Pixel(85, 30), TPixelImage::kWhite);
}

TEST(LptPins, EverythingNotSetCountsAsClearedWhenAsked)
{
    TPixelImage image(170, 50);
    DrawLPTConnector(true, false, image, 0x01, 0x02, 0x00, 0x00);
    EXPECT_EQ(image.Pixel(PinCentre(2).x, PinCentre(2).y), kPinSetColor);
    EXPECT_EQ(image.Pixel(PinCentre(9).x, PinCentre(9).y), kPinClearColor);
    EXPECT_EQ(image.Pixel(PinCentre(14).x, PinCentre(14).y), kPinClearColor);   // set, swapped
    EXPECT_EQ(image.Pixel(PinCentre(16).x, PinCentre(16).y), kPinClearColor);
    EXPECT_EQ(image.Pixel(PinCentre(17).x, PinCentre(17).y), kPinSetColor);     // cleared, swapped
    EXPECT_EQ(image.Pixel(PinCentre(1).x, PinCentre(1).y), kGrey);
}

TEST(LptPins, OutlineOnlyDrawsNoPins)
{
    TPixelImage image(170, 50, 0x123456);
    DrawLPTConnector(false, true, image, 0xFF, 0x0F, 0, 0);
    EXPECT_EQ(image.Pixel(PinCentre(2).x, PinCentre(2).y), TPixelImage::kWhite);
    EXPECT_EQ(image.Pixel(0, 0), TPixelImage::kWhite);
    EXPECT_EQ(image.Pixel(2, 2), 0u);
}

TEST(LptPins, RowTopIsHalfADiameterRoundedToEven)
{
    // Width 221: diameter 13, half of it 6.5 gives 6.
    TPixelImage image(221, 60);
    DrawLPTConnector(false, false, image, 0, 0, 0, 0);
    const int32_t rowWidth = 13 * 13 + 12 * 2;
    const int32_t pin1Centre = (221 - rowWidth) / 2 + rowWidth - 13 + 6;
    EXPECT_EQ(image.Pixel(pin1Centre, 5), TPixelImage::kWhite);
    EXPECT_EQ(image.Pixel(pin1Centre, 6), 0u);
}

} // namespace PortAccessTest
} // namespace kv::test
