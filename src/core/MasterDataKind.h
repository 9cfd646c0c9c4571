#pragma once

#include <cstdint>

namespace kv {

// The eight kinds of material whose one-byte positions other records store,
// in the order used wherever they are handled together (lane configuration
// bytes and use flags, usage flags, fix-ups). The master data owns the
// tables; the track list's results and the lane configurations refer to them.
enum class TMasterDataKind : uint8_t { Driver, Car, Magnet, Weight, Voltage, Tyre, Controller, Gear };
constexpr int kMasterDataKindCount = 8;

} // namespace kv
