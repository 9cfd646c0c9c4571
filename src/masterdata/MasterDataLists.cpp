/*
 * Keeps the program's single master-data set in a named list holder: ResetMasterDataLists makes it
 * anew, and MasterData returns the current one.
 */
#include "masterdata/MasterDataLists.h"

#include "core/ListHolder.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {
TListHolder<TMasterData> gMasterData("ResetMasterDataLists");
} // namespace

void ResetMasterDataLists()
{
    gMasterData.Make();
}

TMasterData& MasterData()
{
    return gMasterData.Get();
}

} // namespace kv
