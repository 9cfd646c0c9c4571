/*
 * Builds one master-data set, gives the entry-0 text to each material table, and then links the
 * tables to each other in Wire. AddDefaults and SortAll work through the tables in a fixed order.
 * SwapContents exchanges the records table by table, while the pointers set in Wire stay with each
 * object, so two sets can trade their data without being rewired.
 */
#include "masterdata/MasterData.h"

#include <utility>

#include "core/GMA.h"

namespace kv {

TMasterData::TMasterData() : TMasterData(GMA().GetMessage("FastLapsDlg", "Unknown")) {}

TMasterData::TMasterData(const std::string& unknownText)
    : m_unknownText(unknownText),
      m_cars(unknownText),
      m_drivers(unknownText),
      m_gears(unknownText),
      m_controllers(unknownText),
      m_tyres(unknownText),
      m_voltages(unknownText),
      m_weights(unknownText),
      m_magnets(unknownText)
{
    // Runs in the constructor body, once every member exists, because Wire hands out pointers to
    // the members.
    Wire();
}

void TMasterData::Wire()
{
    m_carTypes.SetCars(&m_cars);
    m_drivers.SetLaneConfigs(&m_laneConfigs);
    m_cars.SetLaneConfigs(&m_laneConfigs);
    m_magnets.SetLaneConfigs(&m_laneConfigs);
    m_weights.SetLaneConfigs(&m_laneConfigs);
    m_voltages.SetLaneConfigs(&m_laneConfigs);
    m_tyres.SetLaneConfigs(&m_laneConfigs);
    m_controllers.SetLaneConfigs(&m_laneConfigs);
    m_gears.SetLaneConfigs(&m_laneConfigs);
    // The lane configurations get the tables in kind order; each table is already pointing back at
    // them.
    m_laneConfigs.SetMaterialLists(MaterialLists());
}

std::array<const TMasterListBase*, kMasterDataKindCount> TMasterData::MaterialLists() const
{
    // The order must match TMasterDataKind's values, because BasicDataUsage::UpdateFromLists casts
    // each index to a kind and skips index 0 as the drivers.
    return {&m_drivers, &m_cars, &m_magnets, &m_weights, &m_voltages, &m_tyres, &m_controllers, &m_gears};
}

void TMasterData::AddDefaults()
{
    m_cars.AddDefault();
    m_drivers.AddDefault();
    m_magnets.AddDefault();
    m_weights.AddDefault();
    m_voltages.AddDefault();
    m_tyres.AddDefault();
    m_controllers.AddDefault();
    m_gears.AddDefault();
}

void TMasterData::SortAll()
{
    m_drivers.Sort();
    m_cars.Sort();
    m_carTypes.Sort();
    m_controllers.Sort();
    m_gears.Sort();
    m_magnets.Sort();
    m_tyres.Sort();
    m_voltages.Sort();
    m_weights.Sort();
}

void TMasterData::SwapContents(TMasterData& other)
{
    m_laneConfigs.SwapRecords(other.m_laneConfigs);
    m_carTypes.SwapRecords(other.m_carTypes);
    m_cars.SwapRecords(other.m_cars);
    m_drivers.SwapRecords(other.m_drivers);
    m_gears.SwapRecords(other.m_gears);
    m_controllers.SwapRecords(other.m_controllers);
    m_tyres.SwapRecords(other.m_tyres);
    m_voltages.SwapRecords(other.m_voltages);
    m_weights.SwapRecords(other.m_weights);
    m_magnets.SwapRecords(other.m_magnets);
    // The usage flags are plain values held by this set alone, so std::swap exchanges them whole.
    std::swap(m_usage, other.m_usage);
    m_categories.SwapRecords(other.m_categories);
    m_parts.SwapRecords(other.m_parts);
}

} // namespace kv
