/*
 * Passes each master-data change on to every router held in m_routers, in the order the list
 * keeps, with the same arguments. The list keeps no state of its own beyond the routers.
 */
#include "model/MasterDataIndexRouter.h"

namespace kv {

void TMasterDataIndexRouters::DeleteIndex(TMasterDataKind kind, int index)
{
    m_routers.ForEach([&](IMasterDataIndexRouter& r) { r.DeleteIndex(kind, index); });
}

void TMasterDataIndexRouters::ExchangeIndex(TMasterDataKind kind, int a, int b)
{
    m_routers.ForEach([&](IMasterDataIndexRouter& r) { r.ExchangeIndex(kind, a, b); });
}

void TMasterDataIndexRouters::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    // The same map goes to each router, and each one remaps only its own references.
    m_routers.ForEach([&](IMasterDataIndexRouter& r) { r.ApplyIndexMap(kind, newIndexOf); });
}

void TMasterDataIndexRouters::ReplaceCategory(const std::string& oldName, const std::string& newName)
{
    m_routers.ForEach([&](IMasterDataIndexRouter& r) { r.ReplaceCategory(oldName, newName); });
}

} // namespace kv
