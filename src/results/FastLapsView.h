#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "model/FastLapTableSeq.h"
#include "model/FastLaps.h"
#include "model/FastLapsPreselection.h"
#include "model/LayoutMeasure.h"

// What the fast-lap viewer shows and does, without a window: the filter
// lists and their rows, the count and time limits, the listed range with
// the text of every cell, and the change and delete scopes. It works on the
// program's master data and on the track list it is given.
//
// The list holds the rows of the last Update(); row r (0-based) keeps the
// 1-based record index it shows, so deletes and changes act on records.

namespace kv {

class TGenericReport;
class TTracks;
class TTrackSystems;

// The viewer's multi-select lists, each with an "any" (lanes: "all") row 0.
enum class TFastLapList : uint8_t {
    EventType,
    Date,
    CarType,
    Car,
    Driver,
    Magnet,
    Weight,
    Voltage,
    Tyre,
    Controller,
    Gear,
    Lane
};
constexpr int kFastLapListCount = 12;

// Rows of the event-type list: any, then the session kinds 1..4.
constexpr int kFastLapEventTypeRows = 5;

// What the user chose: the selected rows of every list, the radio groups
// and the texts of the edits. Update() writes corrected texts back.
struct TFastLapFilterInput {
    std::array<std::vector<int>, kFastLapListCount> Selected;
    int RaceFlag = kFastLapAnyType;   // 0 single laps, 1 averages, 2 any
    int LapsRelation = kLapsAny;      // 0 any, 1 at most, 2 equal, 3 at least
    std::string LapsText = "10";
    bool CountOn = false;
    std::string CountText = "50";
    bool TimeOn = false;
    std::string TimeText;
    bool TimeIsUpper = true;   // "<": list laps faster than the time

    std::vector<int>& Rows(TFastLapList list) { return Selected[static_cast<size_t>(list)]; }
    const std::vector<int>& Rows(TFastLapList list) const { return Selected[static_cast<size_t>(list)]; }
};

constexpr int32_t kMinLapsValue = 3;
constexpr int32_t kMaxLapsValue = 16000;
constexpr int32_t kDefaultLapsValue = 10;
constexpr const char* kDefaultLapsText = "10";
constexpr const char* kDefaultCountText = "50";
constexpr const char* kDefaultRestrictTime = "0:05:000";
// The time limit offered: this share of the track's record.
constexpr double kRestrictTimeFactor = 1.07;

// Limits in force: -1 when off.
struct TFastLapLimits {
    int32_t Count = -1;
    int32_t Upper = -1;
    int32_t Lower = -1;

    bool Any() const { return Count != -1 || Upper != -1 || Lower != -1; }
};

// Positions first..last (1-based, inclusive) of a filter result that the
// limits leave listed; the lap time of container position k is lapTime(k).
// The range always keeps at least one position.
struct TFastLapRange {
    int32_t First = 1;
    int32_t Last = 0;
};
TFastLapRange LimitRange(int32_t count, const TFastLapLimits& limits, const std::function<int32_t(int32_t)>& lapTime);

// The lane lengths speeds are worked out with, of a track (1-based):
// TrackLaneLengths unless a caller gives its own.
using TLaneLengthsOf = std::function<TLaneLengths(int32_t track)>;

// The speed cell: km/h (or mph) of the lap on a lane of the given length,
// and in brackets at the model scale. For an average, length and time both
// count every lap of it.
std::string FastLapSpeedText(const TFastLap& record, int32_t laneLength, int32_t scale);

// Scopes of the change and delete dialogs, by their modal results.
namespace FastLapScope {
constexpr int Selected = 1;
constexpr int Listed = 6;
constexpr int Track = 8;
constexpr int AllTracks = 10;
} // namespace FastLapScope

// The change dialog's nine combos in the order of TFastLaps::ChangeAll:
// car, driver, magnet, weight, voltage, tyres, controller, gear, lane.
// Each holds the chosen row: 0 the empty row (leave unchanged), else the
// entry or lane.
enum class TFastLapChangeKind : uint8_t { Car, Driver, Magnet, Weight, Voltage, Tyre, Controller, Gear, Lane };
constexpr int kFastLapChangeKinds = 9;
using TFastLapChange = std::array<int, kFastLapChangeKinds>;

// What a change writes: only the values the user changed from their
// preset; a value left as preset (or emptied) changes nothing.
TFastLapChange ChangedValues(const TFastLapChange& preset, const TFastLapChange& chosen);
// Sets every non-zero value of the change in the record.
void ApplyChange(TFastLap& record, const TFastLapChange& change);

class TFastLapsView {
public:
    // Without laneLengths, TrackLaneLengths of the given tracks in the
    // program's catalogue.
    TFastLapsView(TTracks& tracks, TLaneLengthsOf laneLengths = {});

    // The track whose table is shown; outside 1..Count it becomes 1. The
    // rows of another track's table are dropped.
    void SetTrack(int32_t track);
    int32_t Track() const { return m_track; }
    // The track's table; an empty one while the list holds no track.
    TFastLaps& Table() const;

    // Whether the list is shown: the material lists only for the kinds in
    // use (car types with the cars). A hidden list filters nothing.
    static bool ListShown(TFastLapList list);
    // The texts of a list's rows, row 0 first; the date list shows `dates`.
    static std::vector<std::string> ListRows(TFastLapList list, const std::vector<int32_t>& dates = {});
    // The rows Init selects: the preselected row of the lane and material
    // lists (0 when out of range), nothing in the event types and dates.
    std::array<std::vector<int>, kFastLapListCount> PreselectedRows(const TFastLapsPreselection& p) const;

    // The distinct dates of the track's records, ascending; date row r is
    // entry r - 1.
    void FillDates();
    const std::vector<int32_t>& Dates() const { return m_dates; }
    // What the time limit edit offers: the track's record plus 7 %.
    std::string RestrictTimeText() const;
    // The lap record of the track, "---" without records.
    std::string BestLapText() const;

    // Rebuilds the list from the filters and limits. Bad texts in the
    // input are replaced ("10", "50", the offered time) and that value or
    // limit is not used. `progress` hears of every row made (rows made, rows).
    using TProgress = std::function<void(int done, int total)>;
    void Update(TFastLapFilterInput& input, const TProgress& progress = {});
    // Empties the list; the columns stay.
    void ClearList();

    // The columns of the list: column numbers 1..21 in position order.
    const std::vector<uint8_t>& Columns() const { return m_columns; }
    // The column order from the program's sequence.
    void TakeColumns();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int32_t RecordOfRow(int row) const;
    const std::string& Cell(int row, int column) const;
    // "---" before an update or without matches, else "n Records".
    const std::string& NumberText() const { return m_numberText; }
    const TFastLapLimits& Limits() const { return m_limits; }

    // The change dialog's preset rows: the value of the first listed row's
    // record where every listed row has it, else 0.
    TFastLapChange ChangePresets() const;
    // The delete and change of the viewer's buttons, each after its
    // question. Rows are 0-based rows of the list. Delete returns whether
    // records were deleted; Change whether the list must be updated (every
    // scope but cancel).
    bool Delete(int scope, const std::vector<int>& selectedRows);
    bool Change(int scope, const std::vector<int>& selectedRows, const TFastLapChange& preset,
                const TFastLapChange& chosen);

    // The list as a report: the header, one text column per list column and
    // a "[ms]" column after the time and each sector column.
    void BuildReport(TGenericReport& report) const;

private:
    struct TRow {
        int32_t Position = 0;
        int32_t Record = 0;
        std::array<int32_t, 5> Times{};   // lap, sectors 1..4
    };

    static TFastLapLimits ReadLimits(TFastLapFilterInput& input, const std::string& offeredTime);
    std::string CellText(uint8_t column, const TRow& row, const TFastLap& r, int32_t bestOfList,
                         int32_t bestOfTable, const TLaneLengths& lanes, int32_t scale) const;
    // Records of the rows (those in the list), each once, highest first.
    std::vector<int32_t> RecordsOfRows(const std::vector<int>& rows) const;
    void DeleteRecords(const std::vector<int32_t>& records);

    TTracks& m_tracks;
    TLaneLengthsOf m_laneLengths;
    mutable TFastLaps m_noTrack;
    int32_t m_track = 1;
    std::vector<int32_t> m_dates;
    std::vector<uint8_t> m_columns;
    std::vector<TRow> m_rows;
    std::vector<std::string> m_cells;   // row-major, m_columns.size() per row
    std::string m_numberText = "---";
    TFastLapLimits m_limits;
};

} // namespace kv
