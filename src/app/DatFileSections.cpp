/*
 * Wires every data-file section of the model, timing, master-data and shell lists into the section
 * table. Each entry holds a name, a save callback that writes the live list, and a load callback.
 * The load callback reads into a fresh object and returns a commit closure, which installs that
 * object after the whole file is read. Loaders can stage their fresh object in the load context so
 * later loaders can see it. All master-data tables load into one set shared through the same
 * context. Version checks choose the older readers for older files.
 */
#include "app/DatSections.h"

#include <memory>

#include "app/MainFunctionDefs.h"
#include "app/WindowSetups.h"
#include "core/BBuffer.h"
#include "masterdata/MasterData.h"
#include "model/FastLaps.h"
#include "model/FloorPlans.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "results/Championships.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"

namespace kv {

namespace {

// The master-data sections load into one fresh set, which takes the place
// of the program's set when the whole file has been read.
template <typename Table>
void RegisterMasterTable(TDatSections& sections, TDatSlot slot, const char* name, Table& (TMasterData::*table)())
{
    // The first table section to run creates the shared set, seeded with the live set's
    // UnknownText, and only that section returns the swap. The other table sections return no-ops.
    // Commits run only after the whole file has been read, so by the time the single swap happens
    // every table is filled.
    sections.Register(slot, {name, [table](TBBuffer& b) { (MasterData().*table)().SaveToBuffer(b); },
                             [table](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                                 bool created = false;
                                 // created is set to true only by the call that makes the "master
                                 // data" object for this load context; later calls get the same
                                 // object back.
                                 auto set = ctx.Shared<TMasterData>(
                                     "master data",
                                     [] { return std::make_shared<TMasterData>(MasterData().UnknownText()); },
                                     created);
                                 ((*set).*table)().LoadFromBuffer(b);
                                 if (!created)
                                     return [] {};
                                 return [set] { MasterData().SwapContents(*set); };
                             }});
}

// A list read into a fresh object (made by `make`), staged for the sections
// after it, and put in force by `install` once the whole file has been read.
template <typename List, typename Load, typename Install>
void RegisterList(TDatSections& sections, TDatSlot slot, const char* name, TDatSave save, Load load, Install install,
                  std::function<std::shared_ptr<List>()> make = [] { return std::make_shared<List>(); })
{
    // The lambda captures make, load, install and slot by value, so it stays valid after
    // registration returns.
    sections.Register(slot, {name, std::move(save), [=](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                                 auto fresh = make();
                                 ((*fresh).*load)(b);
                                 // Staging lets later loaders look up this fresh list by its slot,
                                 // as the track-systems loader does with the display
                                 // configurations.
                                 ctx.Stage(slot, fresh);
                                 // The closure holds the shared pointer, so the fresh list lives
                                 // until the commit runs.
                                 return [fresh, install] { install(*fresh); };
                             }});
}

} // namespace

// Each list that owns a section of the data file is wired in here; a slot
// not named keeps its placeholder.
void RegisterDatFileSections(TDatSections& sections)
{
    // Settings field 5: the display configurations. The live list keeps
    // rippling into the live catalogue.
    RegisterList<TTEStyles>(sections, TDatSlot::DisplayConfigs, "display configurations",
                            [](TBBuffer& b) { TEStyles().SaveToBuffer(b); }, &TTEStyles::LoadFromBuffer,
                            [](TTEStyles& fresh) {
                                TEStyles() = std::move(fresh);
                                // The ripple target is set on the live list again after the
                                // assignment.
                                TEStyles().SetRipple(&TrackSystems());
                            });

    // Every kind carries one style per configuration of the file.
    sections.Register(TDatSlot::TrackSystems,
                      {"track systems", [](TBBuffer& b) { TrackSystems().SaveToDataFile(b, true); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           // Uses the configurations staged from this file when that section was
                           // read, and the live count otherwise. Example: a file holding 3 display
                           // configurations makes each kind read 3 styles.
                           const TTEStyles* styles = ctx.Staged<TTEStyles>(TDatSlot::DisplayConfigs);
                           const int configs = styles ? styles->GetCount() : TEStyles().GetCount();
                           auto fresh = std::make_shared<TTrackSystems>();
                           fresh->LoadFromDataFile(b, true, configs);
                           ctx.Stage(TDatSlot::TrackSystems, fresh);
                           return [fresh] { TrackSystems().SwapSystems(*fresh); };
                       }});

    // The prototype slots beyond the stored count keep what they hold.
    RegisterList<TProedDatas>(
        sections, TDatSlot::Palette, "section palette", [](TBBuffer& b) { ProedDatas().SaveToBuffer(b); },
        &TProedDatas::LoadFromBuffer, [](TProedDatas& fresh) { ProedDatas() = fresh; },
        [] { return std::make_shared<TProedDatas>(ProedDatas()); });

    // Files before 010022 hold the 4-lane records.
    sections.Register(TDatSlot::InputSetups,
                      {"timing-input set-ups", [](TBBuffer& b) { TimingAllInputSetups().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           // The fresh list takes the live list's DefaultName before loading.
                           auto fresh = std::make_shared<TTimingAllInputSetups>(TimingAllInputSetups().DefaultName());
                           // Version V010022 and newer use the current layout; anything older uses
                           // the old 4-lane reader.
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else
                               fresh->LoadFromBufferOld(b);
                           return [fresh] { TimingAllInputSetups() = std::move(*fresh); };
                       }});

    // Files before 010022 hold 5 sounds per event, before 010015 4.
    sections.Register(TDatSlot::SoundPatterns,
                      {"sound patterns", [](TBBuffer& b) { TimingSoundPatterns().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TTimingSoundPatterns>(TimingSoundPatterns().DefaultName());
                           // Three layouts: V010022 and newer, V010015 up to V010022 (5 sounds),
                           // and older files (4 sounds).
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else if (ctx.Version() >= TDatVersion::V010015)
                               fresh->LoadFromBuffer5(b);
                           else
                               fresh->LoadFromBuffer4(b);
                           return [fresh] { TimingSoundPatterns() = std::move(*fresh); };
                       }});

    // Files before 010022 hold the 85 signals of 4-lane groups. The
    // program's list keeps its queue.
    sections.Register(TDatSlot::OutputConfigs,
                      {"output configurations", [](TBBuffer& b) { AllTimingOutputConfigurations().SaveToBuffer(b); },
                       [](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                           auto fresh = std::make_shared<TAllTimingOutputConfigurations>(
                               AllTimingOutputConfigurations().DefaultName());
                           if (ctx.Version() >= TDatVersion::V010022)
                               fresh->LoadFromBuffer(b);
                           else
                               fresh->LoadFromBufferOld(b);
                           // The live output queue is handed to the fresh list before the move
                           // assignment, so the queue survives the replacement.
                           return [fresh] {
                               TAllTimingOutputConfigurations& live = AllTimingOutputConfigurations();
                               fresh->SetOutputQueue(live.OutputQueue());
                               live = std::move(*fresh);
                           };
                       }});

    // Items are moved into the live window-setup list instead of replacing that object.
    RegisterList<TWindowSetups>(sections, TDatSlot::WindowSetups, "window arrangements",
                                [](TBBuffer& b) { WindowSetups().SaveToBuffer(b); }, &TWindowSetups::LoadFromBuffer,
                                [](TWindowSetups& fresh) { WindowSetups().TakeItemsFrom(std::move(fresh)); });

    // Each of these slots fills one table of the shared master-data set described above.
    RegisterMasterTable(sections, TDatSlot::Cars, "cars", &TMasterData::Cars);
    RegisterMasterTable(sections, TDatSlot::CarTypes, "car types", &TMasterData::CarTypes);
    RegisterMasterTable(sections, TDatSlot::Drivers, "drivers", &TMasterData::Drivers);
    RegisterMasterTable(sections, TDatSlot::Magnets, "magnets", &TMasterData::Magnets);
    RegisterMasterTable(sections, TDatSlot::Weights, "weights", &TMasterData::Weights);
    RegisterMasterTable(sections, TDatSlot::Voltages, "voltages", &TMasterData::Voltages);
    RegisterMasterTable(sections, TDatSlot::Tyres, "tyres", &TMasterData::Tyres);
    RegisterMasterTable(sections, TDatSlot::Controllers, "controllers", &TMasterData::Controllers);
    RegisterMasterTable(sections, TDatSlot::Gears, "gears", &TMasterData::Gears);
    RegisterMasterTable(sections, TDatSlot::Categories, "categories", &TMasterData::Categories);
    RegisterMasterTable(sections, TDatSlot::Parts, "parts", &TMasterData::Parts);
    RegisterMasterTable(sections, TDatSlot::LaneConfigs, "lane configurations", &TMasterData::TimingLaneConfigs);
    RegisterMasterTable(sections, TDatSlot::BasicDataUsage, "switchable master-data kinds",
                        &TMasterData::BasicDataUsage);

    RegisterList<TFloorPlans>(sections, TDatSlot::FloorPlans, "floor plans",
                              [](TBBuffer& b) { FloorPlans().SaveToBuffer(b); }, &TFloorPlans::LoadFromBuffer,
                              [](TFloorPlans& fresh) { FloorPlans() = std::move(fresh); });

    // A fresh list is not installed as router or observer; only its tracks
    // move into the program's list.
    RegisterList<TTracks>(sections, TDatSlot::Tracks, "tracks", [](TBBuffer& b) { Tracks().Save(b); }, &TTracks::Load,
                          [](TTracks& fresh) { Tracks().SwapTracks(fresh); });

    // Championships are replaced by move assignment at commit time.
    RegisterList<TChampionships>(sections, TDatSlot::Championships, "championships",
                                 [](TBBuffer& b) { Championships().Save(b); }, &TChampionships::Load,
                                 [](TChampionships& fresh) { Championships() = std::move(fresh); });

    // The fast-lap column order is copy-assigned into the live object.
    RegisterList<TFastLapTableSeq>(sections, TDatSlot::FastLapColumns, "fast-lap column order",
                                   [](TBBuffer& b) { FastLapTableSeq().Save(b); }, &TFastLapTableSeq::Load,
                                   [](TFastLapTableSeq& fresh) { FastLapTableSeq() = fresh; });

    // Only the configuration moves into the live main-function list; the live object itself stays.
    RegisterList<TMainFunctionDefs>(sections, TDatSlot::MainFunctions, "main-function buttons",
                                    [](TBBuffer& b) { MainFunctionDefs().SaveToBuffer(b); },
                                    &TMainFunctionDefs::LoadFromBuffer,
                                    [](TMainFunctionDefs& fresh) { MainFunctionDefs().TakeConfigFrom(std::move(fresh)); });
}

} // namespace kv
