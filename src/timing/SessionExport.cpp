/*
 * Decides from the command line whether a session's laps go to a database, and builds the rows
 * that export writes. Each row is a list of columns in ascending order, with columns addressed by
 * position. The lane head (columns 3 and 4) comes first and the lane tail (columns 9 to 22) comes
 * last. Lap rows put sector times 5 to 8 between them, and average rows put nothing there.
 * SetLapExportTimes reuses one lap row for the lane's further laps by overwriting only its time
 * columns.
 */
#include "timing/SessionExport.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/MyMath.h"

namespace kv {

// An engine failure is reported under the key "DatabaseError", with the engine's message as both
// its only argument and its detail.
ESessionExportError::ESessionExportError(const std::string& engineMessage)
    : EKorvaneError("Session", "DatabaseError", {engineMessage}, engineMessage), m_engineMessage(engineMessage)
{
}

ESessionExportError::ESessionExportError(std::string key, std::vector<std::string> args, const std::string& detail)
    : EKorvaneError("Session", std::move(key), std::move(args), detail), m_engineMessage(detail)
{
}

// An empty path is false without asking the file system. The error_code overload turns a file
// system failure into false rather than an exception.
bool RegularFileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<TExportTarget> ExportTargetOf(const std::vector<std::string>& parameters,
                                            const std::function<bool(const std::string&)>& fileExists)
{
    // Extra parameters don't turn the export off. For example, {"+msdbm", "a.mdb", "Laps", "x"}
    // still exports, but to the default table, because only a count of exactly three takes the
    // third.
    if (parameters.size() < 2 || parameters[0] != kExportSwitch || !fileExists(parameters[1]))
        return std::nullopt;
    return TExportTarget{parameters[1], parameters.size() == 3 ? parameters[2] : std::string(kDefaultExportTable)};
}

std::optional<TExportTarget> TSessionDatabaseExport::Target() const
{
    // The file's existence is checked on every call, so a file removed after start-up turns the
    // export off.
    return ExportTargetOf(m_parameters, RegularFileExists);
}

namespace {

// Must be added before any other column so the row stays in ascending order.
void AddLaneHead(TExportRow& row, const TExportLane& lane, int32_t time)
{
    row.push_back({3, TExportValue::String(lane.Driver)});
    row.push_back({4, TExportValue::Number(time)});
}

// Columns 11 and 13 are left out, not written empty, when there is no mode text or no lap count.
void AddLaneTail(TExportRow& row, const TExportLane& lane, const std::string& kindText,
                 std::optional<int32_t> lapCount)
{
    row.push_back({9, TExportValue::Date(lane.Today)});
    row.push_back({10, TExportValue::String(std::to_string(lane.Lane))});
    if (!lane.ModeText.empty())
        row.push_back({11, TExportValue::String(lane.ModeText)});
    row.push_back({12, TExportValue::String(kindText)});
    if (lapCount)
        row.push_back({13, TExportValue::Number(*lapCount)});
    row.push_back({14, TExportValue::String(lane.Car)});
    row.push_back({15, TExportValue::String(lane.Voltage)});
    row.push_back({16, TExportValue::String(lane.Controller)});
    row.push_back({17, TExportValue::String(lane.Magnet)});
    row.push_back({18, TExportValue::String(lane.Weight)});
    row.push_back({19, TExportValue::String(lane.Gear)});
    row.push_back({20, TExportValue::String(lane.Tyre)});
    row.push_back({22, TExportValue::String(lane.TrackName)});
}

} // namespace

TExportRow LapExportRow(const TExportLane& lane, const std::string& lapTimeText, int32_t lapTime, int32_t split1,
                        int32_t split2, int32_t split3)
{
    TExportRow row;
    AddLaneHead(row, lane, lapTime);
    int32_t s1, s2, s3, s4;
    SectorTimesFromSplits(split1, split2, split3, lapTime, s1, s2, s3, s4);
    row.push_back({5, TExportValue::Number(s1)});
    row.push_back({6, TExportValue::Number(s2)});
    row.push_back({7, TExportValue::Number(s3)});
    row.push_back({8, TExportValue::Number(s4)});
    AddLaneTail(row, lane, lapTimeText, std::nullopt);
    return row;
}

void SetLapExportTimes(TExportRow& row, int32_t lapTime, int32_t split1, int32_t split2, int32_t split3)
{
    int32_t s1, s2, s3, s4;
    SectorTimesFromSplits(split1, split2, split3, lapTime, s1, s2, s3, s4);
    // Only the integer of columns 4 to 8 changes; kinds and texts stay. A row lacking these
    // columns is left as it is.
    for (TExportColumn& c : row) {
        switch (c.Ordinal) {
        case 4: c.Value.Integer = lapTime; break;
        case 5: c.Value.Integer = s1; break;
        case 6: c.Value.Integer = s2; break;
        case 7: c.Value.Integer = s3; break;
        case 8: c.Value.Integer = s4; break;
        default: break;
        }
    }
}

TExportRow AverageExportRow(const TExportLane& lane, const std::string& averageText, int32_t average,
                            int32_t lapCount)
{
    TExportRow row;
    AddLaneHead(row, lane, average);
    // The average row has no sector columns, and only it writes the lap count into column 13.
    AddLaneTail(row, lane, averageText, lapCount);
    return row;
}

} // namespace kv
