#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExchangeSort.h"
#include "core/MasterDataKind.h"
#include "model/MaterialSet.h"

namespace kv {

class TBBuffer;
class TMasterListBase;

constexpr int kMaxLaneConfigs = 90;

// A named choice of material for one lane: a position in each of the eight
// material tables (0 only before a choice is made) and whether applying the
// configuration sets that kind. Fields in kind order.
struct TTimingLaneConfig {
    std::string Name;
    TMaterialSet Material;
    bool UseDriver = false, UseCar = false, UseMagnet = false, UseWeight = false, UseVoltage = false,
         UseTyre = false, UseController = false, UseGear = false;

    uint8_t& IndexOf(TMasterDataKind kind);
    uint8_t IndexOf(TMasterDataKind kind) const;
    bool& UseOf(TMasterDataKind kind);
    bool UseOf(TMasterDataKind kind) const;

    const std::string& GetName() const { return Name; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TTimingLaneConfig&) const = default;
};

// Lane configurations in positions 1..Count (at most 90), in the order of
// adding; names may repeat. They hold positions into the material tables
// and follow those tables' deletes and exchanges.
class TTimingLaneConfigs {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Positions 1..Count; anything else is a range error.
    const TTimingLaneConfig& Items(int index) const;
    TTimingLaneConfig& Items(int index);

    // Refuses a full list ("NoAddConfigs") and an empty name; the name is cut.
    bool Add(const TTimingLaneConfig& config);
    // Index 0 does nothing; the last configuration may go.
    void Delete(int index);
    void FillStrings(std::vector<std::string>& strings) const;

    // Fix-ups of the material tables. A deleted entry's reference points at
    // record 1 and loses its use flag; higher ones drop by one.
    void Deleted(TMasterDataKind kind, int index);
    void Exchanged(TMasterDataKind kind, int i, int j);
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf);

    // The tables whose counts a loaded section is checked against (kind
    // order); without them only the count is checked.
    void SetMaterialLists(const std::array<const TMasterListBase*, kMasterDataKindCount>& lists) { m_lists = lists; }

    void SaveToBuffer(TBBuffer& b) const;
    // Reads the whole section first; a count above 90 or a position beyond
    // its table refuses it and leaves the list as it was.
    void LoadFromBuffer(TBBuffer& b);
    void SwapRecords(TTimingLaneConfigs& other) { m_items.swap(other.m_items); }

private:
    std::vector<TTimingLaneConfig> m_items; // position k at m_items[k - 1]
    std::array<const TMasterListBase*, kMasterDataKindCount> m_lists{};
};

} // namespace kv
