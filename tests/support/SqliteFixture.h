#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QVariant>

namespace kv::test {

// A SQLite file made and read by the test on its own connection.
class SqliteFile {
public:
    explicit SqliteFile(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    // Runs each statement; false (with the error in `error`) at the first failure.
    bool Exec(const std::vector<QString>& statements, QString* error = nullptr) const;
    // Every row of the query, each as its columns' values.
    std::vector<std::vector<QVariant>> Rows(const QString& query) const;

    // A table with the 23 columns the session export addresses by position.
    static QString ExportTable(const QString& quotedName, const QString& extra = {});

private:
    std::string m_path;
};

} // namespace kv::test
