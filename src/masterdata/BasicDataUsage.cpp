/*
 * Maps each material kind to its shown-flag, reads and writes the eight flags in kind order, and
 * derives them from list sizes. Flag is the one switch from kind to field, shared by GetUsed,
 * SetUsed and UpdateFromLists, so a new kind needs a case there and a field in both buffer loops.
 */
#include "masterdata/BasicDataUsage.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "masterdata/MasterList.h"

namespace kv {

bool& TBasicDataUsage::Flag(TMasterDataKind kind)
{
    switch (kind) {
    case TMasterDataKind::Driver: return DriversUsed;
    case TMasterDataKind::Car: return CarsUsed;
    case TMasterDataKind::Magnet: return MagnetsUsed;
    case TMasterDataKind::Weight: return WeightsUsed;
    case TMasterDataKind::Voltage: return VoltagesUsed;
    case TMasterDataKind::Tyre: return TyresUsed;
    case TMasterDataKind::Controller: return ControllersUsed;
    case TMasterDataKind::Gear: return GearsUsed;
    }
    // Reached only for a value outside the enum's named kinds, such as one cast from a bad
    // integer.
    throw ERangeError("material kind");
}

bool TBasicDataUsage::GetUsed(TMasterDataKind kind) const
{
    // Drivers report true whatever the stored flag says; the const_cast lets this const getter
    // reuse Flag, which here is only read.
    return kind == TMasterDataKind::Driver || const_cast<TBasicDataUsage*>(this)->Flag(kind);
}

void TBasicDataUsage::SetUsed(TMasterDataKind kind, bool f) { Flag(kind) = f; }

void TBasicDataUsage::UpdateFromLists(const std::array<const TMasterListBase*, kMasterDataKindCount>& lists)
{
    // Starts at 1 to skip index 0, the drivers, so their flag is kept. A null list leaves its flag
    // unchanged; a count of 1 gives false, a count of 2 gives true.
    for (int k = 1; k < kMasterDataKindCount; ++k)
        if (lists[static_cast<size_t>(k)])
            Flag(static_cast<TMasterDataKind>(k)) = lists[static_cast<size_t>(k)]->GetCount() > 1;
}

void TBasicDataUsage::SaveToBuffer(TBBuffer& b) const
{
    for (bool f : {DriversUsed, CarsUsed, MagnetsUsed, WeightsUsed, VoltagesUsed, TyresUsed, ControllersUsed,
                   GearsUsed})
        b.WriteBoolean(f);
}

void TBasicDataUsage::LoadFromBuffer(TBBuffer& b)
{
    // Reads into a fresh object and assigns only after all eight reads, so if a read throws, this
    // object keeps its old flags.
    TBasicDataUsage fresh;
    for (bool* f : {&fresh.DriversUsed, &fresh.CarsUsed, &fresh.MagnetsUsed, &fresh.WeightsUsed, &fresh.VoltagesUsed,
                    &fresh.TyresUsed, &fresh.ControllersUsed, &fresh.GearsUsed})
        *f = b.ReadBoolean();
    *this = fresh;
}

} // namespace kv
