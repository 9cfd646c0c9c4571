/*
 * Tests exporting session rows into a table that already exists in a SQLite file. Open finds the
 * table by name, Append adds rows by column position, and Close commits them together. The fixture
 * gives each test a temporary folder, a SqliteFile helper for club.sqlite inside it, and the
 * database under test. A missing file, an unknown or too narrow table, a file that is not a
 * database, and a row the table refuses each raise ESessionExportError.
 */
#include "platform/SqlSessionDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QDate>
#include <QLocale>

#include "support/SqliteFixture.h"
#include "support/TempDir.h"

namespace kv {
namespace {

using test::SqliteFile;

// The row is a list of column positions with values; positions 3, 4, 9 and 10 are expected in
// Driver, LapTime, Day and Lane.
TExportRow SmallRow(const std::string& driver, int32_t lapTime)
{
    return {{3, TExportValue::String(driver)}, {4, TExportValue::Number(lapTime)}, {9, TExportValue::Date(45000)},
            {10, TExportValue::String("1")}};
}

class SqlExportTest : public ::testing::Test {
protected:
    // dir is declared before file, so the folder exists when the file's path is taken from it.
    SqlExportTest() : file(dir.File("club.sqlite")) {}

    test::TempDir dir;
    SqliteFile file;
    TSqlSessionDatabase database;
};

TEST_F(SqlExportTest, AMissingFileIsAnErrorAndNoFileIsMade)
{
    // Opening a path that does not exist throws and does not create the file.
    EXPECT_THROW(database.Open(file.Path(), "Report"), ESessionExportError);
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
}

TEST_F(SqlExportTest, RowsGoToTheColumnsByPositionInOneTransaction)
{
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report")}));
    std::unique_ptr<ISessionExportTable> table = database.Open(file.Path(), "report");   // any case
    table->Append(SmallRow("Anna", 5123));
    table->Append(SmallRow("Öl \"quoted\"", 4999));
    // Appended rows stay invisible until Close commits them.
    EXPECT_TRUE(file.Rows("SELECT * FROM Report").empty());   // not yet committed
    table->Close();
    const auto rows = file.Rows("SELECT Stamp, Driver, LapTime, Day, Lane, Spare FROM Report ORDER BY Id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), "kept");   // columns not written keep their default
    EXPECT_EQ(rows[0][1].toString(), "Anna");
    EXPECT_EQ(rows[0][2].toInt(), 5123);
    // The date value 45000 counts days from 1899-12-30 and is stored as the system locale's short
    // date.
    EXPECT_EQ(rows[0][3].toString(), QLocale::system().toString(QDate(1899, 12, 30).addDays(45000), QLocale::ShortFormat));
    EXPECT_EQ(rows[0][4].toString(), "1");
    EXPECT_TRUE(rows[0][5].isNull());
    EXPECT_EQ(rows[1][1].toString(), QString::fromUtf8("Öl \"quoted\""));
}

TEST_F(SqlExportTest, TableNamesAreIdentifiersNeverSql)
{
    // The table is created under the SQL-quoted form of the name Lap "Times", and Open is given
    // the plain name.
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("\"Lap \"\"Times\"\"\""), SqliteFile::ExportTable("Report")}));
    std::unique_ptr<ISessionExportTable> quoted = database.Open(file.Path(), "Lap \"Times\"");
    quoted->Append(SmallRow("Anna", 5000));
    quoted->Close();
    EXPECT_EQ(file.Rows("SELECT Driver FROM \"Lap \"\"Times\"\"\"").size(), 1u);

    // Each name carrying SQL is rejected as an unknown table, and Report staying empty shows none
    // of it was run.
    for (const std::string evil : {"Report; DROP TABLE Report", "Report\" (Driver) VALUES ('x'); --", "Report'"}) {
        EXPECT_THROW(database.Open(file.Path(), evil), ESessionExportError) << evil;
    }
    EXPECT_EQ(file.Rows("SELECT count(*) FROM Report")[0][0].toInt(), 0);
}

TEST_F(SqlExportTest, ForeignFilesMissingTablesAndTooFewColumnsAreErrors)
{
    ASSERT_TRUE(file.Exec({"CREATE TABLE Short (a, b, c, d, e)"}));
    try {
        database.Open(file.Path(), "Short");
        ADD_FAILURE();
    } catch (const ESessionExportError& e) {
        // The five-column table is refused, with an engine message naming "5 columns".
        EXPECT_NE(e.EngineMessage().find("5 columns"), std::string::npos) << e.EngineMessage();
    }
    // The file holds only Short, so Report is unknown.
    EXPECT_THROW(database.Open(file.Path(), "Report"), ESessionExportError);

    const std::string text = dir.File("notes.txt");
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        std::fputs("this is no database, just some text that is long enough to be looked at\n", f);
        std::fclose(f);
    }
    EXPECT_THROW(database.Open(text, "Report"), ESessionExportError);
}

TEST_F(SqlExportTest, AFailedRowKeepsTheRowsBeforeIt)
{
    // The CHECK constraint makes the 9500 lap time fail.
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report", ", CHECK (LapTime < 9000)")}));
    std::unique_ptr<ISessionExportTable> table = database.Open(file.Path(), "Report");
    table->Append(SmallRow("Anna", 5000));
    EXPECT_THROW(table->Append(SmallRow("Ben", 9500)), ESessionExportError);
    // Close still commits the row appended before the failure.
    table->Close();
    EXPECT_EQ(file.Rows("SELECT Driver FROM Report").size(), 1u);
}

TEST(QuotedIdentifier, DoublesInnerQuotes)
{
    EXPECT_EQ(QuotedIdentifier("Report"), "\"Report\"");
    // The name is wrapped in double quotes, and each inner double quote is doubled.
    EXPECT_EQ(QuotedIdentifier("a\"b"), "\"a\"\"b\"");
}

} // namespace
} // namespace kv
