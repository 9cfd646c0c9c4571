#include "platform/qt/SqlSessionDatabase.h"

#include <atomic>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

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

QVariant ValueOf(const TExportValue& v)
{
    switch (v.Kind) {
    case TExportValue::TKind::Integer: return QVariant(static_cast<int>(v.Integer));
    case TExportValue::TKind::Text: return QVariant(QString::fromStdString(v.Text));
    case TExportValue::TKind::ShortDate:
        return QVariant(QLocale::system().toString(QDate(1899, 12, 30).addDays(v.Integer), QLocale::ShortFormat));
    }
    return {};
}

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
    QSqlQuery& InsertFor(const TExportRow& row);
    void Release();

    QString m_connection;
    QString m_table;                 // the stored name, quoted
    std::vector<QString> m_columns;  // quoted, by position
    std::map<std::vector<int>, QSqlQuery> m_inserts;
    bool m_open = false;
    // Every row of a session carries the same day: written out once.
    std::optional<std::pair<int32_t, QVariant>> m_lastDay;
};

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
    const QString path = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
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
        if (m_columns.size() < static_cast<size_t>(kExportColumnCount))
            Fail("the table " + stored.toStdString() + " has " + std::to_string(m_columns.size()) +
                 " columns; the export writes to columns 1 to " + std::to_string(kExportColumnCount));
        // Immediate: the write lock is taken now, waiting up to the busy
        // timeout while another program writes. A deferred transaction
        // would ask for it at the first row, where SQLite gives up at once
        // rather than wait while holding a read lock.
        find.finish();
        columns.finish();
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

QSqlQuery& TSqlExportTable::InsertFor(const TExportRow& row)
{
    std::vector<int> ordinals;
    for (const TExportColumn& c : row) {
        if (c.Ordinal < 0 || static_cast<size_t>(c.Ordinal) >= m_columns.size())
            Fail("column " + std::to_string(c.Ordinal) + " is not in the table");
        ordinals.push_back(c.Ordinal);
    }
    auto found = m_inserts.find(ordinals);
    if (found != m_inserts.end())
        return found->second;
    QStringList names, marks;
    for (const int ordinal : ordinals) {
        names << m_columns[static_cast<size_t>(ordinal)];
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(Database());
    Prepare(insert, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    return m_inserts.emplace(ordinals, std::move(insert)).first->second;
}

void TSqlExportTable::Append(const TExportRow& row)
{
    if (!m_open)
        Fail("the export is closed");
    QSqlQuery& insert = InsertFor(row);
    for (size_t i = 0; i < row.size(); ++i) {
        const TExportValue& v = row[i].Value;
        if (v.Kind == TExportValue::TKind::ShortDate) {
            if (!m_lastDay || m_lastDay->first != v.Integer)
                m_lastDay.emplace(v.Integer, ValueOf(v));
            insert.bindValue(static_cast<int>(i), m_lastDay->second);
        } else {
            insert.bindValue(static_cast<int>(i), ValueOf(v));
        }
    }
    if (!insert.exec())
        Fail(ErrorText(insert.lastError()));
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
