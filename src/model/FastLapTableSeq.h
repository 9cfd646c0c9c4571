#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/MasterDataKind.h"

namespace kv {

class TBBuffer;

// The user's choice and order of the fast-lap table's columns: positions
// 1..21, each a column number 1..21 or 0 (empty); non-empty positions first.
// Stored (current form): int32 count 21, then 21 position bytes.

constexpr int kFastLapColumnCount = 21;

namespace FastLapColumn {
constexpr uint8_t Rank = 1, Percent = 2, Driver = 3, Time = 4, Sector1 = 5, Sector2 = 6, Sector3 = 7,
                  Sector4 = 8, Date = 9, Lane = 10, Mode = 11, Type = 12, Laps = 13, Car = 14, Voltage = 15,
                  Controller = 16, Magnet = 17, Weight = 18, GearRatio = 19, Tyres = 20, Speed = 21;
}

class TFastLapTableSeq {
public:
    TFastLapTableSeq();

    void SetDefault();
    // Column at position p (1..21), 0 for empty; ERangeError outside.
    uint8_t GetColumn(int p) const;
    // Title of column c (1..21); "" for anything else.
    static std::string GetColumnTitle(int c);
    std::string GetTitleAt(int p) const;
    bool Contains(int c) const;
    void Append(int c);
    void RemoveAt(int p);
    void ClearAll();
    void MoveUp(int p);
    void MoveDown(int p);
    void Compact();
    // used[k] tells whether material kind k is in use (basic-data usage).
    static bool IsColumnAvailable(int c, const std::array<bool, kMasterDataKindCount>& used);
    void RemoveUnavailable(const std::array<bool, kMasterDataKindCount>& used);

    void Save(TBBuffer& b);
    // Refuses (EReadError) a count outside 0..21 or a column number above
    // 21, leaving the order as it was.
    void Load(TBBuffer& b);
    void LoadFlags21(TBBuffer& b);
    void LoadFlags20(TBBuffer& b);

    const std::array<uint8_t, kFastLapColumnCount>& Positions() const { return m_positions; }
    bool operator==(const TFastLapTableSeq&) const = default;

private:
    std::array<uint8_t, kFastLapColumnCount> m_positions{};   // m_positions[0] is position 1
};

// The program's one column order (made by the model's reset, see ModelLists.h).
TFastLapTableSeq& FastLapTableSeq();

} // namespace kv
