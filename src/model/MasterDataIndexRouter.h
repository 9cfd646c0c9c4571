#pragma once

#include <string>

#include "core/ExchangeSort.h"
#include "core/MasterDataKind.h"
#include "core/ObserverList.h"

namespace kv {

// How the master-data tables keep the references held outside them (the
// track list's fast laps, stored events and track categories) valid. The
// tables call it before they change: a delete while the record is still in
// place, a sort before any record moves.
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

// Every holder of master-data references, told in the order it was added.
// The master-data tables call the program's list; the model's reset adds
// the track list to it.
class TMasterDataIndexRouters final : public IMasterDataIndexRouter {
public:
    void Add(IMasterDataIndexRouter* router) { m_routers.Add(router); }
    void Remove(IMasterDataIndexRouter* router) { m_routers.Remove(router); }
    bool Contains(const IMasterDataIndexRouter* router) const { return m_routers.Contains(router); }

    void DeleteIndex(TMasterDataKind kind, int index) override;
    void ExchangeIndex(TMasterDataKind kind, int a, int b) override;
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf) override;
    void ReplaceCategory(const std::string& oldName, const std::string& newName) override;

private:
    TObserverList<IMasterDataIndexRouter> m_routers;
};

// The program's list (made by the model's reset, see ModelLists.h).
TMasterDataIndexRouters& MasterDataIndexRouters();

} // namespace kv
