#pragma once

#include <array>
#include <string>

#include "masterdata/BasicDataUsage.h"
#include "masterdata/MasterLists.h"
#include "masterdata/Parts.h"
#include "masterdata/TimingLaneConfigs.h"

namespace kv {

// One set of master-data tables, wired together: each material table
// reports to the lane configurations of its set (after the track list), the
// car types report to the cars, and the lane configurations and car types
// check loaded positions against the tables of the set. The program has one
// set, made at start-up; the data-file reader loads into a fresh set (made
// with the program set's entry-0 text) and swaps it in on success; tests
// build their own.
class TMasterData {
public:
    // Entry 0 of the material tables takes "FastLapsDlg"/"Unknown" in the
    // language current now; later language changes leave it.
    TMasterData();
    explicit TMasterData(const std::string& unknownText);
    TMasterData(const TMasterData&) = delete;
    TMasterData& operator=(const TMasterData&) = delete;

    const std::string& UnknownText() const { return m_unknownText; }

    TTimingLaneConfigs& TimingLaneConfigs() { return m_laneConfigs; }
    TCarTypes& CarTypes() { return m_carTypes; }
    TCars& Cars() { return m_cars; }
    TDrivers& Drivers() { return m_drivers; }
    TGears& Gears() { return m_gears; }
    TControllers& Controllers() { return m_controllers; }
    TTyres& Tyres() { return m_tyres; }
    TVoltages& Voltages() { return m_voltages; }
    TWeights& Weights() { return m_weights; }
    TMagnets& Magnets() { return m_magnets; }
    TBasicDataUsage& BasicDataUsage() { return m_usage; }
    TCategories& Categories() { return m_categories; }
    TParts& Parts() { return m_parts; }

    // The material tables in kind order (driver, car, magnet, weight,
    // voltage, tyre, controller, gear).
    std::array<const TMasterListBase*, kMasterDataKindCount> MaterialLists() const;

    // A new installation: the default record of cars, drivers, magnets,
    // weights, voltages, tyres, controllers and gears, in that order.
    void AddDefaults();
    // Start-up sort of drivers, cars, car types, controllers, gears,
    // magnets, tyres, voltages and weights, so stored positions follow.
    void SortAll();
    // Exchanges every record, flag and category with `other`; each set keeps
    // its entry-0 texts and its wiring.
    void SwapContents(TMasterData& other);

private:
    void Wire();

    // In the order the program creates them.
    std::string m_unknownText;
    TTimingLaneConfigs m_laneConfigs;
    TCarTypes m_carTypes;
    TCars m_cars;
    TDrivers m_drivers;
    TGears m_gears;
    TControllers m_controllers;
    TTyres m_tyres;
    TVoltages m_voltages;
    TWeights m_weights;
    TMagnets m_magnets;
    TBasicDataUsage m_usage;
    TCategories m_categories;
    TParts m_parts;
};

// The program's set (made by the master data's reset, see MasterDataLists.h).
TMasterData& MasterData();

// Shorthands for the tables of the program's set.
inline TDrivers& Drivers() { return MasterData().Drivers(); }
inline TCars& Cars() { return MasterData().Cars(); }
inline TCarTypes& CarTypes() { return MasterData().CarTypes(); }
inline TMagnets& Magnets() { return MasterData().Magnets(); }
inline TWeights& Weights() { return MasterData().Weights(); }
inline TVoltages& Voltages() { return MasterData().Voltages(); }
inline TTyres& Tyres() { return MasterData().Tyres(); }
inline TControllers& Controllers() { return MasterData().Controllers(); }
inline TGears& Gears() { return MasterData().Gears(); }
inline TParts& Parts() { return MasterData().Parts(); }
inline TCategories& Categories() { return MasterData().Categories(); }
inline TTimingLaneConfigs& TimingLaneConfigs() { return MasterData().TimingLaneConfigs(); }
inline TBasicDataUsage& BasicDataUsage() { return MasterData().BasicDataUsage(); }

} // namespace kv
