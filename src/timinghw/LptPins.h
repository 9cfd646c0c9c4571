#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Canvas.h"

namespace kv {

// The DB-25 connector of a parallel port. Rows: 0 data register (base),
// 1 status register (base + 1), 2 control register (base + 2); each entry
// is the pin of that register bit (bit 0 first), 0 where the bit has none.
constexpr int kLptRows = 3;
constexpr int kLptPinCount = 25;
constexpr std::array<std::array<uint8_t, 8>, kLptRows> LptPinMap{{
    {2, 3, 4, 5, 6, 7, 8, 9},
    {0, 0, 0, 15, 13, 12, 10, 11},
    {1, 14, 16, 17, 0, 0, 0, 0},
}};
// The bit number shown for bit positions 0..7.
constexpr std::array<uint8_t, 8> LptBitNumbers{0, 1, 2, 3, 4, 5, 6, 7};

// "Pin 2, Pin 9" for the set bits of the mask, by the register the port
// address stands for; "" for a mask of 0.
std::string PinListText(int32_t port, uint8_t mask);
// "Bit 4, Bit 5" for the set bits of the mask.
std::string BitListText(uint8_t mask);
// The first (row, bit) whose pin is `pin`; row and bit stay as they are
// when no register bit has that pin.
void FindPinRegister(int pin, int& row, int& bit);
// The pin of a register bit, 0 when it has none (or the position is outside the map).
int PinOfRegisterBit(int row, int bit);

// Colours of the connector picture.
constexpr uint32_t kPinInputColor = 0x02E0E0E0;   // not an output pin
constexpr uint32_t kPinUnchangedColor = 0x0000FFFF;
constexpr uint32_t kPinSetColor = 0x000000FF;
constexpr uint32_t kPinClearColor = 0x00008000;

// The output pins a signal can drive: data bits 0..7 (pins 2..9) and
// control bits 1..3 (pins 14, 16, 17).
bool IsLptOutputPin(int pin);
// A pin's colour for the masks: grey for a pin that is no output; red when
// its bit is set, green when cleared (clear wins), yellow when left alone;
// red and green change places on pins 14 and 17, whose lines the port
// hardware inverts.
TColor LptPinColor(int pin, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear, uint8_t controlClear);
// Where pin 1..25 sits in a connector picture `width` pixels wide: circles
// of width / 17 with a gap of 2, pins 1..13 in the top row and 14..25 in
// the bottom row, each row centred and filled from the right.
TRect LptPinRect(int pin, int32_t width);

// The connector picture: a trapezoid with the 25 pins, each output pin
// coloured by whether the signal sets it, clears it or leaves it.
// `allOthersCleared` counts every output bit that is not set as cleared;
// `outlineOnly` draws the outline alone.
void DrawLPTConnector(bool allOthersCleared, bool outlineOnly, ICanvas& image, uint8_t dataSet, uint8_t controlSet,
                      uint8_t dataClear, uint8_t controlClear);

} // namespace kv
