#include "model/ModelLists.h"

#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "model/FastLapTableSeq.h"
#include "model/FloorPlans.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

// The model's lists: the display configurations (settings field 5), the
// catalogue, the prototypes, the floor plans, the tracks and the fast-lap
// column order.
void RegisterModelSections(TDatSections& sections)
{
    // Settings field 5: the display configurations. The live list keeps
    // rippling into the live catalogue.
    RegisterListSection<TTEStyles>(sections, TDatSlot::DisplayConfigs, "display configurations",
                            [](TBBuffer& b) { TEStyles().SaveToBuffer(b); }, &TTEStyles::LoadFromBuffer,
                            [](TTEStyles& fresh) {
                                TEStyles() = std::move(fresh);
                                TEStyles().SetRipple(&TrackSystems());
                            });

    // Every kind carries one style per configuration of the file.
    sections.Register(TDatSlot::TrackSystems,
                      {"track systems", [](TBBuffer& b) { TrackSystems().SaveToDataFile(b, true); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           const TTEStyles* styles = ctx.Staged<TTEStyles>(TDatSlot::DisplayConfigs);
                           const int configs = styles ? styles->GetCount() : TEStyles().GetCount();
                           auto fresh = std::make_shared<TTrackSystems>();
                           fresh->LoadFromDataFile(b, true, configs);
                           ctx.Stage(TDatSlot::TrackSystems, fresh);
                           return [fresh] { TrackSystems().SwapSystems(*fresh); };
                       }});

    // The prototype slots beyond the stored count keep what they hold.
    RegisterListSection<TProedDatas>(
        sections, TDatSlot::Palette, "section palette", [](TBBuffer& b) { ProedDatas().SaveToBuffer(b); },
        &TProedDatas::LoadFromBuffer, [](TProedDatas& fresh) { ProedDatas() = fresh; },
        [] { return std::make_shared<TProedDatas>(ProedDatas()); });

    RegisterListSection<TFloorPlans>(sections, TDatSlot::FloorPlans, "floor plans",
                              [](TBBuffer& b) { FloorPlans().SaveToBuffer(b); }, &TFloorPlans::LoadFromBuffer,
                              [](TFloorPlans& fresh) { FloorPlans() = std::move(fresh); });

    // Only the tracks of the fresh list move into the program's list, which
    // keeps its place among the routers and observers.
    RegisterListSection<TTracks>(sections, TDatSlot::Tracks, "tracks", [](TBBuffer& b) { Tracks().Save(b); }, &TTracks::Load,
                          [](TTracks& fresh) { Tracks().SwapTracks(fresh); });

    RegisterListSection<TFastLapTableSeq>(sections, TDatSlot::FastLapColumns, "fast-lap column order",
                                   [](TBBuffer& b) { FastLapTableSeq().Save(b); }, &TFastLapTableSeq::Load,
                                   [](TFastLapTableSeq& fresh) { FastLapTableSeq() = fresh; });
}

} // namespace kv
