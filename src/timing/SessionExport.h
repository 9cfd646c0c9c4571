#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"

// The export of a finished session's laps to a table of an external
// database, asked for on the command line with "+msdbm" <file> [<table>].
// Rows address the table's columns by 0-based position only: each lap of
// a stored lane gives a lap row, each lane with enough laps an average row.
//
// column  lap row                    average row
//   3     driver                     driver
//   4     lap time, ms               average lap time, ms (truncated mean)
//   5-8   sectors 1-4, ms            -
//   9     today, system short date   today
//  10     lane number as text        lane number as text
//  11     session kind text          session kind text
//  12     "Lap Time"                 "Average"
//  13     -                          lap count
//  14-20  car, voltage, controller, magnet, weight, gear, tyre texts
//  22     track name                 track name
// Columns 0, 1, 2 and 21 are never written.

namespace kv {

constexpr int kExportColumnCount = 23;
constexpr const char* kExportSwitch = "+msdbm";
constexpr const char* kDefaultExportTable = "Report";

struct TExportValue {
    enum class TKind { Integer, Text, ShortDate };
    TKind Kind = TKind::Integer;
    int32_t Integer = 0;   // the number, or for ShortDate the day (days since 30 December 1899)
    std::string Text;      // UTF-8

    static TExportValue Number(int32_t v) { return {TKind::Integer, v, {}}; }
    static TExportValue String(std::string s) { return {TKind::Text, 0, std::move(s)}; }
    static TExportValue Date(int32_t day) { return {TKind::ShortDate, day, {}}; }
    bool operator==(const TExportValue&) const = default;
};

struct TExportColumn {
    int Ordinal = 0;
    TExportValue Value;
    bool operator==(const TExportColumn&) const = default;
};

// The columns of one row in ascending order.
using TExportRow = std::vector<TExportColumn>;

// A failing database call; carries the database engine's own message.
class ESessionExportError : public EKorvaneError {
public:
    explicit ESessionExportError(const std::string& engineMessage);
    // A refusal of our own, with its message (group "Session") and its arguments.
    ESessionExportError(std::string key, std::vector<std::string> args, const std::string& detail);
    const std::string& EngineMessage() const { return m_engineMessage; }

private:
    std::string m_engineMessage;
};

// The rows of one session end, in one transaction.
class ISessionExportTable {
public:
    virtual ~ISessionExportTable() = default;
    // ESessionExportError when the row can't be written.
    virtual void Append(const TExportRow& row) = 0;
    // Keeps every row appended so far; ESessionExportError when that fails.
    virtual void Close() = 0;
};

class ISessionDatabase {
public:
    virtual ~ISessionDatabase() = default;
    // The existing database file and its existing table with at least
    // kExportColumnCount columns; ESessionExportError otherwise. Never
    // creates a file or a table.
    virtual std::unique_ptr<ISessionExportTable> Open(const std::string& file, const std::string& table) = 0;
};

struct TExportTarget {
    std::string File;
    std::string Table;
    bool operator==(const TExportTarget&) const = default;
};

// The export the command-line parameters (without the program's name) ask
// for: on when the first is exactly "+msdbm" and the second names an
// existing file; the table is the third only when there are exactly three.
std::optional<TExportTarget> ExportTargetOf(const std::vector<std::string>& parameters,
                                            const std::function<bool(const std::string&)>& fileExists);
bool RegularFileExists(const std::string& path);

// The program's export: the command line and the database backend, as
// main() makes them (none: no export). The target is decided anew whenever
// it is asked for.
class TSessionDatabaseExport {
public:
    TSessionDatabaseExport() = default;
    TSessionDatabaseExport(ISessionDatabase* database, std::vector<std::string> parameters)
        : m_database(database), m_parameters(std::move(parameters))
    {
    }
    ISessionDatabase* Database() const { return m_database; }
    std::optional<TExportTarget> Target() const;

private:
    ISessionDatabase* m_database = nullptr;
    std::vector<std::string> m_parameters;
};

// What the rows of one lane share.
struct TExportLane {
    std::string Driver, Car, Voltage, Controller, Magnet, Weight, Gear, Tyre;
    int Lane = 0;
    std::string ModeText;   // empty: column 11 not written
    std::string TrackName;
    int32_t Today = 0;      // days since 30 December 1899
};

TExportRow LapExportRow(const TExportLane& lane, const std::string& lapTimeText, int32_t lapTime,
                        int32_t split1, int32_t split2, int32_t split3);
// Gives a lap row of LapExportRow the time and sector times of another lap
// of the same lane: the same row LapExportRow makes for that lap, without
// copying the lane's texts again.
void SetLapExportTimes(TExportRow& row, int32_t lapTime, int32_t split1, int32_t split2, int32_t split3);
TExportRow AverageExportRow(const TExportLane& lane, const std::string& averageText, int32_t average,
                            int32_t lapCount);

} // namespace kv
