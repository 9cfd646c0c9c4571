#pragma once

#include <memory>
#include <string>

#include "timing/SessionExport.h"

namespace kv {

// The session export into an SQLite database through Qt SQL. The file must
// exist (it is opened read-write, never created) and hold the table, found
// by name without regard to case, with at least 23 columns; the columns are
// taken by position. Each session end's rows are one transaction; values
// are bound and the names quoted as identifiers. Column 9's date is written
// in the system's short date format.
class TSqlSessionDatabase final : public ISessionDatabase {
public:
    std::unique_ptr<ISessionExportTable> Open(const std::string& file, const std::string& table) override;
};

// A name as an SQL identifier: in double quotes, inner quotes doubled.
std::string QuotedIdentifier(const std::string& name);

} // namespace kv
