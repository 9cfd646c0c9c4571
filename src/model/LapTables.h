#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Collections.h"

// A track's lap tables: stored tables 1..StoredCount (at most 300, written
// with the track) and tables on display 1..ShownCount (at most 10, memory only).
// Stored table: Date, Time int32; Voltage string(10); Car, Driver, Magnet,
// Weight string(20); Tyre string(48); Controller, Gear string(20); Lane,
// Mode byte; StartTime int32; lap count n int32; n lap times int32;
// ExtraCount m byte; m × n sector values int32. The older form ends after
// the lap times.

namespace kv {

class TBBuffer;

constexpr int32_t kMaxStoredLapTables = 300;
constexpr int32_t kMaxShownLapTables = 10;
constexpr int kMaxLapTableExtras = 3;
constexpr int32_t kNoMinLap = 2147483647;

class TLapTable {
public:
    TLapTable() = default;
    TLapTable(const TLapTable& other) { Assign(other); }
    TLapTable& operator=(const TLapTable& other)
    {
        Assign(other);
        return *this;
    }
    TLapTable(TLapTable&&) noexcept = default;
    TLapTable& operator=(TLapTable&&) noexcept = default;

    int32_t Date = 0;
    int32_t Time = 0;
    std::string Voltage;
    std::string Car;
    std::string Driver;
    std::string Magnet;
    std::string Weight;
    std::string Tyre;
    std::string Controller;
    std::string Gear;
    uint8_t Lane = 0;
    uint8_t Mode = 0;
    int32_t StartTime = 0;
    bool Saved = false;   // memory only

    int ExtraCount() const { return m_extraCount; }
    // n new empty sector arrays; ERangeError above 3.
    void SetExtraCount(int n);
    void AddLap(int32_t ms) { m_laps.Add(ms); }
    int32_t GetLap(int32_t i) const { return m_laps.Get(i).Value; }
    int32_t LapCount() const { return m_laps.Count(); }
    // Sector array k (1..ExtraCount), value i (1-based).
    void AddExtra(int k, int32_t v);
    int32_t GetExtra(int k, int32_t i) const;
    // Values held by sector array k (1..ExtraCount).
    int32_t ExtraLength(int k) const;

    int32_t MinLap() const;
    int32_t MaxLap() const;
    // Truncating average; 0 for a table without laps.
    int32_t AverageLap() const;
    std::string GetCaption() const;

    // Copies everything but Saved.
    void Assign(const TLapTable& source);
    bool SameContent(const TLapTable& other) const;

    void SaveToBuffer(TBBuffer& b) const;
    // Refuse (EReadError) a negative lap count or more than 3 sector arrays.
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

private:
    void Load(TBBuffer& b, bool withExtras);
    const TGenericDynamicArray& Extra(int k) const;

    TGenericDynamicArray m_laps;
    std::array<TGenericDynamicArray, kMaxLapTableExtras> m_extras;
    int m_extraCount = 0;
};

class TLapTables {
public:
    TLapTables() = default;
    TLapTables(const TLapTables& other);
    TLapTables& operator=(const TLapTables& other);

    void Init();
    int32_t StoredCount() const { return static_cast<int32_t>(m_stored.size()); }
    int32_t ShownCount() const { return static_cast<int32_t>(m_shown.size()); }
    // Table 1..count; ERangeError outside.
    TLapTable& Stored(int32_t i);
    const TLapTable& Stored(int32_t i) const;
    TLapTable& Shown(int32_t i);
    const TLapTable& Shown(int32_t i) const;

    // A new shown table, or null when 10 are shown.
    TLapTable* AddShown(int32_t date, int32_t time, const std::string& voltage, const std::string& car,
                        const std::string& driver, const std::string& magnet, const std::string& weight,
                        const std::string& tyre, const std::string& controller, const std::string& gear,
                        uint8_t lane, uint8_t mode, int32_t startTime);
    void ShowStored(int32_t i);
    void StoreShown(int32_t i);
    void DeleteStored(int32_t i);
    void DeleteShown(int32_t i);
    void ClearShown() { m_shown.clear(); }
    void GetShownCaptions(std::vector<std::string>& list) const;
    bool HasUnsavedShown() const;

    void SaveToBuffer(TBBuffer& b) const;
    // Refuse (EReadError) a count above 300 or a damaged table, leaving the
    // tables as they were; the shown tables are emptied on success.
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

private:
    void Load(TBBuffer& b, bool old);

    std::vector<std::unique_ptr<TLapTable>> m_stored;
    std::vector<std::unique_ptr<TLapTable>> m_shown;
};

} // namespace kv
