/*
 * Keeps the model's program-wide lists in one TModelLists held by gLists, and hands out references
 * to its members. ResetModelLists makes a fresh set and wires it. The accessors read gLists.Get(),
 * so they serve the set that the latest reset made.
 */
#include "model/ModelLists.h"

#include "core/ListHolder.h"
#include "model/CatalogueObserver.h"
#include "model/FastLapTableSeq.h"
#include "model/FloorPlans.h"
#include "model/MasterDataIndexRouter.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

namespace {

struct TModelLists {
    TCatalogueObservers catalogueObservers;
    TMasterDataIndexRouters masterDataRouters;
    TTEStyles styles;
    TTrackSystems catalogue;
    TFloorPlans floorPlans;
    // The track list is built on the catalogue, which is declared earlier, so the catalogue is
    // constructed first and destroyed last.
    TTracks tracks{&catalogue};
    TProedDatas prototypes;
    TFastLapTableSeq fastLapColumns;
};

TListHolder<TModelLists> gLists("ResetModelLists");

} // namespace

void ResetModelLists()
{
    // The new set starts unwired, so the ripple and every observer and router link must be added
    // again here on each reset.
    TModelLists& l = gLists.Make();
    l.styles.SetRipple(&l.catalogue);
    l.catalogueObservers.Add(&l.tracks);
    l.catalogueObservers.Add(&l.prototypes);
    // Only the track list follows master-data deletes and sorts; the prototypes follow catalogue
    // deletions alone.
    l.masterDataRouters.Add(&l.tracks);
}

TCatalogueObservers& CatalogueObservers() { return gLists.Get().catalogueObservers; }
TMasterDataIndexRouters& MasterDataIndexRouters() { return gLists.Get().masterDataRouters; }
TTEStyles& TEStyles() { return gLists.Get().styles; }
TTrackSystems& TrackSystems() { return gLists.Get().catalogue; }
TFloorPlans& FloorPlans() { return gLists.Get().floorPlans; }
TTracks& Tracks() { return gLists.Get().tracks; }
TProedDatas& ProedDatas() { return gLists.Get().prototypes; }
TFastLapTableSeq& FastLapTableSeq() { return gLists.Get().fastLapColumns; }

} // namespace kv
