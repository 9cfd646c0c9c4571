#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/DatSections.h"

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
    // A byte field's highest meaningful value: one stored above it is read as 0.
    uint8_t ByteLimit = 0xFF;
};

// The 118 fields in file order, bound to the live settings (KVGlobals).
const std::vector<TSettingField>& SettingsBlockFields();

// One field through the stream; the embedded section is the caller's.
void WriteSettingField(TBBuffer& b, const TSettingField& field);
TSettingValue ReadSettingValue(TBBuffer& b, const TSettingField& field);
TSettingValue CurrentSettingValue(const TSettingField& field);
void ApplySettingValue(const TSettingField& field, const TSettingValue& value);

// How an older version stores a field that the current block holds wider or
// differently.
enum class TSettingWidth : uint8_t {
    Current,
    Byte,            // an int32 field stored as one byte
    FourLanes,       // field 3 as 4 x int32: lanes 1-4, and again as lanes 5-8
    FourBytes,       // field 19 as 4 bytes: bytes 5-8 keep their values
    OldSignalSource, // field 17 as stored up to 010014: 4 (random input) becomes 1, anything else 0
};

// Items of the older blocks that the current one has no place for: read and dropped.
enum class TOlderItem : uint8_t { Byte, Boolean, Int32 };

// One step of reading a settings block: a field, a data-file section read at
// that place (the display configurations at field 5, the fast-lap flags and
// the oldest box bytes), or an older item.
struct TSettingOp {
    enum class Kind : uint8_t { Field, Section, Older };
    Kind What = Kind::Field;
    int Field = 0;
    TSettingWidth Width = TSettingWidth::Current;
    TDatSlot Slot = TDatSlot::DisplayConfigs;
    TOlderItem Older = TOlderItem::Byte;
};

// The settings block of a version in reading order; the current version's
// is fields 1..118 with the display configurations at field 5.
const std::vector<TSettingOp>& SettingsLayout(TDatVersion version);

// Reads one field as a version stores it; the value is the field's current kind.
TSettingValue ReadSettingValueAs(TBBuffer& b, const TSettingField& field, TSettingWidth width);
void SkipOlderItem(TBBuffer& b, TOlderItem item);
// The field of that number (1..118).
const TSettingField& SettingField(int number);

} // namespace kv
