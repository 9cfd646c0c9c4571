#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MasterDataKind.h"

namespace kv {

class TBBuffer;
class TCarTypes;

// The records of the master-data tables. Text fields hold at most their
// size in Windows-1252 characters; the constructors and setters of the lists
// cut them. Sort keys of names are Windows-1252 bytes, compared unsigned, a
// prefix before the longer text: the order of CompareWin1252.

constexpr size_t kMasterNameSize = 20;
constexpr int kPlaceCount = 18;

// Text as a fixed-size field holds it: limited to what Windows-1252 can
// hold and cut to `size` characters.
std::string FieldText(std::string_view text, size_t size);
// The bytes a name sorts by.
std::string NameSortKey(std::string_view name);
// A tyre width as the unit system shows it ("10 mm" or "0.39 in.").
std::string SmallLengthText(int mm);

struct TDriver {
    static constexpr int kCapacity = 250;
    static constexpr bool kHasDefault = false;
    static constexpr bool kKeepsOneRecord = true;

    std::string Name;

    static TDriver Unknown(const std::string& text);
    std::string DisplayText() const { return Name; }
    std::string SortKey() const { return NameSortKey(Name); }
    bool NameMissing() const { return Name.empty(); }
    bool SameKey(const TDriver& o) const { return Name == o.Name; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TDriver&) const = default;
};

struct TCar {
    static constexpr int kCapacity = 250;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Name;
    std::string Chassis;
    std::string Motor;
    bool Standard = false;
    int32_t Mileage = 0;   // metres
    uint8_t CarType = 0;   // position in the car types, 0 for none

    static TCar Unknown(const std::string& text);
    std::string DisplayText() const { return Name; }
    // Name and, in brackets, the car type's name or the "Unknown" text.
    std::string LongDisplayText(const TCarTypes& types) const;
    std::string SortKey() const { return NameSortKey(Name); }
    bool NameMissing() const { return Name.empty(); }
    bool SameKey(const TCar& o) const { return Name == o.Name; }
    bool IsDefault() const { return Standard; }
    void SetDefault(bool f) { Standard = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TCar&) const = default;
};

struct TCarType {
    static constexpr int kCapacity = 32;
    static constexpr bool kHasDefault = false;
    static constexpr bool kKeepsOneRecord = false;

    std::string Name;

    std::string DisplayText() const { return Name; }
    std::string SortKey() const { return NameSortKey(Name); }
    bool NameMissing() const { return Name.empty(); }
    bool SameKey(const TCarType& o) const { return Name == o.Name; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TCarType&) const = default;
};

// Magnet strength per place in units of 100 Gauss.
struct TMagnet {
    static constexpr int kCapacity = 250;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Name;
    bool Default = false;
    std::array<uint8_t, kPlaceCount> Values{}; // place k at Values[k - 1]

    static TMagnet Unknown(const std::string& text);
    // Gauss.
    int32_t TotalStrength() const;
    std::string DisplayText() const;
    std::string SortKey() const { return NameSortKey(Name); }
    bool NameMissing() const { return Name.empty(); }
    bool SameKey(const TMagnet& o) const { return Name == o.Name; }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TMagnet&) const = default;
};

// Trim weight per place in tenths of a gram.
struct TWeight {
    static constexpr int kCapacity = 250;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Name;
    bool Default = false;
    std::array<uint8_t, kPlaceCount> Values{};

    static TWeight Unknown(const std::string& text);
    // Grams, summed in single precision place by place.
    float TotalWeight() const;
    std::string DisplayText() const;
    std::string SortKey() const { return NameSortKey(Name); }
    bool NameMissing() const { return Name.empty(); }
    bool SameKey(const TWeight& o) const { return Name == o.Name; }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TWeight&) const = default;
};

struct TVoltage {
    static constexpr int kCapacity = 20;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    float Value = 0; // volts
    bool Default = false;

    static TVoltage Unknown(const std::string& text);
    std::string DisplayText() const;
    float SortKey() const { return Value; }
    bool NameMissing() const { return false; }
    bool SameKey(const TVoltage& o) const { return Value == o.Value; }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TVoltage&) const = default;
};

struct TTyre {
    static constexpr int kCapacity = 250;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Manufacturer;
    std::string Material;
    uint8_t Width = 0; // mm
    bool Default = false;
    int32_t Mileage = 0; // metres

    static TTyre Unknown(const std::string& text);
    std::string DisplayText() const;
    // Tyres sort by their display text, which follows the unit system.
    std::string SortKey() const { return NameSortKey(DisplayText()); }
    bool NameMissing() const { return Manufacturer.empty(); }
    bool SameKey(const TTyre& o) const
    {
        return Manufacturer == o.Manufacturer && Material == o.Material && Width == o.Width;
    }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TTyre&) const = default;
};

struct TController {
    static constexpr int kCapacity = 80;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Designation;
    uint8_t Resistance = 0; // ohm
    bool Default = false;

    static TController Unknown(const std::string& text);
    std::string DisplayText() const;
    uint8_t SortKey() const { return Resistance; }
    bool NameMissing() const { return Designation.empty(); }
    bool SameKey(const TController& o) const
    {
        return Designation == o.Designation && Resistance == o.Resistance;
    }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TController&) const = default;
};

struct TGear {
    static constexpr int kCapacity = 80;
    static constexpr bool kHasDefault = true;
    static constexpr bool kKeepsOneRecord = true;

    std::string Designation;
    uint8_t Primary = 0;   // teeth
    uint8_t Secondary = 0; // teeth
    bool Default = false;

    static TGear Unknown(const std::string& text);
    std::string DisplayText() const;
    std::string SortKey() const { return NameSortKey(Designation); }
    bool NameMissing() const { return Designation.empty(); }
    bool SameKey(const TGear& o) const { return Designation == o.Designation; }
    bool IsDefault() const { return Default; }
    void SetDefault(bool f) { Default = f; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    bool operator==(const TGear&) const = default;
};

} // namespace kv
