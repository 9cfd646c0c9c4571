// Timing sessions under load.
// 1. A knock-out heat of 8 lanes x 2000 laps through the whole engine on a
//    manual clock: the loop sorts the standings on every pass, so the cost
//    per pass shows whether it grows with the laps driven.
// 2. The end of a session of 8 lanes x 15000 laps into fast-lap tables that
//    are already full; apart, and then with it, the export of every lap to a
//    database table, which runs only when the command line asks for it.
// 3. The export alone: the rows of that session written by the program's
//    export, against the floor of the same rows inserted into the same
//    table with SQLite's own calls (one transaction, a prepared statement
//    per set of columns), in the same run.
// Usage: kv_bench_session [ms per pass of the heat, default 5]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "model/FastLaps.h"
#include "support/TempDir.h"
#include "timing/SessionRig.h"

#ifdef KV_BENCH_WITH_QT
#include <QCoreApplication>

#include <sqlite3.h>

#include "platform/qt/SqlSessionDatabase.h"
#include "support/SqliteFixture.h"
#endif

using namespace kv;
using namespace kv::bench;
using namespace kv::test;

namespace {

constexpr int kLanes = 8;
constexpr int kHeatLaps = 2000;
constexpr int32_t kEndLaps = kSessionLapCapacity;
// What the end of the longest session may take.
constexpr double kSessionEndGoalSeconds = 0.5;
// What the export may cost against SQLite's own calls.
constexpr double kExportGoalRatio = 1.5;

void KnockOutHeat(int64_t msPerPass)
{
    SessionRig rig;
    rig.lights.waits = {0};
    rig.pump.stepMs = msPerPass;
    rig.Setup(kModeElimination, kLanes, [](TSessionSetupRecord& r) {
        r.KOEndLaps = 5;
        r.KOLapsBehind = 255;   // nobody drops out: every lane drives every lap
    });
    int64_t lastPass = 0;
    for (int n = 1; n <= kLanes; ++n) {
        const int32_t lap = 4000 + 2 * n;
        rig.Laps(n, 100 + n, std::vector<int32_t>(kHeatLaps, lap));
        lastPass = std::max<int64_t>(lastPass, 100 + n + static_cast<int64_t>(kHeatLaps) * lap);
    }
    rig.At(lastPass + 1000, [&rig] { rig.engine.BreakClick(); });
    const double seconds = TimeSeconds([&rig] { rig.Run(); });
    int64_t laps = 0;
    for (int n = 1; n <= kLanes; ++n)
        laps += rig.Lane(n).LapCount;
    std::printf("knock-out heat, %d lanes x %d laps, %lld ms per pass: %lld passes, %lld laps in %.2f s "
                "(%.0f passes/s, %.2f us per pass)\n",
                kLanes, kHeatLaps, static_cast<long long>(msPerPass), static_cast<long long>(rig.pump.passes),
                static_cast<long long>(laps), seconds, rig.pump.passes / seconds, seconds * 1e6 / rig.pump.passes);

    // The standings of the last pass again: laps and total times, never
    // the laps added up.
    const int repeats = 100000;
    const double sorting = TimeSeconds([&rig] {
        for (int i = 0; i < repeats; ++i)
            rig.session.SortStandingsByLaps();
    });
    std::printf("  standings of %d lanes with %d laps each: %.3f us\n", kLanes, kHeatLaps, sorting * 1e6 / repeats);
}

void FillLanes(SessionRig& rig, std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> lapTime(4500, 6500);
    for (int n = 1; n <= kLanes; ++n) {
        TTimingLaneData& lane = rig.Lane(n);
        lane.LapCount = kEndLaps;
        for (int32_t j = 1; j <= kEndLaps; ++j) {
            const int32_t t = lapTime(rng);
            lane.Laps.Times(j) = t;
            lane.Splits[0].Times(j) = t / 3;
            lane.Splits[1].Times(j) = 2 * t / 3;
        }
        lane.TotalTime = static_cast<int32_t>(TTimingSessionData::SumOfLaps(lane));
    }
}

void FullFastLapTable(SessionRig& rig, std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> lapTime(4400, 6600);
    std::uniform_int_distribution<int> pick(1, 8);
    TFastLaps& f = rig.Track().FastLaps;
    f.Clear();
    for (int32_t k = 0; k < kMaxFastLapRecords; ++k) {
        TFastLap r;
        r.Mode = 1;
        r.LapTime = lapTime(rng);
        r.Material.Driver = static_cast<uint8_t>(pick(rng));
        r.Material.Car = static_cast<uint8_t>(pick(rng));
        r.Material.Magnet = r.Material.Weight = r.Material.Voltage = r.Material.Tyre = r.Material.Controller =
            r.Material.Gear = 1;
        r.Lane = static_cast<uint8_t>(pick(rng));
        f.Append(r);
    }
    f.Sort();
}

// A practice on every lane that keeps all laps and a full fast-lap table.
void SetUpPractice(SessionRig& rig)
{
    rig.Setup(kModePractice, kLanes);
    rig.settings.SaveAllLaps = true;
    rig.settings.MaxNumFastLaps = kMaxFastLapRecords;
    rig.settings.MinLapsForAvg = 5;
}

void SessionEnd()
{
    std::mt19937 rng(11);
    TempDir dir;
    SessionRig rig;
    SetUpPractice(rig);
    const std::string file = dir.File("club.sqlite");
#ifdef KV_BENCH_WITH_QT
    TSqlSessionDatabase database;
    SqliteFile(file).Exec({SqliteFile::ExportTable("Report")});
    const char* where = "SQLite";
#else
    MemoryDatabase& database = rig.database;
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    const char* where = "memory";
#endif
    // The export runs only when the command line names a database.
    const auto exportTo = [&](bool on) {
        rig.exporter = TSessionDatabaseExport(
            &database, on ? std::vector<std::string>{"+msdbm", file} : std::vector<std::string>{});
    };

    TLaneFlagSet all;
    all.fill(true);
    rig.settings.SaveLapsMode = 1;   // lap tables (and the export) only
    FillLanes(rig, rng);
    exportTo(false);
    const double tablesOnly = TimeSeconds([&] { rig.results.FinishSession(all); });
    rig.Track().LapTables.ClearShown();
    exportTo(true);
    const double tablesAndExport = TimeSeconds([&] { rig.results.FinishSession(all); });
    rig.Track().LapTables.ClearShown();

    // Median of 3 sorts, each of freshly drawn laps.
    std::vector<double> sorts;
    for (int run = 0; run < 3; ++run) {
        FillLanes(rig, rng);
        sorts.push_back(TimeSeconds([&] { rig.session.SortLaneLaps(all); }));
    }
    std::sort(sorts.begin(), sorts.end());
    const double sort = sorts[1];

    // The whole end, median of 3, each of fresh laps into a fresh full table.
    rig.settings.SaveLapsMode = 0;
    const auto wholeEnd = [&](bool withExport) {
        std::vector<double> runs;
        for (int run = 0; run < 3; ++run) {
            FillLanes(rig, rng);
            FullFastLapTable(rig, rng);
            exportTo(withExport);
            runs.push_back(TimeSeconds([&] { rig.results.FinishSession(all); }));
            rig.Track().LapTables.ClearShown();
        }
        std::sort(runs.begin(), runs.end());
        return runs[1];
    };
    const double full = wholeEnd(false);
    const int32_t held = rig.Track().FastLaps.Count();
    const double fullWithExport = wholeEnd(true);

    std::printf("session end, %d lanes x %d laps:\n", kLanes, kEndLaps);
    std::printf("  lap tables: %.3f s; with the %d export rows (%s) the command line may ask for: %.2f s\n",
                tablesOnly, kLanes * (kEndLaps + 1), where, tablesAndExport);
    std::printf("  sorting every lane's laps with their splits: %.3f s (%.3f x the %.1f s goal of the whole end)\n",
                sort, sort / kSessionEndGoalSeconds, kSessionEndGoalSeconds);
    std::printf("  everything, into a full table of %d fast laps (it holds %d after), median of 3: %.3f s "
                "(%.2f x the %.1f s goal)\n",
                kMaxFastLapRecords, held, full, full / kSessionEndGoalSeconds, kSessionEndGoalSeconds);
    std::printf("  the same with the database export on: %.2f s (%.2f x the goal; the export alone %.2f s)\n",
                fullWithExport, fullWithExport / kSessionEndGoalSeconds, tablesAndExport - tablesOnly);
}

#ifdef KV_BENCH_WITH_QT
// The floor: every row into the table the export writes (typed columns,
// the Id key), made afresh, through SQLite's own calls: one transaction and
// one prepared statement for each set of columns the rows use, as the export
// has, so the rows land alike and a column a row lacks keeps its default.
double SqliteFloor(const std::string& file, const std::vector<TExportRow>& rows)
{
    SqliteFile(file).Exec({SqliteFile::ExportTable("Report")});
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return -1;
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('Report') ORDER BY cid", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
    sqlite3_finalize(info);
    std::vector<std::pair<std::vector<int>, sqlite3_stmt*>> inserts;
    std::vector<int> ordinals;
    const auto insertFor = [&](const TExportRow& row) {
        ordinals.clear();
        for (const TExportColumn& c : row)
            ordinals.push_back(c.Ordinal);
        for (const auto& [have, statement] : inserts)
            if (have == ordinals)
                return statement;
        std::string names, marks;
        for (const int o : ordinals) {
            names += (names.empty() ? "" : ", ") + columns.at(static_cast<size_t>(o));
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string sql = "INSERT INTO Report (" + names + ") VALUES (" + marks + ")";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        inserts.emplace_back(ordinals, statement);
        return statement;
    };
    const double seconds = TimeSeconds([&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const std::string day = "12/30/99";
        for (const TExportRow& row : rows) {
            sqlite3_stmt* insert = insertFor(row);
            for (size_t k = 0; k < row.size(); ++k) {
                const int at = static_cast<int>(k) + 1;
                const TExportValue& v = row[k].Value;
                if (v.Kind == TExportValue::TKind::Integer)
                    sqlite3_bind_int(insert, at, v.Integer);
                else if (v.Kind == TExportValue::TKind::Text)
                    sqlite3_bind_text(insert, at, v.Text.data(), static_cast<int>(v.Text.size()), SQLITE_STATIC);
                else
                    sqlite3_bind_text(insert, at, day.data(), static_cast<int>(day.size()), SQLITE_STATIC);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        for (const auto& insert : inserts)
            sqlite3_finalize(insert.second);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return seconds;
}

void ExportAgainstItsFloor()
{
    std::mt19937 rng(5);
    TempDir dir;
    SessionRig rig;
    SetUpPractice(rig);
    rig.settings.SaveLapsMode = 1;
    FillLanes(rig, rng);
    const std::string captured = dir.File("captured.sqlite");
    std::fclose(std::fopen(captured.c_str(), "w"));
    rig.exporter = TSessionDatabaseExport(&rig.database, {"+msdbm", captured});
    TLaneFlagSet all;
    all.fill(true);
    rig.results.FinishSession(all);
    const std::vector<TExportRow>& rows = rig.database.rows;

    constexpr int kRuns = 5;
    std::vector<double> program, floor, ratios;
    for (int run = 0; run < kRuns; ++run) {
        const std::string mine = dir.File("export" + std::to_string(run) + ".sqlite");
        SqliteFile(mine).Exec({SqliteFile::ExportTable("Report")});
        TSqlSessionDatabase database;
        const auto exportRows = [&] {
            return TimeSeconds([&] {
                auto table = database.Open(mine, "Report");
                for (const TExportRow& row : rows)
                    table->Append(row);
                table->Close();
            });
        };
        const std::string floorFile = dir.File("floor" + std::to_string(run) + ".sqlite");
        // Turn about who goes first: the disk may still be busy with the
        // other's commit.
        if (run % 2 == 0) {
            program.push_back(exportRows());
            floor.push_back(SqliteFloor(floorFile, rows));
        } else {
            floor.push_back(SqliteFloor(floorFile, rows));
            program.push_back(exportRows());
        }
        ratios.push_back(program.back() / floor.back());
    }
    std::sort(program.begin(), program.end());
    std::sort(floor.begin(), floor.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("database export of %zu rows, median of %d: %.3f s; floor (SQLite's own calls into the same table, "
                "one transaction, a prepared statement per set of columns): %.3f s; %.2f x the floor pair by pair "
                "(%.2f to %.2f; goal at most %.1f x)\n",
                rows.size(), kRuns, program[kRuns / 2], floor[kRuns / 2], ratios[kRuns / 2], ratios.front(),
                ratios.back(), kExportGoalRatio);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    kv::bench::MakeProgramGlobals();
#ifdef KV_BENCH_WITH_QT
    QCoreApplication app(argc, argv);
#endif
    const int64_t msPerPass = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 5;
    KnockOutHeat(msPerPass);
    SessionEnd();
#ifdef KV_BENCH_WITH_QT
    ExportAgainstItsFloor();
#endif
    return 0;
}
