#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ExchangeSort.h"
#include "core/HeapPages.h"
#include "core/MasterDataKind.h"
#include "model/MaterialSet.h"

// A track's fast-lap table: records 1..Count, packed, at most
// kMaxFastLapRecords. Records are found by their 1-based position; a full
// table makes room by thinning the over-represented set-up.
//
// Stored record (current form), little-endian: Type byte, Mode byte, Laps,
// Date, LapTime int32, Car, Driver, Magnet, Weight, Voltage, Tyre,
// Controller, Gear, Lane byte, SplitCount byte, SplitCount × int32:
// 24 + 4 × SplitCount bytes. The older form stops after Lane (23 bytes).

namespace kv {

class TBBuffer;
class TSimpleByteCollection;
class TSimpleIntegerCollection;

constexpr int32_t kMaxFastLapRecords = 1500;
constexpr int32_t kMaxFastLapSplits = 3;
constexpr int32_t kDefaultMaxNumFastLaps = 1000;

// Record types and the filters' "any".
constexpr uint8_t kFastLapSingle = 0;
constexpr uint8_t kFastLapAverage = 1;
constexpr uint8_t kFastLapAnyType = 2;

// Laps relation of the filters (for averages).
constexpr int32_t kLapsAny = 0;
constexpr int32_t kLapsAtMost = 1;
constexpr int32_t kLapsEqual = 2;
constexpr int32_t kLapsAtLeast = 3;

struct TFastLap {
    uint8_t Type = kFastLapSingle;
    uint8_t Mode = 0;
    int32_t Laps = 0;
    int32_t Date = 0;
    int32_t LapTime = 0;
    TMaterialSet Material;
    uint8_t Lane = 0;
    uint8_t SplitCount = 0;
    std::array<int32_t, kMaxFastLapSplits> Splits{};   // Splits[0] is split 1

    bool operator==(const TFastLap&) const = default;
};

// The set-up of a record: what pruning groups by and searches with.
struct TFastLapKey {
    uint8_t Type = 0;
    TMaterialSet Material;
    uint8_t Lane = 0;

    bool operator==(const TFastLapKey&) const = default;
    static TFastLapKey Of(const TFastLap& r);
};

// Criteria of the list filter: an empty list passes nothing, a list that
// holds 0 passes everything, a list not given (null) passes everything.
struct TFastLapListFilter {
    uint8_t Type = kFastLapAnyType;
    const TSimpleByteCollection* Mode = nullptr;
    int32_t LapsRelation = kLapsAny;
    int32_t LapsValue = 0;
    const TSimpleIntegerCollection* Date = nullptr;
    const TSimpleByteCollection* Car = nullptr;
    const TSimpleByteCollection* Driver = nullptr;
    const TSimpleByteCollection* Magnet = nullptr;
    const TSimpleByteCollection* Weight = nullptr;
    const TSimpleByteCollection* Voltage = nullptr;
    const TSimpleByteCollection* Tyre = nullptr;
    const TSimpleByteCollection* Controller = nullptr;
    const TSimpleByteCollection* Gear = nullptr;
    const TSimpleByteCollection* Lane = nullptr;
};

// Criteria of the single-value filter: 0 means any (Type 2 any).
struct TFastLapExactFilter {
    uint8_t Type = kFastLapAnyType;
    uint8_t Mode = 0;
    int32_t LapsRelation = kLapsAny;
    int32_t LapsValue = 0;
    TMaterialSet Material;
    uint8_t Lane = 0;

    static TFastLapExactFilter OfKey(const TFastLapKey& key);
};

// The result of a filter: record positions in table order.
class TFastLapContainer {
public:
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Entry 1..Count(); ERangeError outside.
    int32_t Items(int32_t i) const;
    void Add(int32_t index);

private:
    std::vector<int32_t> m_items;
};

class TFastLaps {
public:
    TFastLaps() = default;

    void Init();
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    bool Sorted() const { return m_sorted; }
    // Record 1..Count(); ERangeError outside.
    const TFastLap& Records(int32_t i) const;
    TFastLap& Records(int32_t i);

    // Adds a session's lap or average. A table holding maxRecords or more
    // first thins itself and takes the new record only when that freed a
    // place. The caller sorts afterwards. Returns whether it was added.
    bool AddFastLap(const TFastLap& record, int32_t maxRecords);
    // The same with the program's setting MaxNumFastLaps.
    bool AddFastLap(const TFastLap& record);
    // Stores the record at Count() + 1 and clears Sorted; ERangeError when
    // the table is at its capacity.
    void Append(const TFastLap& record);
    void Sort();
    void Delete(int32_t i);
    void Clear();

    // Master-data fix-ups.
    void DeleteMaterial(TMasterDataKind kind, int k);
    void SwapMaterial(TMasterDataKind kind, int a, int b);
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf);

    // Deletes every record of the lane; other lanes keep their numbers.
    void DeleteLane(int lane);
    // Every value above 0 replaces that field in every record.
    void ChangeAll(int32_t car, int32_t driver, int32_t magnet, int32_t weight, int32_t voltage, int32_t tyres,
                   int32_t controller, int32_t gear, int32_t lane);

    int32_t GetBestLapTime() const;
    int32_t GetBestAverageTime() const;

    // From cursor + 1 upwards: the first passing record (cursor left on it),
    // or 0 with the cursor past Count().
    int32_t FindNext(int32_t& cursor, const TFastLapListFilter& f) const;
    int32_t FindNextFrom(int32_t cursor, const TFastLapListFilter& f) const { return FindNext(cursor, f); }
    TFastLapContainer Filter(const TFastLapListFilter& f) const;
    int32_t FindNextExact(int32_t& cursor, const TFastLapExactFilter& f) const;
    int32_t FindNextExactFrom(int32_t cursor, const TFastLapExactFilter& f) const
    {
        return FindNextExact(cursor, f);
    }
    // From cursor - 1 downwards; 0 when none is left.
    int32_t FindPrevExact(int32_t& cursor, const TFastLapExactFilter& f) const;

    // Thins the table to make room for a record of the given set-up and
    // time; true when at least one record was deleted.
    bool PruneFastLaps(const TFastLapKey& newKey, int32_t newLapTime);
    // Lowers the table to a new maximum by deleting single laps (never averages).
    void TrimToMaximum(int32_t newMaximum);

    void Save(TBBuffer& b) const;
    // Both loaders refuse (EReadError) a count above the capacity or a split
    // count above 3 and leave the table as it was.
    void Load(TBBuffer& b);
    void LoadNoSectors(TBBuffer& b);

    bool operator==(const TFastLaps& o) const { return m_records == o.m_records && m_sorted == o.m_sorted; }

private:
    using TRecords = std::vector<TFastLap, TBulkAllocator<TFastLap>>;

    void LoadRecords(TBBuffer& b, bool withSplits);
    void CheckIndex(int32_t i) const;
    // Sorts a table whose records are in order but for the last one; a
    // binary search finds its place.
    void PlaceLastRecord();
    // Every change of the records forgets what the last pruning found.
    void Changed() { m_pruned.Valid = false; }

    // What pruning found in a table it then left unchanged: a full table
    // refuses one lap after another of the same set-up, and each would
    // otherwise count every group again. A copy or a move starts afresh.
    struct TPruneMemo {
        bool Valid = false;
        TFastLapKey Winner;
        // The records the winning key finds walking down, at most as many
        // as pruning may take, and the greatest time among the first k.
        std::vector<int32_t> Found;
        std::vector<int32_t> SlowestSoFar;

        TPruneMemo() = default;
        TPruneMemo(const TPruneMemo&) {}
        TPruneMemo(TPruneMemo&& o) noexcept { o.Valid = false; }
        TPruneMemo& operator=(const TPruneMemo&)
        {
            Valid = false;
            return *this;
        }
        TPruneMemo& operator=(TPruneMemo&& o) noexcept
        {
            Valid = false;
            o.Valid = false;
            return *this;
        }
    };

    // From the bulk heap's large pages: a full data file holds 250 tables
    // of 1500 records, and first touching them in 4 kB pages took about a
    // fifth of the start-up read.
    TRecords m_records;
    bool m_sorted = false;
    // Appended to a sorted table: only the last record can be out of place.
    bool m_sortedButLast = false;
    TPruneMemo m_pruned;
};

// Passes of the exchange sort that can be skipped: entries 1..sortedPrefix
// are already in order, so no exchange can touch them until the pass
// reaches them. Gives exactly the result of ExchangeSort.
template <typename Greater, typename Exchange>
void ExchangeSortFromSortedPrefix(int count, int sortedPrefix, Greater&& greater, Exchange&& exchange)
{
    for (int i = 1; i <= count - 1; ++i) {
        const int low = i + 1 > sortedPrefix + 1 ? i + 1 : sortedPrefix + 1;
        for (int j = count; j >= low; --j)
            if (greater(i, j))
                exchange(i, j);
    }
}

} // namespace kv
