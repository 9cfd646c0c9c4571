#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Errors.h"

namespace kv {

// The eight kinds of material whose one-byte positions other records store,
// in the order used wherever they are handled together (lane configuration
// bytes and use flags, usage flags, fix-ups). The master data owns the
// tables; the track list's results and the lane configurations refer to them.
enum class TMasterDataKind : uint8_t { Driver, Car, Magnet, Weight, Voltage, Tyre, Controller, Gear };
constexpr int kMasterDataKindCount = 8;

// The one of a record's eight material fields that holds `kind`, given in
// the order of the kinds (records name their fields in their own way).
template <class Field>
Field& MaterialField(TMasterDataKind kind, Field& driver, Field& car, Field& magnet, Field& weight, Field& voltage,
                     Field& tyre, Field& controller, Field& gear)
{
    Field* const fields[kMasterDataKindCount] = {&driver, &car, &magnet, &weight, &voltage, &tyre, &controller, &gear};
    const auto i = static_cast<size_t>(kind);
    if (i >= static_cast<size_t>(kMasterDataKindCount))
        throw ERangeError("material kind");
    return *fields[i];
}

} // namespace kv
