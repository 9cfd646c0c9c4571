#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/LapTables.h"

namespace kv::test {

// 8 June 2024, a Saturday, as a result's day number.
constexpr int32_t kLapTableDay = 739045;
// 14:05:30 as milliseconds since midnight.
constexpr int32_t kLapTableTime = 50730000;

// Puts a table on display with these laps (ms) on this lane; null when 10
// are shown already.
inline TLapTable* AddShownTable(TLapTables& tables, const std::string& driver, uint8_t lane,
                                const std::vector<int32_t>& laps, int32_t startTime = 0)
{
    TLapTable* t = tables.AddShown(kLapTableDay, kLapTableTime, "12.0", "Porsche 917", driver, "Neo 3", "2 g",
                                   "Ortmann Moosgummi", "Parma 35", "9:27", lane, 0, startTime);
    if (t)
        for (int32_t ms : laps)
            t->AddLap(ms);
    return t;
}

// A table shown and then stored, so that it is stored table StoredCount().
inline void AddStoredTable(TLapTables& tables, const std::string& driver, const std::vector<int32_t>& laps)
{
    AddShownTable(tables, driver, 1, laps);
    tables.StoreShown(tables.ShownCount());
    tables.DeleteShown(tables.ShownCount());
}

} // namespace kv::test
