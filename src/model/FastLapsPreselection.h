#pragma once

#include <cstdint>

namespace kv {

// What the fast-lap viewer opens on: the track and, for the lane and each
// filter list, the row to select (0 = all or any, else the lane number or
// the 1-based entry of that table). Named fields, so that callers cannot
// mix up the order of the kinds.
struct TFastLapsPreselection {
    int32_t Track = 1;
    int Lane = 0;
    int Car = 0;
    int CarType = 0;
    int Driver = 0;
    int Magnet = 0;
    int Weight = 0;
    int Voltage = 0;
    int Tyre = 0;
    int Controller = 0;
    int Gear = 0;

    bool operator==(const TFastLapsPreselection&) const = default;
};

} // namespace kv
