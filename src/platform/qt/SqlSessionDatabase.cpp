#include "platform/qt/SqlSessionDatabase.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace kv {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// The database's own words ("database is locked", "file is not a
// database") when it gave any, else Qt's.
std::string ErrorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return (text.isEmpty() ? QStringLiteral("unknown database error") : text).toStdString();
}

// The day as the system's short date, UTF-8.
std::string ShortDateText(int32_t day)
{
    return QLocale::system().toString(QDate(1899, 12, 30).addDays(day), QLocale::ShortFormat).toStdString();
}

// The SQLite connection under Qt's, or null when the driver is another.
sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A prepared statement, finalized when it goes.
struct TStatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementDeleter>;

class TSqlExportTable final : public ISessionExportTable {
public:
    TSqlExportTable(const std::string& file, const std::string& table);
    ~TSqlExportTable() override;

    void Append(const TExportRow& row) override;
    void Close() override;

private:
    QSqlDatabase Database() const { return QSqlDatabase::database(m_connection, false); }
    [[noreturn]] void Fail(const std::string& message) const { throw ESessionExportError(message); }
    // Prepares `sql` on `query`, or fails with the database's message.
    void Prepare(QSqlQuery& query, const QString& sql) const;
    // Runs a statement without parameters, or fails likewise.
    void Exec(const QString& sql) const;
    sqlite3_stmt* InsertFor(const TExportRow& row);
    [[noreturn]] void FailWithSqlite() const { Fail(sqlite3_errmsg(m_sqlite)); }
    void Release();

    QString m_connection;
    QString m_table;                 // the stored name, quoted
    std::vector<QString> m_columns;  // quoted, by position
    // Rows are bound and inserted with SQLite's own calls on the handle of
    // the Qt connection, one prepared statement per set of columns.
    sqlite3* m_sqlite = nullptr;
    std::map<std::vector<int>, TStatement> m_inserts;
    std::vector<int> m_ordinals;   // of the row at hand, kept to spare an allocation per row
    bool m_open = false;
    // Every row of a session carries the same day: written out once.
    std::optional<std::pair<int32_t, std::string>> m_lastDay;
};

// The file as SQLite's URI names it, every byte of its name kept: a name
// relative to the program folder, or one that is no UTF-8, would not come
// through Qt's own file names whole.
QString SqliteFileUri(const std::string& file)
{
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    QByteArray uri("file://");
    constexpr std::string_view kKept = "/-._~";
    for (const char c : ec ? file : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            kKept.find(c) != std::string_view::npos)
            uri += c;
        else
            uri += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
    }
    return QString::fromLatin1(uri);
}

QString NextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("KorvaneSessionExport%1").arg(++counter);
}

TSqlExportTable::TSqlExportTable(const std::string& file, const std::string& table)
    : m_connection(NextConnectionName())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        db = QSqlDatabase();
        Release();
        Fail("The SQLite driver of Qt is not installed.");
    }
    // mode=rw: a missing file is an error, never a new database.
    db.setDatabaseName(SqliteFileUri(file) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const std::string message = ErrorText(db.lastError());
        db = QSqlDatabase();
        Release();
        Fail(message);
    }
    try {
        QSqlQuery find(db);
        Prepare(find, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
        find.addBindValue(QString::fromStdString(table));
        if (!find.exec())
            Fail(ErrorText(find.lastError()));
        if (!find.next())
            Fail("no such table: " + table);
        const QString stored = find.value(0).toString();
        m_table = QString::fromStdString(QuotedIdentifier(stored.toStdString()));

        QSqlQuery columns(db);
        Prepare(columns, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        columns.addBindValue(stored);
        if (!columns.exec())
            Fail(ErrorText(columns.lastError()));
        while (columns.next())
            m_columns.push_back(QString::fromStdString(QuotedIdentifier(columns.value(0).toString().toStdString())));
        if (m_columns.size() < static_cast<size_t>(kExportColumnCount)) {
            const std::string name = stored.toStdString();
            const std::string count = std::to_string(m_columns.size());
            const std::string needed = std::to_string(kExportColumnCount);
            throw ESessionExportError("TableTooShort", {name, count, needed},
                                      "the table " + name + " has " + count +
                                          " columns; the export writes to columns 1 to " + needed);
        }
        // Immediate: the write lock is taken now, waiting up to the busy
        // timeout while another program writes. A deferred transaction
        // would ask for it at the first row, where SQLite gives up at once
        // rather than wait while holding a read lock.
        find.finish();
        columns.finish();
        m_sqlite = SqliteHandle(db);
        if (!m_sqlite)
            Fail("The SQLite driver of Qt gives no SQLite connection.");
        Exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_open = true;
    } catch (...) {
        db = QSqlDatabase();
        Release();
        throw;
    }
}

TSqlExportTable::~TSqlExportTable()
{
    // Rows written stay, also when the export was not closed properly.
    if (m_open) {
        m_inserts.clear();
        QSqlQuery(QStringLiteral("COMMIT"), Database());
    }
    Release();
}

void TSqlExportTable::Prepare(QSqlQuery& query, const QString& sql) const
{
    if (!query.prepare(sql))
        Fail(ErrorText(query.lastError()));
}

void TSqlExportTable::Exec(const QString& sql) const
{
    QSqlQuery query(Database());
    if (!query.exec(sql))
        Fail(ErrorText(query.lastError()));
}

sqlite3_stmt* TSqlExportTable::InsertFor(const TExportRow& row)
{
    m_ordinals.clear();
    for (const TExportColumn& c : row) {
        if (c.Ordinal < 0 || static_cast<size_t>(c.Ordinal) >= m_columns.size())
            Fail("column " + std::to_string(c.Ordinal) + " is not in the table");
        m_ordinals.push_back(c.Ordinal);
    }
    auto found = m_inserts.find(m_ordinals);
    if (found != m_inserts.end())
        return found->second.get();
    QStringList names, marks;
    for (const int ordinal : m_ordinals) {
        names << m_columns[static_cast<size_t>(ordinal)];
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_sqlite, sql.constData(), static_cast<int>(sql.size()), &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        FailWithSqlite();
    }
    return m_inserts.emplace(m_ordinals, TStatement(prepared)).first->second.get();
}

void TSqlExportTable::Append(const TExportRow& row)
{
    if (!m_open)
        Fail("the export is closed");
    sqlite3_stmt* insert = InsertFor(row);
    // Values bound, never spliced; the texts stay in `row` until the step.
    int rc = SQLITE_OK;
    for (size_t i = 0; i < row.size() && rc == SQLITE_OK; ++i) {
        const TExportValue& v = row[i].Value;
        const int at = static_cast<int>(i) + 1;
        switch (v.Kind) {
        case TExportValue::TKind::Integer: rc = sqlite3_bind_int(insert, at, v.Integer); break;
        case TExportValue::TKind::Text:
            rc = sqlite3_bind_text(insert, at, v.Text.data(), static_cast<int>(v.Text.size()), SQLITE_STATIC);
            break;
        case TExportValue::TKind::ShortDate:
            if (!m_lastDay || m_lastDay->first != v.Integer)
                m_lastDay.emplace(v.Integer, ShortDateText(v.Integer));
            rc = sqlite3_bind_text(insert, at, m_lastDay->second.data(), static_cast<int>(m_lastDay->second.size()),
                                   SQLITE_STATIC);
            break;
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(insert);
    // The message first: resetting keeps it, but clearing the bindings must
    // come after it is read.
    const bool failed = rc != SQLITE_DONE;
    const std::string message = failed ? sqlite3_errmsg(m_sqlite) : std::string();
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (failed)
        Fail(message);
}

void TSqlExportTable::Close()
{
    if (!m_open)
        return;
    m_open = false;
    m_inserts.clear();
    QSqlQuery commit(Database());
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        const std::string message = ErrorText(commit.lastError());
        commit = QSqlQuery();
        Release();
        Fail(message);
    }
    commit = QSqlQuery();
    Release();
}

void TSqlExportTable::Release()
{
    m_inserts.clear();
    m_sqlite = nullptr;
    if (m_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

} // namespace

std::string QuotedIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::unique_ptr<ISessionExportTable> TSqlSessionDatabase::Open(const std::string& file, const std::string& table)
{
    return std::make_unique<TSqlExportTable>(file, table);
}

} // namespace kv
