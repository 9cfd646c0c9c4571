#pragma once

#include <cstdint>

#include "core/MasterDataKind.h"

namespace kv {

// The racing material of one lane, result or choice: a position in each of
// the eight material tables (0 = none), fields in kind order. Stored forms
// write the fields in their own order; this only holds them together.
struct TMaterialSet {
    uint8_t Driver = 0;
    uint8_t Car = 0;
    uint8_t Magnet = 0;
    uint8_t Weight = 0;
    uint8_t Voltage = 0;
    uint8_t Tyre = 0;
    uint8_t Controller = 0;
    uint8_t Gear = 0;

    bool operator==(const TMaterialSet&) const = default;

    // The field of `kind`; ERangeError for a value outside the kinds.
    uint8_t& Of(TMasterDataKind kind)
    {
        return MaterialField(kind, Driver, Car, Magnet, Weight, Voltage, Tyre, Controller, Gear);
    }
    uint8_t Of(TMasterDataKind kind) const { return const_cast<TMaterialSet*>(this)->Of(kind); }
};

} // namespace kv
