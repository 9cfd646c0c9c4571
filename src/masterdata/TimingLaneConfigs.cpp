/*
 * Holds up to 90 lane configurations, addressed 1-based, each with a name, one position per
 * material kind and one use flag per kind. Deleted, Exchanged and ApplyIndexMap rewrite the stored
 * positions whenever a material table changes order. Saving writes the count and then, for each
 * configuration, its name, eight positions and eight flags in kKinds order. Loading reads that
 * layout into a fresh list and checks it before it replaces the current one.
 */
#include "masterdata/TimingLaneConfigs.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/ExchangeSort.h"
#include "core/TypedNames.h"
#include "masterdata/MasterList.h"
#include "masterdata/MasterRecords.h"

namespace kv {

namespace {

constexpr size_t kLaneConfigNameSize = 20;

// This order is the stored order of positions and flags, and LoadFromBuffer pairs entry k with
// m_lists[k], so the tables passed to SetMaterialLists must follow it too.
constexpr TMasterDataKind kKinds[kMasterDataKindCount] = {
    TMasterDataKind::Driver, TMasterDataKind::Car,   TMasterDataKind::Magnet,     TMasterDataKind::Weight,
    TMasterDataKind::Voltage, TMasterDataKind::Tyre, TMasterDataKind::Controller, TMasterDataKind::Gear};

} // namespace

uint8_t& TTimingLaneConfig::IndexOf(TMasterDataKind kind)
{
    return Material.Of(kind);
}

uint8_t TTimingLaneConfig::IndexOf(TMasterDataKind kind) const
{
    return Material.Of(kind);
}

bool& TTimingLaneConfig::UseOf(TMasterDataKind kind)
{
    return MaterialField(kind, UseDriver, UseCar, UseMagnet, UseWeight, UseVoltage, UseTyre, UseController, UseGear);
}

bool TTimingLaneConfig::UseOf(TMasterDataKind kind) const { return const_cast<TTimingLaneConfig*>(this)->UseOf(kind); }

void TTimingLaneConfig::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kLaneConfigNameSize);
    for (TMasterDataKind k : kKinds)
        b.WriteByte(IndexOf(k));
    // All eight positions come before all eight flags, and LoadFromBuffer reads them in the same
    // two passes.
    for (TMasterDataKind k : kKinds)
        b.WriteBoolean(UseOf(k));
}

void TTimingLaneConfig::LoadFromBuffer(TBBuffer& b)
{
    Name = b.ReadString(kLaneConfigNameSize);
    for (TMasterDataKind k : kKinds)
        IndexOf(k) = b.ReadByte();
    for (TMasterDataKind k : kKinds)
        UseOf(k) = b.ReadBoolean();
}

const TTimingLaneConfig& TTimingLaneConfigs::Items(int index) const
{
    // With three configurations, Items(3) is m_items[2], and both 0 and 4 throw.
    if (index < 1 || index > Count())
        throw ERangeError("lane configuration index");
    return m_items[static_cast<size_t>(index - 1)];
}

TTimingLaneConfig& TTimingLaneConfigs::Items(int index)
{
    return const_cast<TTimingLaneConfig&>(static_cast<const TTimingLaneConfigs*>(this)->Items(index));
}

bool TTimingLaneConfigs::Add(const TTimingLaneConfig& config)
{
    if (Count() >= kMaxLaneConfigs) {
        ShowRefusal("TEStyles", "NoAddConfigs");
        return false;
    }
    if (RefuseMissingName(config.Name) || RefuseControlCharacters(config.Name))
        return false;
    m_items.push_back(config);
    // Only the stored copy's name is cut to the saved field width; the caller's config keeps its
    // name.
    m_items.back().Name = FieldText(config.Name, kLaneConfigNameSize);
    return true;
}

void TTimingLaneConfigs::Delete(int index)
{
    // Index 0 stands for no choice and is ignored; any other out-of-range index throws from Items
    // before erase runs.
    if (index == 0)
        return;
    Items(index); // range check
    m_items.erase(m_items.begin() + (index - 1));
}

void TTimingLaneConfigs::FillStrings(std::vector<std::string>& strings) const
{
    for (const auto& c : m_items)
        strings.push_back(c.Name);
}

void TTimingLaneConfigs::Deleted(TMasterDataKind kind, int index)
{
    for (auto& c : m_items) {
        uint8_t& v = c.IndexOf(kind);
        // A configuration that named the removed record falls back to record 1 and stops applying
        // that kind.
        if (DeleteReference(v, index)) {
            v = 1;
            c.UseOf(kind) = false;
        }
    }
}

void TTimingLaneConfigs::Exchanged(TMasterDataKind kind, int i, int j)
{
    for (auto& c : m_items)
        ExchangeReference(c.IndexOf(kind), i, j);
}

void TTimingLaneConfigs::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    for (auto& c : m_items) {
        uint8_t& v = c.IndexOf(kind);
        v = newIndexOf[v];
    }
}

void TTimingLaneConfigs::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const auto& c : m_items)
        c.SaveToBuffer(b);
}

void TTimingLaneConfigs::LoadFromBuffer(TBBuffer& b)
{
    const int32_t count = b.ReadInteger();
    if (count < 0 || count > kMaxLaneConfigs)
        throw EReadError("stored lane configuration count " + std::to_string(count) + " outside 0..90");
    // Reading into a fresh list means a throw from a read or a check leaves m_items as it was.
    std::vector<TTimingLaneConfig> fresh(static_cast<size_t>(count));
    for (auto& c : fresh)
        c.LoadFromBuffer(b);
    // Only kinds with a table set are checked. A position above that table's count refuses the
    // section, for example 6 against a five-record table, while 0 passes.
    for (const auto& c : fresh)
        for (int k = 0; k < kMasterDataKindCount; ++k)
            if (m_lists[static_cast<size_t>(k)] && c.IndexOf(kKinds[k]) > m_lists[static_cast<size_t>(k)]->GetCount())
                throw EReadError("lane configuration \"" + c.Name + "\" names a record beyond its table");
    m_items.swap(fresh);
}

} // namespace kv
