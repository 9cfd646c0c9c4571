/*
 * Tests how TSqlSessionDatabase exports session rows into an SQLite file that already exists. Open
 * takes a path and a table name and returns a table; Append writes rows to it and Close commits
 * them. Each test builds its file with the SqliteFile helper in a temporary folder, then reads it
 * back over a separate connection to see what was really committed. LockHolder plays another
 * program that holds an SQLite lock on its own thread, so the tests can check that the export
 * waits and that the engine's own message reaches the user. Failures are expected as
 * ESessionExportError.
 */
#include "platform/qt/SqlSessionDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "support/SqliteFixture.h"
#include "support/TempDir.h"

namespace kv {
namespace SqlSessionDatabaseTest {

using test::SqliteFile;

// Builds a row keyed by column position: the driver text at 3, the lap time at 4, a day count at 9
// and the text "1" at 10. Positions left out are never written, so those columns keep their
// default or read back NULL.
TExportRow SmallRow(const std::string& driver, int32_t lapTime)
{
    return {{3, TExportValue::String(driver)}, {4, TExportValue::Number(lapTime)}, {9, TExportValue::Date(45000)},
            {10, TExportValue::String("1")}};
}

class SqlExportTest : public ::testing::Test {
protected:
    // dir is declared before file, so it is already constructed when file's path is taken from it;
    // reordering these members would break the initializer.
    SqlExportTest() : file(dir.File("club.sqlite")) {}

    test::TempDir dir;
    SqliteFile file;
    TSqlSessionDatabase database;
};

TEST_F(SqlExportTest, AMissingFileIsAnErrorAndNoFileIsMade)
{
    // Open must not create a missing file; it throws, and the next check proves nothing was left
    // on disk.
    EXPECT_THROW(database.Open(file.Path(), "Report"), ESessionExportError);
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
}

TEST_F(SqlExportTest, RowsGoToTheColumnsByPositionInOneTransaction)
{
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report")}));
    std::unique_ptr<ISessionExportTable> table = database.Open(file.Path(), "report");   // any case
    table->Append(SmallRow("Anna", 5123));
    table->Append(SmallRow("Öl \"quoted\"", 4999));
    // Rows are read over another connection, so an empty result shows the appends are still inside
    // an uncommitted transaction.
    EXPECT_TRUE(file.Rows("SELECT * FROM Report").empty());   // not yet committed
    table->Close();
    const auto rows = file.Rows("SELECT Stamp, Driver, LapTime, Day, Lane, Spare FROM Report ORDER BY Id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), "kept");   // columns not written keep their default
    EXPECT_EQ(rows[0][1].toString(), "Anna");
    EXPECT_EQ(rows[0][2].toInt(), 5123);
    // The day count 45000 comes back as text: it is added to the base date in the expectation and
    // formatted in the system locale's short format, so the expected text depends on the machine's
    // locale.
    EXPECT_EQ(rows[0][3].toString(), QLocale::system().toString(QDate(1899, 12, 30).addDays(45000), QLocale::ShortFormat));
    EXPECT_EQ(rows[0][4].toString(), "1");
    EXPECT_TRUE(rows[0][5].isNull());
    // Non-ASCII text and embedded double quotes come back byte for byte, which a value pasted
    // unescaped into SQL text would not.
    EXPECT_EQ(rows[1][1].toString(), QString::fromUtf8("Öl \"quoted\""));
}

// The file is named by its bytes: in a folder whose name is Latin-1, no
// UTF-8 (as an old stick or share has it), with signs a URI sets apart,
// and given relative to the current folder (the program folder).
TEST_F(SqlExportTest, TheFileIsFoundWhateverItsFoldersNameGivenWholeOrRelative)
{
    const std::string plain = dir.File("plain");
    const std::string odd = dir.File("Renn\xFC"
                                     "bung 50% #1?");
    // The database is made under the plain name first, so the helper never handles the odd name;
    // the rename then moves the same file under it.
    std::filesystem::create_directory(plain);
    SqliteFile made(plain + "/club.sqlite");
    ASSERT_TRUE(made.Exec({SqliteFile::ExportTable("Report")}));
    std::filesystem::rename(plain, odd);
    {
        // While this object lives, the current folder is the odd one, so the relative
        // "club.sqlite" names the same file as the absolute path.
        const test::ScopedCurrentFolder inFolder(odd);
        // Each form of the name writes one row with that name as its driver, so two rows exist
        // only if both forms reached the same file.
        for (const std::string& name : {odd + "/club.sqlite", std::string("club.sqlite")}) {
            std::unique_ptr<ISessionExportTable> table = database.Open(name, "Report");
            table->Append(SmallRow(name, 5123));
            table->Close();
        }
    }
    std::filesystem::rename(odd, plain);
    EXPECT_EQ(made.Rows("SELECT Driver FROM Report").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(odd)) << "no database made beside it";
}

TEST_F(SqlExportTest, TableNamesAreIdentifiersNeverSql)
{
    // The table is created with an already quoted name whose inner quotes are doubled; Open
    // receives the raw name and must quote it itself.
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("\"Lap \"\"Times\"\"\""), SqliteFile::ExportTable("Report")}));
    std::unique_ptr<ISessionExportTable> quoted = database.Open(file.Path(), "Lap \"Times\"");
    quoted->Append(SmallRow("Anna", 5000));
    quoted->Close();
    EXPECT_EQ(file.Rows("SELECT Driver FROM \"Lap \"\"Times\"\"\"").size(), 1u);

    // Each name would change the statement if pasted into SQL; taken as an identifier it names no
    // table, so Open throws.
    for (const std::string evil : {"Report; DROP TABLE Report", "Report\" (Driver) VALUES ('x'); --", "Report'"}) {
        EXPECT_THROW(database.Open(file.Path(), evil), ESessionExportError) << evil;
    }
    // The count still runs, so Report was not dropped, and zero rows shows that none of the names
    // inserted anything.
    EXPECT_EQ(file.Rows("SELECT count(*) FROM Report")[0][0].toInt(), 0);
}

TEST_F(SqlExportTest, ForeignFilesMissingTablesAndTooFewColumnsAreErrors)
{
    // Five columns are too few for SmallRow's positions, and the engine message must state the
    // table's column count.
    ASSERT_TRUE(file.Exec({"CREATE TABLE Short (a, b, c, d, e)"}));
    try {
        database.Open(file.Path(), "Short");
        ADD_FAILURE();
    } catch (const ESessionExportError& e) {
        EXPECT_NE(e.EngineMessage().find("5 columns"), std::string::npos) << e.EngineMessage();
    }
    // This file has no table named Report, which is also an error.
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
    // The extra CHECK makes any lap time of 9000 or more fail inside the database.
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report", ", CHECK (LapTime < 9000)")}));
    std::unique_ptr<ISessionExportTable> table = database.Open(file.Path(), "Report");
    table->Append(SmallRow("Anna", 5000));
    // The failing append throws but leaves the transaction usable, so Close still commits the
    // earlier row.
    EXPECT_THROW(table->Append(SmallRow("Ben", 9500)), ESessionExportError);
    table->Close();
    EXPECT_EQ(file.Rows("SELECT Driver FROM Report").size(), 1u);
}

// Another program's connection on its own thread: takes the lock `begin`
// asks for, writes a row, says so and keeps the lock until `release` is
// set (or the time is up).
class LockHolder {
public:
    // The connection is made on the worker thread, since a Qt SQL connection is used only from the
    // thread that created it; the constructor returns at once and Taken waits for the outcome.
    LockHolder(const std::string& path, const QString& begin, std::chrono::milliseconds hold,
               const std::atomic<bool>* release = nullptr)
    {
        std::promise<bool> taken;
        m_taken = taken.get_future();
        m_thread = std::thread([path, begin, hold, release, taken = std::move(taken)]() mutable {
            const QString name = QStringLiteral("KorvaneLockHolder");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(QString::fromStdString(path));
                QSqlQuery q(db);
                // The steps short-circuit: a failed open or BEGIN skips the insert and leaves ok
                // false.
                const bool ok = db.open() && q.exec(begin) &&
                                q.exec(QStringLiteral("INSERT INTO Report (Driver) VALUES ('other program')"));
                // Set before the wait, so Taken returns while the lock is still held.
                taken.set_value(ok);
                const auto until = std::chrono::steady_clock::now() + hold;
                while (std::chrono::steady_clock::now() < until && !(release && *release))
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Only a transaction that was begun is committed, and that commit is when the
                // other program's row becomes visible.
                if (ok)
                    q.exec(QStringLiteral("COMMIT"));
                // The query and the database handle are released inside the block, and
                // removeDatabase runs after it, because Qt expects no handle of a connection to be
                // alive when it is removed.
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    // Joining waits out the whole hold unless release is set, so a long hold with no release keeps
    // the test waiting that long.
    ~LockHolder() { m_thread.join(); }
    // Blocks until the thread has tried for the lock; a std::future can be read only once, so call
    // this once.
    bool Taken() { return m_taken.get(); }

private:
    std::future<bool> m_taken;
    std::thread m_thread;
};

// While another program writes for 2 s (its lock taken before the export
// starts), the export waits for it instead of failing at once, and every
// row is written.
TEST_F(SqlExportTest, TheExportWaitsForAnotherProgramsWrite)
{
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report")}));
    LockHolder other(file.Path(), QStringLiteral("BEGIN IMMEDIATE"), std::chrono::seconds(2));
    // Waiting for the result ensures the lock is already held before Open starts.
    ASSERT_TRUE(other.Taken());
    std::unique_ptr<ISessionExportTable> table = database.Open(file.Path(), "Report");
    for (int lap = 0; lap < 9; ++lap)
        table->Append(SmallRow("Anna", 5000 + lap));
    table->Close();
    EXPECT_EQ(file.Rows("SELECT Driver FROM Report WHERE Driver = 'Anna'").size(), 9u);
    // The other program's row is committed too, so neither write was lost.
    EXPECT_EQ(file.Rows("SELECT Driver FROM Report WHERE Driver = 'other program'").size(), 1u);
}

// What the database says reaches the user as it said it, not as a
// follow-on error of a statement that was never prepared.
TEST_F(SqlExportTest, TheDatabasesOwnMessageIsShown)
{
    const std::string text = dir.File("notes.txt");
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        for (int line = 0; line < 100; ++line)
            std::fputs("this is no database, just some text that is long enough to be looked at\n", f);
        std::fclose(f);
    }
    try {
        database.Open(text, "Report");
        ADD_FAILURE();
    } catch (const ESessionExportError& e) {
        EXPECT_EQ(e.EngineMessage(), "file is not a database");
    }

    // A lock that keeps even readers out, held past the busy timeout.
    ASSERT_TRUE(file.Exec({SqliteFile::ExportTable("Report")}));
    std::atomic<bool> release{false};
    // BEGIN EXCLUSIVE also keeps readers out, so Open itself fails; the 30 s hold outlasts the
    // busy timeout, and release ends it early.
    LockHolder other(file.Path(), QStringLiteral("BEGIN EXCLUSIVE"), std::chrono::seconds(30), &release);
    ASSERT_TRUE(other.Taken());
    try {
        database.Open(file.Path(), "Report");
        ADD_FAILURE();
    } catch (const ESessionExportError& e) {
        EXPECT_EQ(e.EngineMessage(), "database is locked");
    }
    // Set before the holder is destroyed, so its join returns promptly instead of after the full
    // 30 s.
    release = true;
}

TEST(QuotedIdentifier, DoublesInnerQuotes)
{
    EXPECT_EQ(QuotedIdentifier("Report"), "\"Report\"");
    // Each quote inside the name is doubled and the whole is wrapped in double quotes, as SQL
    // identifier quoting requires.
    EXPECT_EQ(QuotedIdentifier("a\"b"), "\"a\"\"b\"");
}

} // namespace SqlSessionDatabaseTest
} // namespace kv
