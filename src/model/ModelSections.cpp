#include "model/ModelLists.h"

#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/Errors.h"
#include "core/KVGlobals.h"
#include "model/FastLapTableSeq.h"
#include "model/FloorPlans.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

namespace {

int StagedConfigCount(const TDatLoadContext& ctx)
{
    const TTEStyles* styles = ctx.Staged<TTEStyles>(TDatSlot::DisplayConfigs);
    return styles ? styles->GetCount() : TEStyles().GetCount();
}

const TTrackSystems& StagedCatalogue(const TDatLoadContext& ctx)
{
    const TTrackSystems* systems = ctx.Staged<TTrackSystems>(TDatSlot::TrackSystems);
    if (!systems)
        throw EReadError("old piece references before the track systems");
    return *systems;
}

TDatCommit StageCatalogue(TDatLoadContext& ctx, std::shared_ptr<TTrackSystems> fresh)
{
    ctx.Stage(TDatSlot::TrackSystems, fresh);
    return [fresh] { TrackSystems().SwapSystems(*fresh); };
}

// The oldest catalogue: three headers, each system's old piece list right
// after them (ids 0, 1, 2 with the old numbers 1, 2, 3, the kinds' styles
// one per display configuration, the file's scale), then the systems that
// fit together joined into a new one. The old systems stay.
TDatCommit LoadOldestCatalogue(TBBuffer& b, TDatLoadContext& ctx)
{
    const int configs = StagedConfigCount(ctx);
    const int32_t scale = ctx.StagedSetting(kDatScaleField).value_or(KVGlobals().Scale);
    auto fresh = std::make_shared<TTrackSystems>();
    fresh->LoadFromDataFileOldest(b);
    for (int i = 0; i < kOldSystemCount; ++i)
        fresh->GetSystem(i)->OldNumber = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < kOldSystemCount; ++i)
        fresh->GetSystem(i)->LoadFromBufferOld(b, true, configs, scale);
    fresh->MergeCompatibleIntoNewSystem();
    return StageCatalogue(ctx, std::move(fresh));
}

// Tracks of the older forms; those whose pieces name old systems and old
// piece numbers (before 010020) get the kinds made for them and their
// geometry.
TDatLoad TracksLoader(TTrackForm form, bool oldPieces)
{
    return [form, oldPieces](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
        auto fresh = std::make_shared<TTracks>();
        fresh->Load(b, form);
        if (oldPieces)
            fresh->ConvertOldLayouts(StagedCatalogue(ctx), MeasureOptionsOf(KVGlobals()));
        ctx.Stage(TDatSlot::Tracks, fresh);
        return [fresh] { Tracks().SwapTracks(*fresh); };
    };
}

} // namespace

// The model's lists: the display configurations (settings field 5), the
// catalogue, the prototypes, the floor plans, the tracks and the fast-lap
// column order, with the older forms of each.
void RegisterModelSections(TDatSections& sections)
{
    // Settings field 5: the display configurations. The live list keeps
    // rippling into the live catalogue.
    const auto installStyles = [](TTEStyles& fresh) {
        TEStyles() = std::move(fresh);
        TEStyles().SetRipple(&TrackSystems());
    };
    RegisterListSection<TTEStyles>(sections, TDatSlot::DisplayConfigs, "display configurations",
                            [](TBBuffer& b) { TEStyles().SaveToBuffer(b); }, &TTEStyles::LoadFromBuffer, installStyles);
    sections.AddForm(TDatSlot::DisplayConfigs, TDatForm::Old,
                     ListLoader<TTEStyles>(TDatSlot::DisplayConfigs, &TTEStyles::LoadFromBufferOld, installStyles));

    // Every kind carries one style per configuration of the file.
    sections.Register(TDatSlot::TrackSystems,
                      {"track systems", [](TBBuffer& b) { TrackSystems().SaveToDataFile(b, true); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TTrackSystems>();
                           fresh->LoadFromDataFile(b, true, StagedConfigCount(ctx));
                           return StageCatalogue(ctx, std::move(fresh));
                       },
                       {{TDatForm::Oldest, &LoadOldestCatalogue}}});

    // The prototype slots beyond the stored count keep what they hold.
    const auto installPalette = [](TProedDatas& fresh) { ProedDatas() = fresh; };
    const auto freshPalette = [] { return std::make_shared<TProedDatas>(ProedDatas()); };
    RegisterListSection<TProedDatas>(sections, TDatSlot::Palette, "section palette",
                                     [](TBBuffer& b) { ProedDatas().SaveToBuffer(b); }, &TProedDatas::LoadFromBuffer,
                                     installPalette, freshPalette);
    sections.AddForm(TDatSlot::Palette, TDatForm::OldRefs,
                     [=](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                         auto fresh = freshPalette();
                         fresh->LoadFromBuffer(b);
                         fresh->ConvertOldSectionRefs(StagedCatalogue(ctx));
                         ctx.Stage(TDatSlot::Palette, fresh);
                         return [fresh, installPalette] { installPalette(*fresh); };
                     });

    RegisterListSection<TFloorPlans>(sections, TDatSlot::FloorPlans, "floor plans",
                              [](TBBuffer& b) { FloorPlans().SaveToBuffer(b); }, &TFloorPlans::LoadFromBuffer,
                              [](TFloorPlans& fresh) { FloorPlans() = std::move(fresh); });

    // Only the tracks of the fresh list move into the program's list, which
    // keeps its place among the routers and observers.
    TDatSection tracks{"tracks", [](TBBuffer& b) { Tracks().Save(b); }, TracksLoader(TTrackForm::Current, false),
                       {{TDatForm::V20, TracksLoader(TTrackForm::V20, false)},
                        {TDatForm::V14, TracksLoader(TTrackForm::V14, true)},
                        {TDatForm::V12, TracksLoader(TTrackForm::V12, true)},
                        {TDatForm::V12Events4, TracksLoader(TTrackForm::V12Events4, true)}}};
    tracks.HoldsResults = [](const TDatLoadContext& ctx) {
        const TTracks* read = ctx.Staged<TTracks>(TDatSlot::Tracks);
        return read && read->AnyRecords();
    };
    sections.Register(TDatSlot::Tracks, std::move(tracks));

    const auto installColumns = [](TFastLapTableSeq& fresh) { FastLapTableSeq() = fresh; };
    RegisterListSection<TFastLapTableSeq>(sections, TDatSlot::FastLapColumns, "fast-lap column order",
                                   [](TBBuffer& b) { FastLapTableSeq().Save(b); }, &TFastLapTableSeq::Load,
                                   installColumns);
    sections.AddForm(TDatSlot::FastLapColumns, TDatForm::Flags20,
                     ListLoader<TFastLapTableSeq>(TDatSlot::FastLapColumns, &TFastLapTableSeq::LoadFlags20,
                                                  installColumns));
    sections.AddForm(TDatSlot::FastLapColumns, TDatForm::Flags21,
                     ListLoader<TFastLapTableSeq>(TDatSlot::FastLapColumns,
                                                  [](TFastLapTableSeq& seq, TBBuffer& b) {
                                                      seq.LoadFlags21(b);
                                                      seq.Compact();
                                                  },
                                                  installColumns));
}

} // namespace kv
