/*
 * These helpers describe and draw a parallel-port connector. RowOfPort maps a port address to the
 * data, status or control register row of LptPinMap. The text helpers list the pins or bit numbers
 * of a mask. LptPinColor colours output pins from the set and clear masks, and LptPinRect lays the
 * pins out in two rows. DrawLPTConnector uses both to draw an outlined shell with one ellipse per
 * pin.
 */
#include "timinghw/LptPins.h"

#include "core/Canvas.h"
#include "core/Numbers.h"

namespace kv {

namespace {

constexpr int kDataRow = 0;
constexpr int kStatusRow = 1;
constexpr int kControlRow = 2;
constexpr int kTopRowPins = 13;
constexpr int kPinGap = 2;
constexpr TColor kWhite = 0x00FFFFFF;
constexpr TColor kBlack = 0x00000000;
// The control bits that drive output pins (14, 16, 17).
constexpr uint8_t kControlOutputBits = 0x0E;

int RowOfPort(int32_t port)
{
    switch (port) {
    case 0x278:
    case 0x378:
    case 0x3BC:
        return kDataRow;
    case 0x279:
    case 0x379:
    case 0x3BD:
        return kStatusRow;
    default:
        // Any address not listed above, including unknown ones, maps to the control row.
        return kControlRow;
    }
}

// "<prefix><n>" for each set bit, joined by ", ".
template <typename NumberOf>
std::string BitItems(uint8_t mask, const char* prefix, NumberOf numberOf)
{
    std::string text;
    for (int bit = 0; bit < 8; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        // For example, mask 0x05 gives two items, for bits 0 and 2, joined as "<prefix>a,
        // <prefix>b".
        text += prefix + std::to_string(numberOf(bit));
    }
    return text;
}

} // namespace

std::string PinListText(int32_t port, uint8_t mask)
{
    const auto& pins = LptPinMap[static_cast<size_t>(RowOfPort(port))];
    return BitItems(mask, "Pin ", [&](int bit) { return pins[static_cast<size_t>(bit)]; });
}

std::string BitListText(uint8_t mask)
{
    return BitItems(mask, "Bit ", [](int bit) { return LptBitNumbers[static_cast<size_t>(bit)]; });
}

void FindPinRegister(int pin, int& row, int& bit)
{
    for (int r = 0; r < kLptRows; ++r)
        for (int b = 0; b < 8; ++b)
            if (LptPinMap[static_cast<size_t>(r)][static_cast<size_t>(b)] == pin) {
                row = r;
                bit = b;
                // When the pin is not found, row and bit keep the caller's values.
                return;
            }
}

int PinOfRegisterBit(int row, int bit)
{
    // Out-of-range arguments give 0 instead of indexing outside LptPinMap.
    if (row < 0 || row >= kLptRows || bit < 0 || bit >= 8)
        return 0;
    return LptPinMap[static_cast<size_t>(row)][static_cast<size_t>(bit)];
}

bool IsLptOutputPin(int pin)
{
    // Pins 2 to 9 are the data outputs, and 14, 16 and 17 are the control outputs.
    return (pin >= 2 && pin <= 9) || pin == 14 || pin == 16 || pin == 17;
}

TColor LptPinColor(int pin, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear, uint8_t controlClear)
{
    if (!IsLptOutputPin(pin))
        return kPinInputColor;
    int row = -1;
    int bit = -1;
    FindPinRegister(pin, row, bit);
    const uint8_t bitMask = static_cast<uint8_t>(1u << bit);
    const uint8_t set = row == kDataRow ? dataSet : controlSet;
    const uint8_t clear = row == kDataRow ? dataClear : controlClear;
    TColor color = kPinUnchangedColor;
    if (set & bitMask)
        color = kPinSetColor;
    if (clear & bitMask)
        color = kPinClearColor;
    // These two lines are inverted in the port hardware.
    if (pin == 14 || pin == 17) {
        if (color == kPinSetColor)
            color = kPinClearColor;
        else if (color == kPinClearColor)
            color = kPinSetColor;
    }
    return color;
}

TRect LptPinRect(int pin, int32_t width)
{
    // One pin cell is width/17. For example, width 170 gives c = 10, with the top row at y = 5 and
    // the bottom row at y = 5 + 10 + 2 = 17.
    const int32_t c = width / 17;
    const bool top = pin <= kTopRowPins;
    const int count = top ? kTopRowPins : kLptPinCount - kTopRowPins;
    const int i = top ? pin - 1 : pin - kTopRowPins - 1;
    const int32_t y = RoundHalfEven(c * 0.5) + (top ? 0 : c + kPinGap);
    // Each row is centred and filled from the right: its first pin is the rightmost.
    const int32_t rowWidth = count * c + (count - 1) * kPinGap;
    // With width 170 the top row is 154 wide, so pin 1 starts at x = 8 + 154 - 10 = 152 and pin 13
    // at 152 - 12 * 12 = 8.
    const int32_t x = (width - rowWidth) / 2 + rowWidth - c - i * (c + kPinGap);
    return {x, y, x + c, y + c};
}

void DrawLPTConnector(bool allOthersCleared, bool outlineOnly, ICanvas& image, uint8_t dataSet, uint8_t controlSet,
                      uint8_t dataClear, uint8_t controlClear)
{
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    image.SetBrush(kWhite);
    image.FillRect({0, 0, w, h});
    image.SetPen(kBlack);
    image.MoveTo(2, 2);
    image.LineTo(w - 3, 2);
    // The outline is a trapezoid that narrows to a tenth of the width from each side at the
    // bottom.
    image.LineTo(w - w / 10, h - 3);
    image.LineTo(w / 10 - 1, h - 3);
    image.LineTo(2, 2);
    if (outlineOnly)
        return;

    if (allOthersCleared) {
        // Every data bit not set counts as cleared. For example, dataSet 0x05 adds 0xFA to
        // dataClear.
        dataClear = static_cast<uint8_t>(dataClear | ~dataSet);
        // Only the control bits that drive output pins are forced to cleared, so other control
        // bits keep their own state.
        controlClear = static_cast<uint8_t>(controlClear | (~controlSet & kControlOutputBits));
    }

    for (int pin = 1; pin <= kLptPinCount; ++pin) {
        image.SetBrush(LptPinColor(pin, dataSet, controlSet, dataClear, controlClear));
        image.Ellipse(LptPinRect(pin, w));
    }
}

} // namespace kv
