#include "masterdata/MasterDataLists.h"

#include <memory>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

// The master-data sections load into one fresh set, which takes the place
// of the program's set when the whole file has been read. `read` fills the
// set; the section that made the set commits it.
template <typename Read>
TDatLoad SetLoader(Read read)
{
    return [read](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
        bool created = false;
        auto set = ctx.Shared<TMasterData>(
            "master data", [] { return std::make_shared<TMasterData>(MasterData().UnknownText()); }, created);
        read(*set, b);
        if (!created)
            return [] {};
        return [set] { MasterData().SwapContents(*set); };
    };
}

template <typename Table>
void RegisterMasterTable(TDatSections& sections, TDatSlot slot, const char* name, Table& (TMasterData::*table)())
{
    sections.Register(slot, {name, [table](TBBuffer& b) { (MasterData().*table)().SaveToBuffer(b); },
                             SetLoader([table](TMasterData& set, TBBuffer& b) { (set.*table)().LoadFromBuffer(b); })});
}

} // namespace

// The master-data tables, the lane configurations and the switchable kinds.
void RegisterMasterDataSections(TDatSections& sections)
{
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
    // Files before 010022 store no flags: a kind with more than one record is switched on.
    sections.AddForm(TDatSlot::BasicDataUsage, TDatForm::FromLists, SetLoader([](TMasterData& set, TBBuffer&) {
                         set.BasicDataUsage().UpdateFromLists(set.MaterialLists());
                     }));
}

} // namespace kv
