#pragma once

#include <array>

#include "core/MasterDataKind.h"

namespace kv {

class TBBuffer;
class TMasterListBase;

// Which kinds of material the program shows. Drivers are always shown,
// whatever their stored flag says.
class TBasicDataUsage {
public:
    bool GetDriversUsed() const { return true; }
    bool GetCarsUsed() const { return CarsUsed; }
    bool GetMagnetsUsed() const { return MagnetsUsed; }
    bool GetWeightsUsed() const { return WeightsUsed; }
    bool GetVoltagesUsed() const { return VoltagesUsed; }
    bool GetTyresUsed() const { return TyresUsed; }
    bool GetControllersUsed() const { return ControllersUsed; }
    bool GetGearsUsed() const { return GearsUsed; }
    bool GetUsed(TMasterDataKind kind) const;

    void SetDriversUsed(bool f) { DriversUsed = f; }
    void SetCarsUsed(bool f) { CarsUsed = f; }
    void SetMagnetsUsed(bool f) { MagnetsUsed = f; }
    void SetWeightsUsed(bool f) { WeightsUsed = f; }
    void SetVoltagesUsed(bool f) { VoltagesUsed = f; }
    void SetTyresUsed(bool f) { TyresUsed = f; }
    void SetControllersUsed(bool f) { ControllersUsed = f; }
    void SetGearsUsed(bool f) { GearsUsed = f; }
    void SetUsed(TMasterDataKind kind, bool f);

    // For data files without the flags: a kind with more than one record
    // is shown; the drivers' flag stays.
    void UpdateFromLists(const std::array<const TMasterListBase*, kMasterDataKindCount>& lists);

    // Eight booleans in kind order.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);

    bool operator==(const TBasicDataUsage&) const = default;

    bool DriversUsed = true;
    bool CarsUsed = true;
    bool MagnetsUsed = false;
    bool WeightsUsed = false;
    bool VoltagesUsed = false;
    bool TyresUsed = false;
    bool ControllersUsed = false;
    bool GearsUsed = false;

private:
    bool& Flag(TMasterDataKind kind);
};

} // namespace kv
