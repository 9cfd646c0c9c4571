/*
 * Gives tests their own SQLite connection to a file, apart from the program's. Each Exec or Rows
 * call adds a freshly named Qt connection, runs its work on it, closes it and removes it again, so
 * no connection outlives the call. ExportTable only builds CREATE TABLE text and runs nothing.
 */
#include "support/SqliteFixture.h"

#include <atomic>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kv::test {

namespace {

// Qt keys connections by name, and adding a name still in use replaces that connection, so the
// counter gives every call its own name.
template <typename Work>
void WithConnection(const std::string& path, Work&& work)
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("KorvaneTestSqlite%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(path));
        // When open fails the work is skipped, so Exec still reports true and Rows returns no
        // rows.
        if (db.open())
            work(db);
        db.close();
    }
    // This runs after the block has ended, so no QSqlDatabase handle to the connection is still
    // alive when it is removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool SqliteFile::Exec(const std::vector<QString>& statements, QString* error) const
{
    bool ok = true;
    WithConnection(m_path, [&](QSqlDatabase& db) {
        for (const QString& s : statements) {
            QSqlQuery q(db);
            // Stops at the first failing statement; the statements before it stay executed, since
            // no transaction wraps them.
            if (!q.exec(s)) {
                if (error)
                    *error = q.lastError().text();
                ok = false;
                return;
            }
        }
    });
    return ok;
}

std::vector<std::vector<QVariant>> SqliteFile::Rows(const QString& query) const
{
    std::vector<std::vector<QVariant>> rows;
    WithConnection(m_path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // A failing query gives no rows, the same as an empty result.
        if (!q.exec(query))
            return;
        while (q.next()) {
            std::vector<QVariant> row;
            for (int c = 0; c < q.record().count(); ++c)
                row.push_back(q.value(c));
            rows.push_back(row);
        }
    });
    return rows;
}

QString SqliteFile::ExportTable(const QString& quotedName, const QString& extra)
{
    // %2 sits inside the closing parenthesis, so `extra` must be empty or begin with a comma, as
    // in ", Extra TEXT".
    return QStringLiteral(
               "CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Stamp TEXT DEFAULT 'kept', Spare TEXT, Driver TEXT, "
               "LapTime INTEGER, Sector1 INTEGER, Sector2 INTEGER, Sector3 INTEGER, Sector4 INTEGER, Day TEXT, "
               "Lane TEXT, Kind TEXT, RowKind TEXT, Laps INTEGER, Car TEXT, Voltage TEXT, Controller TEXT, "
               "Magnet TEXT, Weight TEXT, Gear TEXT, Tyre TEXT, Note TEXT, Track TEXT%2)")
        .arg(quotedName, extra);
}

} // namespace kv::test
