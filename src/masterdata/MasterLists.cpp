/*
 * Implements the master-data tables: the refusal message, how the material tables pass deletes and
 * reorderings on, and each kind's Add, Change, AddDefault and lookups. Add and Change build a
 * record, cut its texts with Name20 and hand it to AddRecord or ChangeRecord. Those check the
 * record, store it and sort the table, and the sort reports moved records through ReportExchange
 * or ReportIndexMap. The car types report only to the cars table, which holds a one-byte CarType
 * in each car. Their CheckLoaded refuses a loaded car-type section that some car's CarType points
 * past.
 */
#include "masterdata/MasterLists.h"

#include "core/ExchangeSort.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "masterdata/PlaceValues.h"
#include "masterdata/TimingLaneConfigs.h"
#include "model/MasterDataIndexRouter.h"

namespace kv {

void ShowRefusal(std::string_view group, std::string_view key)
{
    // The text comes from the message table under `group` and `key`, so an unknown key shows
    // whatever GetMessage returns for it.
    ShowMessage(GMA().GetMessage(group, key), TMsgDlgType::Error, MsgButtons::OK, 0, false);
}


namespace {

// Cuts a typed text to the stored name field size with FieldText.
std::string Name20(std::string_view text) { return FieldText(text, kMasterNameSize); }

// The language's "Default" text, used as the name of the records the AddDefault methods create.
std::string DefaultText() { return GMA().GetMessage("ChampionshipsDlg", "Default"); }

// Magnets and weights: a name and a flag; the places stay as they are (0
// in a new set-up).
template <class TPlaceRecord>
TPlaceRecord WithNameAndFlag(TPlaceRecord r, std::string_view name, bool isDefault)
{
    // Only the name and flag are set; every other field comes from `r`. For Change that is a copy
    // of the stored record, so its place values survive.
    r.Name = Name20(name);
    r.Default = isDefault;
    return r;
}

} // namespace

// Material tables: the track list first, then the lane configurations.

template <class TRecord>
void TMaterialList<TRecord>::ReportDeleted(int index)
{
    // Delete calls this before erasing, so both holders still see the old positions. The
    // track-list routers are always told; the lane configurations only when a table has been wired
    // in.
    MasterDataIndexRouters().DeleteIndex(m_kind, index);
    if (m_laneConfigs)
        m_laneConfigs->Deleted(m_kind, index);
}

// Called only in EachExchange mode, before the two records swap, so holders see the positions as
// they were before the exchange.
template <class TRecord>
void TMaterialList<TRecord>::ReportExchange(int i, int j)
{
    MasterDataIndexRouters().ExchangeIndex(m_kind, i, j);
    if (m_laneConfigs)
        m_laneConfigs->Exchanged(m_kind, i, j);
}

// Called once per sort, after all exchanges are known and before the records move; `newIndexOf` is
// indexed by old position.
template <class TRecord>
void TMaterialList<TRecord>::ReportIndexMap(const TByteIndexMap& newIndexOf)
{
    MasterDataIndexRouters().ApplyIndexMap(m_kind, newIndexOf);
    if (m_laneConfigs)
        m_laneConfigs->ApplyIndexMap(m_kind, newIndexOf);
}

// The member definitions above live only in this file, so every record kind that uses
// TMaterialList needs an instantiation line here, or its calls will not link.
template class TMaterialList<TDriver>;
template class TMaterialList<TCar>;
template class TMaterialList<TMagnet>;
template class TMaterialList<TWeight>;
template class TMaterialList<TVoltage>;
template class TMaterialList<TTyre>;
template class TMaterialList<TController>;
template class TMaterialList<TGear>;

// Drivers.

TDrivers::TDrivers(const std::string& unknownText) : TMaterialList(TMasterDataKind::Driver, TDriver::Unknown(unknownText))
{
}

// False after a refusal (table full, no name, control characters or duplicate key); the table is
// then unchanged.
bool TDrivers::Add(std::string_view name) { return AddRecord(TDriver{Name20(name)}); }

bool TDrivers::Change(int index, std::string_view name) { return ChangeRecord(index, TDriver{Name20(name)}); }

// The result is dropped: if the default name already exists or the table is full, the refusal is
// shown and nothing is added.
void TDrivers::AddDefault() { Add(DefaultText()); }

int TDrivers::FindByName(std::string_view name) const
{
    // Compares against the stored name, which Name20 cut, so the lookup name must be given as it
    // is stored.
    return FindFirst([&](const TDriver& d) { return d.Name == name; });
}

// Cars.

TCars::TCars(const std::string& unknownText) : TMaterialList(TMasterDataKind::Car, TCar::Unknown(unknownText)) {}

bool TCars::Add(std::string_view name, std::string_view chassis, std::string_view motor, bool standard)
{
    TCar c;
    c.Name = Name20(name);
    c.Chassis = Name20(chassis);
    c.Motor = Name20(motor);
    c.Standard = standard;
    return AddRecord(std::move(c));
}

bool TCars::Change(int index, std::string_view name, std::string_view chassis, std::string_view motor, bool standard,
                   int32_t mileage)
{
    // Starts from a copy of the stored car so that fields not passed here, such as CarType, keep
    // their values. Items allows 0, but ChangeRecord then throws ERangeError for it.
    TCar c = Items(index);
    c.Name = Name20(name);
    c.Chassis = Name20(chassis);
    c.Motor = Name20(motor);
    c.Standard = standard;
    c.Mileage = mileage;
    return ChangeRecord(index, std::move(c));
}

void TCars::AddDefault()
{
    const std::string t = DefaultText();
    Add(t, t, t, true);
}

int TCars::FindByName(std::string_view name) const
{
    return FindFirst([&](const TCar& c) { return c.Name == name; });
}

// A car that pointed at the deleted type is set to 0, the missing choice; DeleteReference adjusts
// the other references.
void TCars::CarTypeDeleted(int index)
{
    for (int k = 1; k <= Count(); ++k) {
        uint8_t& t = m_items[static_cast<size_t>(k)].CarType;
        if (DeleteReference(t, index))
            t = 0;
    }
}

// Applied before the records swap, while i and j still name their old types.
void TCars::CarTypesExchanged(int i, int j)
{
    for (int k = 1; k <= Count(); ++k)
        ExchangeReference(m_items[static_cast<size_t>(k)].CarType, i, j);
}

void TCars::ApplyCarTypeMap(const TByteIndexMap& newIndexOf)
{
    for (int k = 1; k <= Count(); ++k) {
        uint8_t& t = m_items[static_cast<size_t>(k)].CarType;
        // Example: if the sort moved type 3 to position 1, then newIndexOf[3] is 1, and every car
        // that held 3 now holds 1.
        t = newIndexOf[t];
    }
}

// Car types.

TCarTypes::TCarTypes() : TMasterList(TCarType{}) {}

bool TCarTypes::Add(std::string_view name) { return AddRecord(TCarType{Name20(name)}); }

bool TCarTypes::Change(int index, std::string_view name)
{
    // Position 0 is the built-in entry and cannot be edited; the call only re-sorts and reports
    // success.
    if (index == 0) {
        Sort();
        return true;
    }
    return ChangeRecord(index, TCarType{Name20(name)});
}

int TCarTypes::FindByName(std::string_view name) const
{
    return FindFirst([&](const TCarType& t) { return t.Name == name; });
}

std::string TCarTypes::NameOrUnknown(int index) const
{
    // Position 0 shows the "Unknown" text of the fast-laps dialog rather than entry 0's own name.
    if (index == 0)
        return GMA().GetMessage("FastLapsDlg", "Unknown");
    return Items(index).Name;
}

// Beside the car types it reads, so that the records stay below the lists.
std::string TCar::LongDisplayText(const TCarTypes& types) const
{
    // For example, a car named A with car type B gives "A (B)".
    return Name + " (" + types.NameOrUnknown(CarType) + ")";
}

void TCarTypes::ReportDeleted(int index)
{
    // Without a cars table wired in, the report is dropped.
    if (m_cars)
        m_cars->CarTypeDeleted(index);
}

void TCarTypes::ReportExchange(int i, int j)
{
    if (m_cars)
        m_cars->CarTypesExchanged(i, j);
}

void TCarTypes::ReportIndexMap(const TByteIndexMap& newIndexOf)
{
    if (m_cars)
        m_cars->ApplyCarTypeMap(newIndexOf);
}

void TCarTypes::CheckLoaded(const std::vector<TCarType>& fresh) const
{
    if (!m_cars)
        return;
    const int count = static_cast<int>(fresh.size()) - 1;
    for (int k = 1; k <= m_cars->Count(); ++k)
        if (m_cars->Items(k).CarType > count)
            throw EReadError("car \"" + m_cars->Items(k).Name + "\" names car type " +
                             std::to_string(m_cars->Items(k).CarType) + " of " + std::to_string(count));
}

// Magnets and weights.

namespace {

void CheckPlaceValue(const char* kind, int place, uint8_t value, int maxValue)
{
    // Places run from 1 to kPlaceCount; the value is stored at place-1.
    if (place < 1 || place > kPlaceCount || value > maxValue)
        throw ERangeError(std::string(kind) + " place " + std::to_string(place) + " value " + std::to_string(value));
}

} // namespace

TMagnets::TMagnets(const std::string& unknownText) : TMaterialList(TMasterDataKind::Magnet, TMagnet::Unknown(unknownText))
{
}

bool TMagnets::Add(std::string_view name, bool isDefault)
{
    return AddRecord(WithNameAndFlag(TMagnet{}, name, isDefault));
}

bool TMagnets::Change(int index, std::string_view name, bool isDefault)
{
    return ChangeRecord(index, WithNameAndFlag(Items(index), name, isDefault));
}

void TMagnets::SetPlaceValue(int index, int place, uint8_t value)
{
    // Items runs first, so a bad index throws before the place is checked. Both checks come before
    // the write, so a failure changes nothing.
    TMagnet& magnet = Items(index);
    CheckPlaceValue("magnet", place, value, kMaxMagnetPlaceValue);
    magnet.Values[static_cast<size_t>(place - 1)] = value;
}

void TMagnets::AddDefault() { Add(DefaultText(), true); }

int TMagnets::FindByName(std::string_view name) const
{
    return FindFirst([&](const TMagnet& m) { return m.Name == name; });
}

// Weights.

TWeights::TWeights(const std::string& unknownText) : TMaterialList(TMasterDataKind::Weight, TWeight::Unknown(unknownText))
{
}

bool TWeights::Add(std::string_view name, bool isDefault)
{
    return AddRecord(WithNameAndFlag(TWeight{}, name, isDefault));
}

bool TWeights::Change(int index, std::string_view name, bool isDefault)
{
    return ChangeRecord(index, WithNameAndFlag(Items(index), name, isDefault));
}

void TWeights::SetPlaceValue(int index, int place, uint8_t value)
{
    TWeight& weight = Items(index);
    CheckPlaceValue("weight", place, value, kMaxWeightPlaceValue);
    weight.Values[static_cast<size_t>(place - 1)] = value;
}

void TWeights::AddDefault() { Add(DefaultText(), true); }

int TWeights::FindByName(std::string_view name) const
{
    return FindFirst([&](const TWeight& w) { return w.Name == name; });
}

// Voltages.

TVoltages::TVoltages(const std::string& unknownText)
    : TMaterialList(TMasterDataKind::Voltage, TVoltage::Unknown(unknownText))
{
}

// If the flag is set, AddRecord clears it on every other voltage before sorting.
bool TVoltages::Add(float value, bool isDefault) { return AddRecord(TVoltage{value, isDefault}); }

bool TVoltages::Change(int index, float value, bool isDefault)
{
    return ChangeRecord(index, TVoltage{value, isDefault});
}

void TVoltages::AddDefault() { Add(kDefaultVoltage, true); }

int TVoltages::FindByValue(float value) const
{
    // Exact float equality, so the value must match the stored one bit for bit in practice.
    return FindFirst([&](const TVoltage& v) { return v.Value == value; });
}

// Tyres.

TTyres::TTyres(const std::string& unknownText) : TMaterialList(TMasterDataKind::Tyre, TTyre::Unknown(unknownText)) {}

bool TTyres::Add(std::string_view manufacturer, std::string_view material, uint8_t width, bool isDefault)
{
    TTyre t;
    t.Manufacturer = Name20(manufacturer);
    t.Material = Name20(material);
    t.Width = width;
    t.Default = isDefault;
    return AddRecord(std::move(t));
}

bool TTyres::Change(int index, std::string_view manufacturer, std::string_view material, uint8_t width,
                    bool isDefault, int32_t mileage)
{
    // Unlike cars, the tyre is built fresh, so any field not passed here takes TTyre's initial
    // value instead of the stored one.
    TTyre t;
    t.Manufacturer = Name20(manufacturer);
    t.Material = Name20(material);
    t.Width = width;
    t.Default = isDefault;
    t.Mileage = mileage;
    return ChangeRecord(index, std::move(t));
}

void TTyres::AddDefault()
{
    const std::string t = DefaultText();
    Add(t, t, kDefaultTyreWidth, true);
}

int TTyres::FindByName(std::string_view manufacturer, std::string_view material, uint8_t width) const
{
    return FindFirst([&](const TTyre& t) {
        // A tyre matches only when manufacturer, material and width all match.
        return t.Manufacturer == manufacturer && t.Material == material && t.Width == width;
    });
}

// Controllers.

TControllers::TControllers(const std::string& unknownText)
    : TMaterialList(TMasterDataKind::Controller, TController::Unknown(unknownText))
{
}

bool TControllers::Add(std::string_view designation, uint8_t resistance, bool isDefault)
{
    return AddRecord(TController{Name20(designation), resistance, isDefault});
}

bool TControllers::Change(int index, std::string_view designation, uint8_t resistance, bool isDefault)
{
    return ChangeRecord(index, TController{Name20(designation), resistance, isDefault});
}

void TControllers::AddDefault() { Add(DefaultText(), kDefaultResistance, true); }

int TControllers::FindByName(std::string_view designation, uint8_t resistance) const
{
    // The same designation with a different resistance is a different controller.
    return FindFirst([&](const TController& c) { return c.Designation == designation && c.Resistance == resistance; });
}

// Gears.

TGears::TGears(const std::string& unknownText) : TMaterialList(TMasterDataKind::Gear, TGear::Unknown(unknownText)) {}

bool TGears::Add(std::string_view designation, uint8_t primary, uint8_t secondary, bool isDefault)
{
    return AddRecord(TGear{Name20(designation), primary, secondary, isDefault});
}

bool TGears::Change(int index, std::string_view designation, uint8_t primary, uint8_t secondary, bool isDefault)
{
    return ChangeRecord(index, TGear{Name20(designation), primary, secondary, isDefault});
}

void TGears::AddDefault() { Add(DefaultText(), kDefaultPrimaryTeeth, kDefaultSecondaryTeeth, true); }

int TGears::FindByName(std::string_view designation) const
{
    return FindFirst([&](const TGear& g) { return g.Designation == designation; });
}

} // namespace kv
