#pragma once

#include <string>
#include <vector>

#include "core/MasterDataKind.h"

namespace kv {

class TGenericReport;

// Which tracks hold their lap record with a record of the master data (the
// track list answers; the forms are handed it by the program's wiring).
class ITrackRecordLookup {
public:
    virtual ~ITrackRecordLookup() = default;
    // The names of the tracks, in track order, whose fast-lap table is not
    // empty and whose first fast lap names record `index` of `kind`.
    virtual std::vector<std::string> TracksWithRecordOf(TMasterDataKind kind, int index) const = 0;
};

// Where no track list is at hand: no track holds a record.
class TNoTrackRecords final : public ITrackRecordLookup {
public:
    std::vector<std::string> TracksWithRecordOf(TMasterDataKind, int) const override { return {}; }
};

// Those track names joined by ", "; empty when there is none.
std::string RecordListText(const ITrackRecordLookup& records, TMasterDataKind kind, int index);

// The reports of the master-data forms, over the program's tables: the
// form's title in bold, an empty line, italic column titles, one row per
// record in table order; the tables whose records can hold lap records
// name the tracks `records` gives.
void BuildDriversReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildCarsReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildCarTypesReport(TGenericReport& report);
void BuildVoltagesReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildTyresReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildControllersReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildGearsReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildMagnetsReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildWeightsReport(TGenericReport& report, const ITrackRecordLookup& records);
void BuildPartsReport(TGenericReport& report);

// The condition texts of spare parts (new, used, defective) in the current
// language; condition c is entry c.
std::vector<std::string> PartConditionTexts();
// A pack price with two decimals, blanks in front up to `width` characters.
std::string PackPriceText(float price, size_t width);

// A car's or tyre's mileage as the forms show it: above 10000 m in km or
// miles with one decimal, at least 8 characters wide; else in whole metres
// or yards.
struct TMileageDisplay {
    std::string text;
    std::string unit;
};
TMileageDisplay MileageToDisplay(int32_t metres);
// Reads a typed mileage in the unit its label shows ("km", "mi", "m",
// "yrd."; a decimal comma is accepted). False, and metres untouched, for a
// text that is no number, a negative number or one beyond the stored range.
bool MileageFromDisplay(const std::string& text, const std::string& unit, int32_t& metres);

} // namespace kv
