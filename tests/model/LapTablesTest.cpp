/*
 * Checks lap tables and the two lists that hold them, one shown and one stored, each with its own
 * limit. The tests cover per-table minimum, maximum and average, up to three sector arrays of
 * per-lap values, and the byte forms written and read through `TBBuffer`. `AddShown` fills a shown
 * table with a fixed header, and `AddAnnasTable` sets the fields that `HeaderBytes` encodes. That
 * lets the golden streams be built from the same header the tables carry.
 */
#include "model/LapTables.h"

#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "model/ModelBytes.h"

namespace kv {
namespace LapTablesTest {

using test::ByteBuilder;
using test::Written;

TLapTable* AddShown(TLapTables& tables, const std::string& driver)
{
    // The lane argument is 3, and it leads the caption.
    return tables.AddShown(730120, 3600000, "12 V", "Car", driver, "", "", "", "", "", 3, 0, 0);
}

TEST(LapTable, MinMaxAverage)
{
    struct Case {
        std::vector<int32_t> laps;
        int32_t min, max, avg;
    };
    // An empty table gives `kNoMinLap`, 0 and 0. The mean of 10001, 10002 and 10002 is 10001.67,
    // which truncates to 10001. Three laps of 2e9 must average to 2e9 even though their sum
    // exceeds int32.
    for (const Case& c : {Case{{}, kNoMinLap, 0, 0}, Case{{10001, 10002, 10002}, 10001, 10002, 10001},
                          Case{{2000000000, 2000000000, 2000000000}, 2000000000, 2000000000, 2000000000},
                          Case{{9000, 7000, 8000}, 7000, 9000, 8000}}) {
        TLapTable t;
        for (int32_t ms : c.laps)
            t.AddLap(ms);
        EXPECT_EQ(t.MinLap(), c.min) << c.laps.size();
        EXPECT_EQ(t.MaxLap(), c.max) << c.laps.size();
        EXPECT_EQ(t.AverageLap(), c.avg) << c.laps.size();
    }
}

TEST(LapTable, CaptionIsLaneDriverAndDate)
{
    TLapTables tables;
    AddShown(tables, "Anna");
    EXPECT_EQ(tables.Shown(1).GetCaption(), "3 Anna Sat, 1.1.2000");
}

TEST(LapTable, MoreThanThreeSectorArraysIsARangeError)
{
    TLapTable t;
    // A table holds at most three sector arrays.
    EXPECT_THROW(t.SetExtraCount(4), ERangeError);
}

TEST(LapTables, StoringMarksBothCopiesSaved)
{
    TLapTables tables;
    AddShown(tables, "A");
    AddShown(tables, "B");
    EXPECT_TRUE(tables.HasUnsavedShown());
    // Storing marks both the stored copy and the shown table as saved. Table 2 remains unsaved
    // until it is stored too.
    tables.StoreShown(1);
    EXPECT_TRUE(tables.HasUnsavedShown());
    tables.StoreShown(2);
    EXPECT_FALSE(tables.HasUnsavedShown());
    EXPECT_EQ(tables.StoredCount(), 2);
    EXPECT_TRUE(tables.Stored(1).Saved);
}

TEST(LapTables, FullDisplayAndStoreRefuse)
{
    TLapTables tables;
    for (int k = 0; k < kMaxShownLapTables; ++k)
        ASSERT_NE(AddShown(tables, "x"), nullptr);
    // Once the shown list is full, `AddShown` returns null.
    EXPECT_EQ(AddShown(tables, "y"), nullptr);
    for (int k = 0; k < kMaxStoredLapTables; ++k)
        tables.StoreShown(1);
    tables.StoreShown(2);
    // Stores beyond the stored limit are refused, which leaves 300 tables.
    EXPECT_EQ(tables.StoredCount(), 300);
    tables.DeleteShown(1);
    tables.ShowStored(1);
    // Deleting one shown table leaves room for exactly one; the second `ShowStored` finds the list
    // full at 10.
    EXPECT_EQ(tables.ShownCount(), 10);
    tables.ShowStored(1);
    EXPECT_EQ(tables.ShownCount(), 10);
}

TEST(LapTables, DeletingTheFirstStoredTableMovesTheOthersDown)
{
    TLapTables tables;
    for (const char* d : {"A", "B", "C"}) {
        AddShown(tables, d);
        tables.StoreShown(tables.ShownCount());
    }
    tables.DeleteStored(1);
    ASSERT_EQ(tables.StoredCount(), 2);
    EXPECT_EQ(tables.Stored(1).Driver, "B");
    EXPECT_EQ(tables.Stored(2).Driver, "C");
    EXPECT_TRUE(tables.Stored(2).Saved);
    // Only two tables remain, so index 3 is out of range.
    EXPECT_THROW(tables.DeleteStored(3), ERangeError);
}

ByteBuilder HeaderBytes(const std::string& car)
{
    // The header bytes are laid out to match `AddAnnasTable`. The two leading ints are the date
    // and `Time` (1000), followed by ten texts (car, driver, and "Slicks" as `Tyre`), then the
    // lane and mode bytes, and finally `StartTime` (500).
    return ByteBuilder().I(730120).I(1000).S("12 V").S(car).S("Anna").S("").S("").S("Slicks").S("").S("").B(2).B(1).I(500);
}

// Anna's table with the header HeaderBytes("Car") describes.
TLapTable* AddAnnasTable(TLapTables& tables)
{
    TLapTable* t = AddShown(tables, "Anna");
    t->Car = "Car";
    t->Tyre = "Slicks";
    t->Lane = 2;
    t->Mode = 1;
    t->Time = 1000;
    t->StartTime = 500;
    return t;
}

TEST(LapTablesStream, CurrentFormGoldenBytes)
{
    TLapTables tables;
    TLapTable* t = AddAnnasTable(tables);
    t->SetExtraCount(2);
    // The current form writes the table count, the header, the lap count and the laps, then a byte
    // giving the number of sector arrays and each array's values.
    ByteBuilder golden = ByteBuilder().I(1).Add(HeaderBytes("Car")).I(25);
    for (int i = 1; i <= 25; ++i) {
        t->AddLap(9000 + i);
        golden.I(9000 + i);
    }
    golden.B(2);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 25; ++i) {
            t->AddExtra(k, 1000 * k + i);
            golden.I(1000 * k + i);
        }
    tables.StoreShown(1);
    EXPECT_EQ(Written([&](TBBuffer& w) { tables.SaveToBuffer(w); }), golden.V());

    TLapTables read;
    // Loading drops this shown table, and every table read is placed in the stored list.
    AddShown(read, "dropped on load");
    TBBuffer b;
    b.OpenReadMemory(golden.V());
    read.LoadFromBuffer(b);
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(read.ShownCount(), 0);
    ASSERT_EQ(read.StoredCount(), 1);
    EXPECT_TRUE(read.Stored(1).SameContent(*t));
    // Sector array 2, lap 25, holds 1000 × 2 + 25 = 2025.
    EXPECT_EQ(read.Stored(1).GetExtra(2, 25), 2025);
}

TEST(LapTablesStream, EverySectorArrayIsWrittenWithOneValuePerLap)
{
    // A sector array shorter than the laps is filled up with 0, a longer one cut.
    struct Case {
        const char* name;
        int32_t laps;
        std::vector<int32_t> sectorCounts;
    };
    const Case cases[] = {
        {"shorter", 4, {2}},
        {"empty", 3, {0, 3}},
        {"longer", 2, {5, 2, 0}},
        {"no laps", 0, {2}},
    };
    for (const Case& c : cases) {
        TLapTables tables;
        TLapTable* t = AddAnnasTable(tables);
        ByteBuilder golden = ByteBuilder().I(1).Add(HeaderBytes("Car")).I(c.laps);
        for (int32_t i = 1; i <= c.laps; ++i) {
            t->AddLap(9000 + i);
            golden.I(9000 + i);
        }
        t->SetExtraCount(static_cast<int>(c.sectorCounts.size()));
        golden.B(static_cast<uint8_t>(c.sectorCounts.size()));
        for (int k = 1; k <= t->ExtraCount(); ++k) {
            const int32_t have = c.sectorCounts[static_cast<size_t>(k - 1)];
            for (int32_t i = 1; i <= have; ++i)
                t->AddExtra(k, 100 * k + i);
            for (int32_t i = 1; i <= c.laps; ++i)
                golden.I(i <= have ? 100 * k + i : 0);
        }
        tables.StoreShown(1);
        EXPECT_EQ(Written([&](TBBuffer& w) { tables.SaveToBuffer(w); }), golden.V()) << c.name;
    }
}

TEST(LapTablesStream, OldFormHasNoSectorsAndTextsAreCut)
{
    // The old form has no sector byte after the laps.
    const ByteBuilder old = ByteBuilder().I(1).Add(HeaderBytes(std::string(30, 'c'))).I(2).I(7000).I(7100);
    TLapTables tables;
    TBBuffer b;
    b.OpenReadMemory(old.V());
    tables.LoadFromBufferOld(b);
    EXPECT_TRUE(b.AtEnd());
    const TLapTable& t = tables.Stored(1);
    // A 30-character car name is cut to 20 characters.
    EXPECT_EQ(t.Car, std::string(20, 'c'));
    EXPECT_EQ(t.ExtraCount(), 0);
    EXPECT_EQ(t.LapCount(), 2);
    EXPECT_EQ(t.Tyre, "Slicks");
}

TEST(LapTablesStream, DamagedTablesAreRefusedAndChangeNothing)
{
    // The damaged inputs are: more than 300 tables, a negative lap count, a sector count above 3,
    // and 3 laps announced with only 1 present.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"301 tables", ByteBuilder().I(301).V()},
        {"negative lap count", ByteBuilder().I(1).Add(HeaderBytes("c")).I(-1).V()},
        {"four sector arrays", ByteBuilder().I(1).Add(HeaderBytes("c")).I(0).B(4).V()},
        {"cut short", ByteBuilder().I(1).Add(HeaderBytes("c")).I(3).I(1).V()},
    };
    for (const auto& [name, bytes] : cases) {
        TLapTables tables;
        AddShown(tables, "kept");
        tables.StoreShown(1);
        TBBuffer b;
        b.OpenReadMemory(bytes);
        EXPECT_THROW(tables.LoadFromBuffer(b), EReadError) << name;
        // After each failed load, the stored and shown lists are unchanged.
        EXPECT_EQ(tables.StoredCount(), 1) << name;
        EXPECT_EQ(tables.ShownCount(), 1) << name;
    }
}

} // namespace LapTablesTest
} // namespace kv
