/*
 * Runs whole practice sessions through the rig with a real SQLite file behind TSqlSessionDatabase,
 * then reads back what the end of the session wrote. The fixture scripts two lanes and a break
 * click that ends the session: lane 1 drives three laps and lane 2 drives four. Each test chooses
 * the export parameters and creates any table before Run. The checks cover the rows and their
 * columns, a file that does not exist, a constraint that refuses some rows, and a table too short
 * for the export.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GMA.h"
#include "platform/qt/SqlSessionDatabase.h"
#include "support/SqliteFixture.h"
#include "support/TempDir.h"
#include "SessionRig.h"

namespace kv::test {
namespace SessionExportSqlTest {

class SessionExportSql : public ::testing::Test {
protected:
    // dir is declared before file, so the temporary directory exists by the time file is built
    // from a path inside it.
    SessionExportSql() : file(dir.File("club.sqlite"))
    {
        // With three laps needed, both lanes get an average row: lane 1 gets (5200+5100+5300)/3 =
        // 5200 and lane 2 gets (6000+6100+6200+6300)/4 = 6150.
        rig.settings.MinLapsForAvg = 3;
        rig.Setup(kModePractice, 2);
        rig.Laps(1, 100, {5200, 5100, 5300});
        rig.Laps(2, 200, {6000, 6100, 6200, 6300});
        // Lane 2's last pass falls at 200+6000+6100+6200+6300 = 24800 ms, so every scripted lap is
        // complete before the break.
        rig.At(30000, [this] { rig.engine.BreakClick(); });
    }

    SessionRig rig;
    TempDir dir;
    SqliteFile file;
    TSqlSessionDatabase database;
};

TEST_F(SessionExportSql, ASessionEndWritesExactlyItsLapAndAverageRows)
{
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Laps")}));
    // The third parameter names the table the rows go into.
    rig.exporter = TSessionDatabaseExport(&database, {"+msdbm", file.Path(), "Laps"});
    rig.Run();
    const auto rows = file.Rows(
        "SELECT Driver, LapTime, Sector1, Sector4, Lane, Kind, RowKind, Laps, Car, Track, Stamp, Note FROM Laps "
        "ORDER BY Id");
    struct Expected {
        const char* driver;
        int lapTime;
        const char* lane;
        const char* rowKind;
        int laps;   // 0: none written
    };
    const Expected expected[] = {
        {"Driver 1", 5200, "1", "Lap Time", 0}, {"Driver 1", 5100, "1", "Lap Time", 0},
        {"Driver 1", 5300, "1", "Lap Time", 0}, {"Driver 1", 5200, "1", "Average", 3},
        {"Driver 2", 6000, "2", "Lap Time", 0}, {"Driver 2", 6100, "2", "Lap Time", 0},
        {"Driver 2", 6200, "2", "Lap Time", 0}, {"Driver 2", 6300, "2", "Lap Time", 0},
        {"Driver 2", 6150, "2", "Average", 4},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r[0].toString(), e.driver);
        EXPECT_EQ(r[1].toInt(), e.lapTime);
        // Lap rows carry Sector1 as 0. Average rows leave the sector columns null and fill Laps
        // instead.
        const bool lap = e.laps == 0;
        EXPECT_EQ(r[2].isNull(), !lap);
        if (lap) {
            EXPECT_EQ(r[2].toInt(), 0);
            EXPECT_EQ(r[3].toInt(), e.lapTime);   // no splits: the whole lap is sector 4
        }
        EXPECT_EQ(r[4].toString(), e.lane);
        EXPECT_EQ(r[5].toString(), "Practice");
        EXPECT_EQ(r[6].toString(), e.rowKind);
        EXPECT_EQ(r[7].isNull(), lap);
        if (!lap) {
            EXPECT_EQ(r[7].toInt(), e.laps);
        }
        EXPECT_EQ(r[8].toString(), QString::fromStdString("Car " + std::string(e.lane)));
        EXPECT_EQ(r[9].toString(), QString::fromStdString(rig.Track().Name));
        EXPECT_EQ(r[10].toString(), "kept");
        EXPECT_TRUE(r[11].isNull());
    }
    EXPECT_TRUE(rig.ui.messages.size() == 1);   // "Ready ?" only
}

TEST_F(SessionExportSql, AMissingDatabaseFileIsNeitherMadeNorMissed)
{
    rig.exporter = TSessionDatabaseExport(&database, {"+msdbm", file.Path()});
    rig.Run();
    // Without an existing file the export is skipped altogether: no file is created and no error
    // is shown, yet lap tables, fast laps and the event are stored as usual.
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
    EXPECT_EQ(rig.ui.messages.size(), 1u);   // "Ready ?" only
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 2);
    // Nine fast laps: seven single laps and the two averages.
    EXPECT_EQ(rig.Track().FastLaps.Count(), 9);
    EXPECT_EQ(rig.Track().Events.Count(), 1);
}

TEST_F(SessionExportSql, ADatabaseErrorIsReportedOnceAndTheSessionIsStored)
{
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report", ", CHECK (Lane <> '2')")}));
    // With four parameters the third is not taken as a table name, so the rows go to the default
    // Report table created above.
    rig.exporter = TSessionDatabaseExport(&database, {"+msdbm", file.Path(), "Report", "ignored"});
    rig.Run();
    // Lane 1's rows come before lane 2's. The failure on lane 2's first row does not take them
    // back.
    EXPECT_EQ(file.Rows("SELECT Id FROM Report").size(), 4u);   // lane 1's rows were kept
    ASSERT_EQ(rig.ui.messages.size(), 2u);
    EXPECT_EQ(rig.ui.messages[1].kind, TMsgDlgType::Error);
    EXPECT_NE(rig.ui.messages[1].text.find("CHECK constraint failed"), std::string::npos) << rig.ui.messages[1].text;
    EXPECT_EQ(rig.Track().LapTables.ShownCount(), 2);
    EXPECT_EQ(rig.Track().FastLaps.Count(), 9);
    EXPECT_EQ(rig.Track().Events.Count(), 1);
    // The session's other results, down to the car's mileage, are stored although the export
    // failed.
    EXPECT_GT(rig.master.Cars().Items(1).Mileage, 0);
}

// A table with too few columns is refused with the whole message in the
// user's language, the numbers that tell why in it.
TEST(SessionExportSqlShortTable, IsToldWhollyInTheUsersLanguage)
{
    struct Case {
        int language;
        const char* message;
    };
    const Case cases[] = {
        {0,
         "Die Runden konnten nicht in die Datenbank geschrieben werden: Die Tabelle Short hat 5 Spalten, der Export "
         "schreibt in die Spalten 1 bis 23. Die übrigen Ergebnisse der Sitzung wurden gespeichert."},
        {1,
         "The laps could not be written to the database: the table Short has 5 columns; the export writes to "
         "columns 1 to 23. The session's other results have been stored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SessionRig rig;
        TempDir dir;
        SqliteFile file(dir.File("club.sqlite"));
        TSqlSessionDatabase database;
        ASSERT_TRUE(file.Exec({"CREATE TABLE Short (a, b, c, d, e)"}));
        GMA().SetCurrentLanguage(c.language);
        rig.Setup(kModePractice, 2);
        rig.Laps(1, 100, {5200, 5100, 5300});
        rig.At(30000, [&rig] { rig.engine.BreakClick(); });
        // Named in lower case, the table is still found, since SQLite table names ignore case.
        rig.exporter = TSessionDatabaseExport(&database, {"+msdbm", file.Path(), "short"});
        rig.Run();
        ASSERT_EQ(rig.ui.messages.size(), 2u);
        EXPECT_EQ(rig.ui.messages[1].kind, TMsgDlgType::Error);
        EXPECT_EQ(rig.ui.messages[1].text, c.message);
        // The table is refused before any row is written.
        EXPECT_TRUE(file.Rows("SELECT a FROM Short").empty());
        EXPECT_EQ(rig.Track().FastLaps.Count(), 3);
    }
}

} // namespace SessionExportSqlTest
} // namespace kv::test
