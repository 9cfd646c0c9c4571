/*
 * Reads, writes and shows the records of the master-data tables. Each record writes its fields to
 * a TBBuffer in a fixed order and reads them back in exactly that order, so a type's SaveToBuffer
 * and LoadFromBuffer must change together or stored data stops lining up. The Unknown builders
 * make the entry shown for the localized unknown text, cut to the name field size. Magnet and
 * weight set-ups share templates because their layout is the same, and the display texts join
 * names with totals, units or tooth ratios.
 */
#include "masterdata/MasterRecords.h"

#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Magnet and weight set-ups share their layout: name, places, default flag.
template <class TPlaceRecord>
TPlaceRecord UnknownPlaces(const std::string& text)
{
    // Only the name takes the text; the 18 places stay 0 and the flag false, as the member
    // initializers leave them.
    TPlaceRecord r;
    r.Name = FieldText(text, kMasterNameSize);
    return r;
}

// Writes the name, then the 18 place bytes in place order, then the flag; LoadPlaceRecord reads
// the same sequence.
template <class TPlaceRecord>
void SavePlaceRecord(TBBuffer& b, const TPlaceRecord& r)
{
    b.WriteString(r.Name, kMasterNameSize);
    for (uint8_t v : r.Values)
        b.WriteByte(v);
    b.WriteBoolean(r.Default);
}

template <class TPlaceRecord>
void LoadPlaceRecord(TBBuffer& b, TPlaceRecord& r)
{
    r.Name = b.ReadString(kMasterNameSize);
    for (uint8_t& v : r.Values)
        v = b.ReadByte();
    r.Default = b.ReadBoolean();
}

} // namespace

// The Unknown builders here and the parts and category lists pass their text through this before
// storing it, so stored fields already fit the sizes given to WriteString.
std::string FieldText(std::string_view text, size_t size)
{
    return CutToCapacity(LimitToWin1252(text), size);
}

std::string NameSortKey(std::string_view name)
{
    return ToWin1252(name);
}

std::string SmallLengthText(int mm)
{
    return GMA().SmallLengthToText(mm);
}

// Drivers.

TDriver TDriver::Unknown(const std::string& text) { return TDriver{FieldText(text, kMasterNameSize)}; }

void TDriver::SaveToBuffer(TBBuffer& b) const { b.WriteString(Name, kMasterNameSize); }

void TDriver::LoadFromBuffer(TBBuffer& b) { Name = b.ReadString(kMasterNameSize); }

// Cars.

TCar TCar::Unknown(const std::string& text)
{
    TCar c;
    // One text fills all three fields, so the unknown car shows the same word as name, chassis and
    // motor.
    c.Name = c.Chassis = c.Motor = FieldText(text, kMasterNameSize);
    return c;
}

void TCar::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kMasterNameSize);
    b.WriteString(Chassis, kMasterNameSize);
    b.WriteString(Motor, kMasterNameSize);
    b.WriteBoolean(Standard);
    b.WriteInteger(Mileage);
    // The car type goes out as a single byte, its position in the car types, with 0 for none.
    b.WriteByte(CarType);
}

void TCar::LoadFromBuffer(TBBuffer& b)
{
    Name = b.ReadString(kMasterNameSize);
    Chassis = b.ReadString(kMasterNameSize);
    Motor = b.ReadString(kMasterNameSize);
    Standard = b.ReadBoolean();
    Mileage = b.ReadInteger();
    CarType = b.ReadByte();
}

// Car types.

void TCarType::SaveToBuffer(TBBuffer& b) const { b.WriteString(Name, kMasterNameSize); }

void TCarType::LoadFromBuffer(TBBuffer& b) { Name = b.ReadString(kMasterNameSize); }

// Magnets.

TMagnet TMagnet::Unknown(const std::string& text) { return UnknownPlaces<TMagnet>(text); }

// Each place counts 100 Gauss: 18 places at the maximum of 50 give 18 × 5000 = 90000, well inside
// int32.
int32_t TMagnet::TotalStrength() const
{
    int32_t sum = 0;
    for (uint8_t v : Values)
        sum += v * 100;
    return sum;
}

std::string TMagnet::DisplayText() const { return Name + "   " + IntToText(TotalStrength()) + " Gauss"; }

void TMagnet::SaveToBuffer(TBBuffer& b) const { SavePlaceRecord(b, *this); }

void TMagnet::LoadFromBuffer(TBBuffer& b) { LoadPlaceRecord(b, *this); }

// Weights.

TWeight TWeight::Unknown(const std::string& text) { return UnknownPlaces<TWeight>(text); }

float TWeight::TotalWeight() const
{
    // Each tenth is divided in extended precision and the running sum is
    // rounded to single after every place, as the stored totals were made.
    float sum = 0;
    // Example: places holding 3 and 4 give 0.3 rounded to single, then that sum plus 0.4 rounded
    // to single again, not one rounding at the end.
    for (uint8_t v : Values)
        sum = static_cast<float>(static_cast<long double>(sum) + static_cast<long double>(v) / 10.0L);
    return sum;
}

std::string TWeight::DisplayText() const
{
    // The unit word comes from the message table of the weights dialog, so it follows the current
    // language.
    return Name + "   " + FloatToFixedText(TotalWeight(), 1) + " " + GMA().GetMessage("ManageWeightsDlg", "Grams");
}

void TWeight::SaveToBuffer(TBBuffer& b) const { SavePlaceRecord(b, *this); }

void TWeight::LoadFromBuffer(TBBuffer& b) { LoadPlaceRecord(b, *this); }

// Voltages.

TVoltage TVoltage::Unknown(const std::string&) { return TVoltage{}; }

std::string TVoltage::DisplayText() const { return FloatToFixedText(Value, 2) + " V"; }

void TVoltage::SaveToBuffer(TBBuffer& b) const
{
    b.WriteSingle(Value);
    b.WriteBoolean(Default);
}

void TVoltage::LoadFromBuffer(TBBuffer& b)
{
    Value = b.ReadSingle();
    Default = b.ReadBoolean();
}

// Tyres.

TTyre TTyre::Unknown(const std::string& text)
{
    TTyre t;
    t.Manufacturer = t.Material = FieldText(text, kMasterNameSize);
    // The unknown tyre starts at width 1 mm rather than the member default of 0.
    t.Width = 1;
    return t;
}

// The width goes through the unit system, so this text, and the sort key built from it, changes
// with that system.
std::string TTyre::DisplayText() const { return Manufacturer + "   " + Material + " " + SmallLengthText(Width); }

void TTyre::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Manufacturer, kMasterNameSize);
    b.WriteString(Material, kMasterNameSize);
    b.WriteByte(Width);
    b.WriteBoolean(Default);
    b.WriteInteger(Mileage);
}

void TTyre::LoadFromBuffer(TBBuffer& b)
{
    Manufacturer = b.ReadString(kMasterNameSize);
    Material = b.ReadString(kMasterNameSize);
    Width = b.ReadByte();
    Default = b.ReadBoolean();
    Mileage = b.ReadInteger();
}

// Controllers.

TController TController::Unknown(const std::string& text)
{
    TController c;
    c.Designation = FieldText(text, kMasterNameSize);
    return c;
}

std::string TController::DisplayText() const { return Designation + "   " + IntToText(Resistance) + " Ohm"; }

void TController::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Designation, kMasterNameSize);
    b.WriteByte(Resistance);
    b.WriteBoolean(Default);
}

void TController::LoadFromBuffer(TBBuffer& b)
{
    Designation = b.ReadString(kMasterNameSize);
    Resistance = b.ReadByte();
    Default = b.ReadBoolean();
}

// Gears.

TGear TGear::Unknown(const std::string& text)
{
    TGear g;
    g.Designation = FieldText(text, kMasterNameSize);
    // Both tooth counts start at 1 rather than the member default of 0.
    g.Primary = g.Secondary = 1;
    return g;
}

std::string TGear::DisplayText() const
{
    // Example: designation "Std" with 11 and 45 teeth shows as "Std  11:45".
    return Designation + "  " + IntToText(Primary) + ":" + IntToText(Secondary);
}

void TGear::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Designation, kMasterNameSize);
    b.WriteByte(Primary);
    b.WriteByte(Secondary);
    b.WriteBoolean(Default);
}

void TGear::LoadFromBuffer(TBBuffer& b)
{
    Designation = b.ReadString(kMasterNameSize);
    Primary = b.ReadByte();
    Secondary = b.ReadByte();
    Default = b.ReadBoolean();
}

} // namespace kv
