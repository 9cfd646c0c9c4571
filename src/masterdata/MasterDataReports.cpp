/*
 * Fills generic reports with one table per master-data kind: a bold title, italic column headers,
 * and one row per record from the program's set. Most tables end with a column listing the tracks
 * on which that record holds a track record, as the ITrackRecordLookup passed in reports them.
 * Cells are added in column order, so each loop must add exactly one cell for each column declared
 * above it. The mileage helpers convert between metres and display text in the current distance
 * units.
 */
#include "masterdata/MasterDataReports.h"

#include <cmath>
#include <limits>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

constexpr int32_t kLongMileageFrom = 10000; // metres; above this the long unit is shown
// The long form is padded to this width so its values line up in a column.
constexpr int kLongMileageWidth = 8;

void Header(TGenericReport& r, const std::string& title)
{
    r.AddHeaderLine(title, ReportStyle::Bold);
    // An empty bold line separates the title from the table.
    r.AddHeaderLine("", ReportStyle::Bold);
}

void TextColumn(TGenericReport& r, const std::string& title, uint8_t align = ReportAlign::Left)
{
    r.AddColumn(ReportColumnKind::Text, title, ReportStyle::Italic, align, ReportFormat::Plain);
}

void IntegerColumn(TGenericReport& r, const std::string& title)
{
    r.AddColumn(ReportColumnKind::Integer, title, ReportStyle::Italic, ReportAlign::Right, ReportFormat::Plain);
}

std::string RecordOnTrack() { return MsgText("ManageCarsDlg", "RecordOnTrack"); }

// Pads on the left only; a text already as wide or wider comes back uncut. E.g. "12.50" at width 8
// gets three spaces in front.
std::string PadLeft(std::string text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

std::string RecordListText(const ITrackRecordLookup& records, TMasterDataKind kind, int index)
{
    std::string text;
    // Names are joined with ", " in the order the lookup returns them; no tracks gives an empty
    // cell.
    for (const std::string& name : records.TracksWithRecordOf(kind, index)) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

void BuildDriversReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "Drivers"));
    TextColumn(r, MsgText("ChampionshipsDlg", "Name"));
    TextColumn(r, RecordOnTrack());
    const TDrivers& t = Drivers();
    // Rows start at 1, so entry 0, the unknown entry, is left out; the same holds for every table
    // below.
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).Name);
        r.AddStringCell(RecordListText(records, TMasterDataKind::Driver, k));
    }
}

void BuildCarsReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "Cars"));
    TextColumn(r, MsgText("ChampionshipsDlg", "Name"));
    TextColumn(r, MsgText("ManageCarsDlg", "Chassis"));
    TextColumn(r, MsgText("ManageCarsDlg", "Motor"));
    IntegerColumn(r, MsgText("ManageCarsDlg", "Mileage") + " [" + GMA().DistanceUnitText() + "]");
    TextColumn(r, MsgText("FastLapsDlg", "CarType"));
    TextColumn(r, RecordOnTrack());
    const TCars& t = Cars();
    for (int k = 1; k <= t.Count(); ++k) {
        const TCar& c = t.Items(k);
        r.AddStringCell(c.Name);
        r.AddStringCell(c.Chassis);
        r.AddStringCell(c.Motor);
        // The stored metres are converted into the display distance unit before being rounded to
        // an integer cell.
        r.AddIntegerCell(RoundHalfEven(GMA().DistanceToDisplay(c.Mileage)));
        r.AddStringCell(CarTypes().NameOrUnknown(c.CarType));
        r.AddStringCell(RecordListText(records, TMasterDataKind::Car, k));
    }
}

void BuildCarTypesReport(TGenericReport& r)
{
    Header(r, MsgText("Main", "CarTypes"));
    TextColumn(r, MsgText("ChampionshipsDlg", "Name"));
    TextColumn(r, MsgText("Main", "Cars"));
    const TCarTypes& types = CarTypes();
    const TCars& cars = Cars();
    // Each type scans every car from 1 upward and collects the names whose CarType equals the
    // type's index; a type with no cars gets an empty cell.
    for (int k = 1; k <= types.Count(); ++k) {
        std::string names;
        for (int c = 1; c <= cars.Count(); ++c)
            if (cars.Items(c).CarType == k) {
                if (!names.empty())
                    names += ", ";
                names += cars.Items(c).Name;
            }
        r.AddStringCell(types.Items(k).Name);
        r.AddStringCell(names);
    }
}

void BuildVoltagesReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "Voltages"));
    // A text column aligned right, because DisplayText already formats the voltage.
    TextColumn(r, MsgText("FastLapsDlg", "Voltage") + " [V]", ReportAlign::Right);
    TextColumn(r, RecordOnTrack());
    const TVoltages& t = Voltages();
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).DisplayText());
        r.AddStringCell(RecordListText(records, TMasterDataKind::Voltage, k));
    }
}

void BuildTyresReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("FastLapsDlg", "Tyres"));
    TextColumn(r, MsgText("ManageTyresDlg", "Manufacturer"));
    TextColumn(r, MsgText("ManageTyresDlg", "Material"));
    // The width is shown with two decimals in the small length unit.
    TextColumn(r, MsgText("ManageSectionsDlg", "Width") + " [" + GMA().SmallLengthUnitText() + "]", ReportAlign::Right);
    IntegerColumn(r, MsgText("ManageCarsDlg", "Mileage") + " [" + GMA().DistanceUnitText() + "]");
    TextColumn(r, RecordOnTrack());
    const TTyres& t = Tyres();
    for (int k = 1; k <= t.Count(); ++k) {
        const TTyre& y = t.Items(k);
        r.AddStringCell(y.Manufacturer);
        r.AddStringCell(y.Material);
        r.AddStringCell(FloatToFixedText(GMA().SmallLengthToDisplay(y.Width), 2));
        r.AddIntegerCell(RoundHalfEven(GMA().DistanceToDisplay(y.Mileage)));
        r.AddStringCell(RecordListText(records, TMasterDataKind::Tyre, k));
    }
}

void BuildControllersReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "Controllers"));
    TextColumn(r, MsgText("ManageControllersDlg", "Designation"));
    IntegerColumn(r, MsgText("ManageControllersDlg", "ResistanceOhm"));
    TextColumn(r, RecordOnTrack());
    const TControllers& t = Controllers();
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).Designation);
        r.AddIntegerCell(t.Items(k).Resistance);
        r.AddStringCell(RecordListText(records, TMasterDataKind::Controller, k));
    }
}

void BuildGearsReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "GearRatios"));
    TextColumn(r, MsgText("ManageControllersDlg", "Designation"));
    IntegerColumn(r, MsgText("ManageGearsDlg", "PrimGear"));
    IntegerColumn(r, MsgText("ManageGearsDlg", "SecGear"));
    TextColumn(r, RecordOnTrack());
    const TGears& t = Gears();
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).Designation);
        r.AddIntegerCell(t.Items(k).Primary);
        r.AddIntegerCell(t.Items(k).Secondary);
        r.AddStringCell(RecordListText(records, TMasterDataKind::Gear, k));
    }
}

void BuildMagnetsReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "Magnets"));
    TextColumn(r, MsgText("ChampionshipsDlg", "Name"));
    IntegerColumn(r, MsgText("ManageMagnetsDlg", "SummedStrength") + " Gauss");
    TextColumn(r, RecordOnTrack());
    const TMagnets& t = Magnets();
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).Name);
        r.AddIntegerCell(t.Items(k).TotalStrength());
        r.AddStringCell(RecordListText(records, TMasterDataKind::Magnet, k));
    }
}

void BuildWeightsReport(TGenericReport& r, const ITrackRecordLookup& records)
{
    Header(r, MsgText("Main", "TrimWeights"));
    TextColumn(r, MsgText("ChampionshipsDlg", "Name"));
    // Unlike the other headers, this one takes its text through GetMessageColon.
    TextColumn(r, GMA().GetMessageColon("ManageWeightsDlg", "SummedTrimWeight"), ReportAlign::Right);
    TextColumn(r, RecordOnTrack());
    const TWeights& t = Weights();
    for (int k = 1; k <= t.Count(); ++k) {
        r.AddStringCell(t.Items(k).Name);
        // The summed trim weight is shown with one decimal.
        r.AddStringCell(FloatToFixedText(t.Items(k).TotalWeight(), 1));
        r.AddStringCell(RecordListText(records, TMasterDataKind::Weight, k));
    }
}

std::vector<std::string> PartConditionTexts()
{
    // Indexed by TPart::Condition: 0 new, 1 used, 2 defective.
    return {MsgText("ChampionshipsDlg", "New"), MsgText("ManagePartsDlg", "Used"),
            MsgText("ManagePartsDlg", "Defective")};
}

// Two decimals, padded on the left to `width`; e.g. 3.5 at width 8 gives four spaces and "3.50".
std::string PackPriceText(float price, size_t width) { return PadLeft(FloatToFixedText(price, 2), width); }

void BuildPartsReport(TGenericReport& r)
{
    Header(r, MsgText("Main", "SpareParts"));
    TextColumn(r, MsgText("ManagePartsDlg", "PartNo"));
    TextColumn(r, MsgText("ManageControllersDlg", "Designation"));
    IntegerColumn(r, MsgText("ManagePartsDlg", "NumPacks"));
    IntegerColumn(r, MsgText("ManagePartsDlg", "PartsPerPack"));
    TextColumn(r, MsgText("ManagePartsDlg", "PackPrice"), ReportAlign::Right);
    TextColumn(r, MsgText("ManagePartsDlg", "Condition"));
    TextColumn(r, MsgText("ManagePartsDlg", "Note"));
    const std::vector<std::string> conditions = PartConditionTexts();
    const TParts& t = Parts();
    for (int k = 1; k <= t.Count(); ++k) {
        const TPart& p = t.Items(k);
        r.AddStringCell(p.PartNo);
        r.AddStringCell(p.Designation);
        r.AddIntegerCell(p.NumPacks);
        r.AddIntegerCell(p.PartsPerPack);
        r.AddStringCell(PackPriceText(p.PackPrice, 8));
        // A condition past the three texts gives an empty cell instead of indexing out of range.
        r.AddStringCell(p.Condition < conditions.size() ? conditions[p.Condition] : std::string());
        r.AddStringCell(p.Note);
    }
}

TMileageDisplay MileageToDisplay(int32_t metres)
{
    // Only above 10000 m is the long unit used, with one decimal and padded to 8; 10000 m itself
    // stays in the short unit, rounded to an integer. E.g. 10001 goes long, 9999 stays short.
    if (metres > kLongMileageFrom)
        return {PadLeft(FloatToFixedText(GMA().DistanceToDisplay(metres), 1), kLongMileageWidth),
                GMA().DistanceUnitText()};
    return {IntToText(RoundHalfEven(GMA().ShortDistanceToDisplay(metres))), GMA().ShortDistanceUnitText()};
}

bool MileageFromDisplay(const std::string& text, const std::string& unit, int32_t& metres)
{
    float value = 0;
    int32_t code = 0;
    // TextToSingle reports a parse failure through code. A non-zero code, an infinite or NaN
    // value, or a negative value gives false and leaves metres unchanged.
    TextToSingle(text, value, code);
    if (code != 0 || !std::isfinite(value) || value < 0)
        return false;
    double m = value;
    // Only "km", "mi" and "yrd." are converted; any other unit text takes the value as metres.
    // E.g. "1.5" with "km" gives 1500.
    if (unit == "km")
        m = value * 1000.0;
    else if (unit == "mi")
        m = value / kMilesPerKm * 1000.0;
    else if (unit == "yrd.")
        m = value / kYardsPerMeter;
    // Compared as a double before rounding, so a value past the int32_t range is refused instead
    // of being stored.
    if (m > std::numeric_limits<int32_t>::max())
        return false;
    metres = RoundHalfEven(m);
    return true;
}

} // namespace kv
