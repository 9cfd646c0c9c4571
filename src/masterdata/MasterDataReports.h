#pragma once

#include <string>
#include <vector>

#include "core/MasterDataKind.h"

namespace kv {

class TGenericReport;

// Which tracks hold their lap record with a record of the master data. The
// track list installs itself; without it no track holds a record.
class ITrackRecordLookup {
public:
    virtual ~ITrackRecordLookup() = default;
    // The names of the tracks, in track order, whose fast-lap table is not
    // empty and whose first fast lap names record `index` of `kind`.
    virtual std::vector<std::string> TracksWithRecordOf(TMasterDataKind kind, int index) const = 0;
};

ITrackRecordLookup& TrackRecordLookup();
// The installer keeps ownership; nullptr removes it.
void SetTrackRecordLookup(ITrackRecordLookup* lookup);

// Those track names joined by ", "; empty when there is none.
std::string RecordListText(TMasterDataKind kind, int index);

// The reports of the master-data forms, over the program's tables: the
// form's title in bold, an empty line, italic column titles, one row per
// record in table order.
void BuildDriversReport(TGenericReport& report);
void BuildCarsReport(TGenericReport& report);
void BuildCarTypesReport(TGenericReport& report);
void BuildVoltagesReport(TGenericReport& report);
void BuildTyresReport(TGenericReport& report);
void BuildControllersReport(TGenericReport& report);
void BuildGearsReport(TGenericReport& report);
void BuildMagnetsReport(TGenericReport& report);
void BuildWeightsReport(TGenericReport& report);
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
