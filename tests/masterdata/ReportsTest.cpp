// The reports of the master-data forms and the mileage texts.
#include <gtest/gtest.h>

#include <map>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataReports.h"
#include "masterdata/MasterDataTestSupport.h"

namespace kv::test {
namespace ReportsTest {

// Tracks "Oval" and "Kurs" hold their records with driver 2, "Berg" with driver 1.
class FakeTrackRecords final : public ITrackRecordLookup {
public:
    // Drivers are the only kind with records here, so the record column stays empty for every
    // other kind.
    std::vector<std::string> TracksWithRecordOf(TMasterDataKind kind, int index) const override
    {
        if (kind != TMasterDataKind::Driver)
            return {};
        if (index == 2)
            return {"Oval", "Kurs"};
        if (index == 1)
            return {"Berg"};
        return {};
    }
};

class Reports : public ::testing::Test {
protected:
    Reports()
    {
        // Fills each list with its default entry, so Items(1) exists in every list the tests use.
        MasterData().AddDefaults();
    }
    // Report columns are 1-based; the helper gathers one row's cells, or every column title, left
    // to right.
    static std::vector<std::string> Row(const TGenericReport& r, int row)
    {
        std::vector<std::string> cells;
        for (int c = 1; c <= r.ColumnCount(); ++c)
            cells.push_back(r.Column(c).CellText(row));
        return cells;
    }
    static std::vector<std::string> Titles(const TGenericReport& r)
    {
        std::vector<std::string> t;
        for (int c = 1; c <= r.ColumnCount(); ++c)
            t.push_back(r.Column(c).Title);
        return t;
    }
    ProgramListsReset lists;
    ScriptedResponder responder;
    FakeTrackRecords tracks;
    TGenericReport report{ReportOutput::Printer, ""};
};

TEST_F(Reports, DriversListTheTracksWhereTheyHoldTheRecord)
{
    ASSERT_TRUE(Drivers().Change(1, "Anna"));
    ASSERT_TRUE(Drivers().Add("Bert"));
    BuildDriversReport(report, tracks);
    EXPECT_EQ(report.Header, (std::vector<std::string>{"Drivers", ""}));
    EXPECT_EQ(report.HeaderStyles, (std::vector<uint8_t>{ReportStyle::Bold, ReportStyle::Bold}));
    EXPECT_EQ(Titles(report), (std::vector<std::string>{"Name", "Lap Record on Track"}));
    EXPECT_EQ(report.Column(1).TitleStyle, ReportStyle::Italic);
    ASSERT_EQ(report.RowCount(), 2);
    EXPECT_EQ(Row(report, 1), (std::vector<std::string>{"Anna", "Berg"}));
    // Several record tracks are joined with ", " in the order the lookup returns them.
    EXPECT_EQ(Row(report, 2), (std::vector<std::string>{"Bert", "Oval, Kurs"}));
}

TEST_F(Reports, CarsShowMileageInKilometresAndTheirType)
{
    ASSERT_TRUE(CarTypes().Add("GT"));
    // Mileage is held in metres; 12600 m is shown as "13" km, rounded to whole kilometres.
    ASSERT_TRUE(Cars().Change(1, "Alpha", "Chassis", "Motor", true, 12600));
    Cars().Items(1).CarType = 1;
    BuildCarsReport(report, tracks);
    EXPECT_EQ(Titles(report), (std::vector<std::string>{"Name", "Chassis", "Motor", "Mileage [km]", "Car Type",
                                                        "Lap Record on Track"}));
    EXPECT_EQ(report.Column(4).Kind, ReportColumnKind::Integer);
    EXPECT_EQ(report.Column(4).Alignment, ReportAlign::Right);
    // CarType 1 names the first car type, GT. The car holds no record, so its last cell is empty.
    EXPECT_EQ(Row(report, 1), (std::vector<std::string>{"Alpha", "Chassis", "Motor", "13", "GT", ""}));
}

TEST_F(Reports, CarTypesListTheirCars)
{
    ASSERT_TRUE(CarTypes().Add("GT"));
    ASSERT_TRUE(Cars().Change(1, "Alpha", "", "", true, 0));
    ASSERT_TRUE(Cars().Add("Beta", "", "", false));
    ASSERT_TRUE(Cars().Add("Gamma", "", "", false));
    Cars().Items(1).CarType = 1;
    Cars().Items(3).CarType = 1;
    BuildCarTypesReport(report);
    // Cars 1 and 3 have type 1 and are listed in list order; Beta, whose type is unset, is left
    // out.
    EXPECT_EQ(Row(report, 1), (std::vector<std::string>{"GT", "Alpha, Gamma"}));
}

TEST_F(Reports, TyresVoltagesControllersGearsMagnetsWeights)
{
    BuildTyresReport(report, tracks);
    EXPECT_EQ(Titles(report)[2], "Width [mm]");
    EXPECT_EQ(Row(report, 1)[2], "10.00");
    TGenericReport volts(ReportOutput::Printer, "");
    BuildVoltagesReport(volts, tracks);
    EXPECT_EQ(Row(volts, 1)[0], "14.80 V");
    EXPECT_EQ(volts.Column(1).Alignment, ReportAlign::Right);
    TGenericReport gears(ReportOutput::Printer, "");
    BuildGearsReport(gears, tracks);
    EXPECT_EQ(Row(gears, 1)[1], "11");
    EXPECT_EQ(Row(gears, 1)[2], "45");
    Magnets().Items(1).Values[0] = 12;
    TGenericReport magnets(ReportOutput::Printer, "");
    BuildMagnetsReport(magnets, tracks);
    // A magnet place of 12 is shown as "1200", the same text the editor shows.
    EXPECT_EQ(Row(magnets, 1)[1], "1200");
    Weights().Items(1).Values[0] = 25;
    TGenericReport weights(ReportOutput::Printer, "");
    BuildWeightsReport(weights, tracks);
    // A weight place of 25 tenths is shown as "2.5".
    EXPECT_EQ(Row(weights, 1)[1], "2.5");
}

TEST_F(Reports, PartsShowPriceAndConditionText)
{
    ASSERT_TRUE(Parts().Add("A-1", "Pinion", "note", 2, 5, 1.5f, 2));
    BuildPartsReport(report);
    // The price is right-aligned to eight characters, and condition 2 is shown as "Defective", as
    // in the form's combo.
    EXPECT_EQ(Row(report, 1), (std::vector<std::string>{"A-1", "Pinion", "2", "5", "    1.50", "Defective", "note"}));
}

// One mileage case: the unit system, the distance in metres, and the text and unit expected from
// MileageToDisplay.
struct MileageCase {
    uint8_t units;
    int32_t metres;
    const char* text;
    const char* unit;
};

class MileageTexts : public ::testing::TestWithParam<MileageCase> {
protected:
    ProgramListsReset lists;
};

TEST_P(MileageTexts, ShowShortUnitsUpTo10000Metres)
{
    // The unit system is global, so it is set back to metric before checking, and later tests see
    // metric.
    GMA().SetUnitSystem(GetParam().units);
    const TMileageDisplay d = MileageToDisplay(GetParam().metres);
    GMA().SetUnitSystem(kUnitMetric);
    EXPECT_EQ(d.text, GetParam().text);
    EXPECT_EQ(d.unit, GetParam().unit);
}

// 10000 m stays in metres; from 10001 m the text switches to kilometres with one decimal, padded
// to eight characters. Imperial shows 100 m as 109 yards and 20000 m as 12.4 miles.
INSTANTIATE_TEST_SUITE_P(Cases, MileageTexts,
                         ::testing::Values(MileageCase{kUnitMetric, 10000, "10000", "m"},
                                           MileageCase{kUnitMetric, 10001, "    10.0", "km"},
                                           MileageCase{kUnitMetric, 123456789, "123456.8", "km"},
                                           MileageCase{kUnitImperial, 100, "109", "yrd."},
                                           MileageCase{kUnitImperial, 20000, "    12.4", "mi"}));

TEST(MileageEntry, RefusesNoNumberNegativeAndTooLargeAndKeepsTheValue)
{
    int32_t metres = 42;
    for (const char* bad : {"", "x", "-1", "1e12", "nan"}) {
        // Each refused text leaves the output untouched at 42.
        EXPECT_FALSE(MileageFromDisplay(bad, "km", metres)) << bad;
        EXPECT_EQ(metres, 42);
    }
    EXPECT_TRUE(MileageFromDisplay("0,5", "km", metres));
    EXPECT_EQ(metres, 500);
    EXPECT_TRUE(MileageFromDisplay("2.5", "mi", metres));
    // 2.5 miles * 1609.344 m = 4023.36 m, stored as 4023.
    EXPECT_EQ(metres, 4023);
}

} // namespace ReportsTest
} // namespace kv::test
