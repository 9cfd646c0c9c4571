#pragma once

#include <cstdint>
#include <string>

#include "core/ExchangeSort.h"

namespace kv {

// The eight kinds of material whose one-byte positions other records store,
// in the order used wherever they are handled together (lane configuration
// bytes and use flags, usage flags, fix-ups).
enum class TMasterDataKind : uint8_t { Driver, Car, Magnet, Weight, Voltage, Tyre, Controller, Gear };
constexpr int kMasterDataKindCount = 8;

// How the master-data tables keep the references held by the track list
// (fast laps, stored events, track categories) valid. The tables call it
// before they change: a delete while the record is still in place, a sort
// before any record moves.
class IMasterDataIndexRouter {
public:
    virtual ~IMasterDataIndexRouter() = default;

    // Entry `index` of the kind is being deleted: a fast lap naming it is
    // deleted, a stored-event competitor naming it gets 0, and every higher
    // reference drops by one.
    virtual void DeleteIndex(TMasterDataKind kind, int index) = 0;
    // Entries a and b exchange places: references to a become b and back.
    virtual void ExchangeIndex(TMasterDataKind kind, int a, int b) = 0;
    // A whole sort at once: every reference v becomes newIndexOf[v]. Gives
    // the same result as the sort's exchanges passed one by one.
    virtual void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf) = 0;
    // Every track whose category is exactly oldName gets newName (empty when
    // the category is deleted).
    virtual void ReplaceCategory(const std::string& oldName, const std::string& newName) = 0;
};

// Stands in until the track list installs itself.
class TNoMasterDataIndexRouter final : public IMasterDataIndexRouter {
public:
    void DeleteIndex(TMasterDataKind, int) override {}
    void ExchangeIndex(TMasterDataKind, int, int) override {}
    void ApplyIndexMap(TMasterDataKind, const TByteIndexMap&) override {}
    void ReplaceCategory(const std::string&, const std::string&) override {}
};

namespace detail {
inline IMasterDataIndexRouter*& MasterDataIndexRouterSlot()
{
    static IMasterDataIndexRouter* router = nullptr;
    return router;
}
} // namespace detail

// The router in force; the installer keeps ownership. Without one,
// nothing outside the master data holds references.
inline IMasterDataIndexRouter& MasterDataIndexRouter()
{
    static TNoMasterDataIndexRouter none;
    IMasterDataIndexRouter* r = detail::MasterDataIndexRouterSlot();
    return r ? *r : none;
}

inline void SetMasterDataIndexRouter(IMasterDataIndexRouter* router)
{
    detail::MasterDataIndexRouterSlot() = router;
}

} // namespace kv
