#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kv {

class TBBuffer;

// The settings block of the data file: fields 1..118, each one global
// setting, in number order. Field 5 is the display-configuration section
// (slot 0 of the section table), read and written at its place by that slot.
//
// Fixed bytes: 41 int32, 41 booleans, 26 bytes, 2 singles, field 3 as
// 8 x int32 and field 19 as 8 bytes: 279 bytes. Besides field 5 the block
// holds five strings: field 51 (40 characters) and fields 60-63 (32 each).

constexpr int kSettingsFieldCount = 118;
constexpr int kSettingsStylesField = 5;
constexpr int kSettingsFixedBytes = 279;

struct TEmbeddedSection {
    bool operator==(const TEmbeddedSection&) const = default;
};

// A byte setting the file stores as a boolean (0 or 1).
struct TByteAsBoolean {
    uint8_t* Byte = nullptr;
};

// Where a field's value lives: int32 (uint32_t* for colours, stored as
// their int32 bits), boolean, byte, single, string, 8 x int32, 8 bytes.
using TSettingTarget = std::variant<TEmbeddedSection, int32_t*, uint32_t*, bool*, TByteAsBoolean, uint8_t*, float*,
                                    std::string*, std::span<int32_t, 8>, std::span<uint8_t, 8>>;
using TSettingValue = std::variant<TEmbeddedSection, int32_t, bool, uint8_t, float, std::string,
                                   std::array<int32_t, 8>, std::array<uint8_t, 8>>;

struct TSettingField {
    int Number = 0;
    TSettingTarget Target;
    // Characters kept of a string field; 0 for other kinds.
    size_t Capacity = 0;
};

// The 118 fields in file order, bound to the live settings (KVGlobals).
const std::vector<TSettingField>& SettingsBlockFields();

// One field through the stream; the embedded section is the caller's.
void WriteSettingField(TBBuffer& b, const TSettingField& field);
TSettingValue ReadSettingValue(TBBuffer& b, const TSettingField& field);
TSettingValue CurrentSettingValue(const TSettingField& field);
void ApplySettingValue(const TSettingField& field, const TSettingValue& value);

} // namespace kv
