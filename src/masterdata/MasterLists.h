#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ExchangeSort.h"
#include "core/MasterDataKind.h"
#include "masterdata/MasterList.h"
#include "masterdata/MasterRecords.h"

namespace kv {

class TTimingLaneConfigs;

// A table of racing material. Its deletes and exchanges go first to the
// track list (through the installed router: fast laps and stored events),
// then to the lane configurations of its set.
template <class TRecord>
class TMaterialList : public TMasterList<TRecord> {
public:
    TMaterialList(TMasterDataKind kind, TRecord entry0) : TMasterList<TRecord>(std::move(entry0)), m_kind(kind) {}

    TMasterDataKind Kind() const { return m_kind; }
    void SetLaneConfigs(TTimingLaneConfigs* configs) { m_laneConfigs = configs; }

protected:
    void ReportDeleted(int index) override;
    void ReportExchange(int i, int j) override;
    void ReportIndexMap(const TByteIndexMap& newIndexOf) override;

private:
    TMasterDataKind m_kind;
    TTimingLaneConfigs* m_laneConfigs = nullptr;
};

class TDrivers final : public TMaterialList<TDriver> {
public:
    explicit TDrivers(const std::string& unknownText);
    bool Add(std::string_view name);
    bool Change(int index, std::string_view name);
    void AddDefault();
    int FindByName(std::string_view name) const;
};

class TCars final : public TMaterialList<TCar> {
public:
    explicit TCars(const std::string& unknownText);
    bool Add(std::string_view name, std::string_view chassis, std::string_view motor, bool standard);
    // Keeps the car's type.
    bool Change(int index, std::string_view name, std::string_view chassis, std::string_view motor, bool standard,
                int32_t mileage);
    void AddDefault();
    int FindByName(std::string_view name) const;

    // Fix-ups from the car types.
    void CarTypeDeleted(int index);
    void CarTypesExchanged(int i, int j);
    void ApplyCarTypeMap(const TByteIndexMap& newIndexOf);
};

// Car types: no entry 0 (position 0 means no type), no default, may become
// empty; the cars hold their positions.
class TCarTypes final : public TMasterList<TCarType> {
public:
    TCarTypes();
    void SetCars(TCars* cars) { m_cars = cars; }

    bool Add(std::string_view name);
    // Index 0 changes nothing but still sorts.
    bool Change(int index, std::string_view name);
    int FindByName(std::string_view name) const;
    // The "Unknown" text in the current language for 0, else the type's name.
    std::string NameOrUnknown(int index) const;

protected:
    void ReportDeleted(int index) override;
    void ReportExchange(int i, int j) override;
    void ReportIndexMap(const TByteIndexMap& newIndexOf) override;
    void CheckLoaded(const std::vector<TCarType>& fresh) const override;

private:
    TCars* m_cars = nullptr;
};

class TMagnets final : public TMaterialList<TMagnet> {
public:
    explicit TMagnets(const std::string& unknownText);
    // A new set-up starts with all places 0.
    bool Add(std::string_view name, bool isDefault);
    // Name and flag; the places change one by one (SetPlaceValue).
    bool Change(int index, std::string_view name, bool isDefault);
    // Place 1..18 of a set-up, 0..50 hundreds of Gauss; anything else is a
    // range error and changes nothing.
    void SetPlaceValue(int index, int place, uint8_t value);
    void AddDefault();
    int FindByName(std::string_view name) const;
};

class TWeights final : public TMaterialList<TWeight> {
public:
    explicit TWeights(const std::string& unknownText);
    bool Add(std::string_view name, bool isDefault);
    bool Change(int index, std::string_view name, bool isDefault);
    // Place 1..18 of a set-up, 0..250 tenths of a gram; anything else is a
    // range error and changes nothing.
    void SetPlaceValue(int index, int place, uint8_t value);
    void AddDefault();
    int FindByName(std::string_view name) const;
};

class TVoltages final : public TMaterialList<TVoltage> {
public:
    explicit TVoltages(const std::string& unknownText);
    bool Add(float value, bool isDefault);
    bool Change(int index, float value, bool isDefault);
    void AddDefault();
    int FindByValue(float value) const;
};

class TTyres final : public TMaterialList<TTyre> {
public:
    explicit TTyres(const std::string& unknownText);
    bool Add(std::string_view manufacturer, std::string_view material, uint8_t width, bool isDefault);
    bool Change(int index, std::string_view manufacturer, std::string_view material, uint8_t width, bool isDefault,
                int32_t mileage);
    void AddDefault();
    int FindByName(std::string_view manufacturer, std::string_view material, uint8_t width) const;
};

class TControllers final : public TMaterialList<TController> {
public:
    explicit TControllers(const std::string& unknownText);
    bool Add(std::string_view designation, uint8_t resistance, bool isDefault);
    bool Change(int index, std::string_view designation, uint8_t resistance, bool isDefault);
    void AddDefault();
    int FindByName(std::string_view designation, uint8_t resistance) const;
};

class TGears final : public TMaterialList<TGear> {
public:
    explicit TGears(const std::string& unknownText);
    bool Add(std::string_view designation, uint8_t primary, uint8_t secondary, bool isDefault);
    bool Change(int index, std::string_view designation, uint8_t primary, uint8_t secondary, bool isDefault);
    void AddDefault();
    int FindByName(std::string_view designation) const;
};

// Capacities, for callers that size their own tables.
constexpr int kMaxDrivers = TDriver::kCapacity;
constexpr int kMaxCars = TCar::kCapacity;
constexpr int kMaxCarTypes = TCarType::kCapacity;
constexpr int kMaxMagnets = TMagnet::kCapacity;
constexpr int kMaxWeights = TWeight::kCapacity;
constexpr int kMaxVoltages = TVoltage::kCapacity;
constexpr int kMaxTyres = TTyre::kCapacity;
constexpr int kMaxControllers = TController::kCapacity;
constexpr int kMaxGears = TGear::kCapacity;

// The default records of a new installation.
constexpr float kDefaultVoltage = 14.8f;
constexpr uint8_t kDefaultTyreWidth = 10;
constexpr uint8_t kDefaultResistance = 70;
constexpr uint8_t kDefaultPrimaryTeeth = 11;
constexpr uint8_t kDefaultSecondaryTeeth = 45;

} // namespace kv
