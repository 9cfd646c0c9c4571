/*
 * Turns one track's fast-lap table into a filtered and limited list of text cells, and carries out
 * the viewer's delete and change actions on that table. Update reads the edits and puts back any
 * bad text, builds one filter collection per list from the selected rows, runs the table's Filter
 * and trims the result with LimitRange. It then renders every cell once into m_cells, row by row.
 * Each row keeps its 1-based table record, and deletes, changes, presets and the report reach
 * records through that. Date rows are looked up in m_dates, so FillDates must run for the current
 * track before Update.
 */
#include "results/FastLapsView.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

#include "core/Collections.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

namespace {

// True only when the user answers Yes; any other modal result, such as closing the box, counts as
// No.
bool Ask(const char* group, const char* key, TMsgDlgType kind = TMsgDlgType::Confirmation)
{
    return ShowMessage(MsgText(group, key), kind, MsgButtons::YesNo) == ModalResult::Yes;
}

// The display text of entry `index` of a table; an index the table does not
// hold (a damaged file) shows as its entry 0.
template <class TList>
std::string EntryText(const TList& list, int index)
{
    return list.Items(index >= 0 && index <= list.Count() ? index : 0).DisplayText();
}

// Maps a material kind to its master-data table. A kind outside the switch gives an empty text.
std::string MaterialText(TMasterDataKind kind, int index)
{
    switch (kind) {
    case TMasterDataKind::Driver: return EntryText(Drivers(), index);
    case TMasterDataKind::Car: return EntryText(Cars(), index);
    case TMasterDataKind::Magnet: return EntryText(Magnets(), index);
    case TMasterDataKind::Weight: return EntryText(Weights(), index);
    case TMasterDataKind::Voltage: return EntryText(Voltages(), index);
    case TMasterDataKind::Tyre: return EntryText(Tyres(), index);
    case TMasterDataKind::Controller: return EntryText(Controllers(), index);
    case TMasterDataKind::Gear: return EntryText(Gears(), index);
    }
    return {};
}

void FillMaterialStrings(TMasterDataKind kind, std::vector<std::string>& rows)
{
    switch (kind) {
    case TMasterDataKind::Driver: Drivers().FillStrings(rows); break;
    case TMasterDataKind::Car: Cars().FillStrings(rows); break;
    case TMasterDataKind::Magnet: Magnets().FillStrings(rows); break;
    case TMasterDataKind::Weight: Weights().FillStrings(rows); break;
    case TMasterDataKind::Voltage: Voltages().FillStrings(rows); break;
    case TMasterDataKind::Tyre: Tyres().FillStrings(rows); break;
    case TMasterDataKind::Controller: Controllers().FillStrings(rows); break;
    case TMasterDataKind::Gear: Gears().FillStrings(rows); break;
    }
}

// The material kind behind a list, if it is one of them.
bool MaterialOfList(TFastLapList list, TMasterDataKind& kind)
{
    switch (list) {
    case TFastLapList::Car: kind = TMasterDataKind::Car; return true;
    case TFastLapList::Driver: kind = TMasterDataKind::Driver; return true;
    case TFastLapList::Magnet: kind = TMasterDataKind::Magnet; return true;
    case TFastLapList::Weight: kind = TMasterDataKind::Weight; return true;
    case TFastLapList::Voltage: kind = TMasterDataKind::Voltage; return true;
    case TFastLapList::Tyre: kind = TMasterDataKind::Tyre; return true;
    case TFastLapList::Controller: kind = TMasterDataKind::Controller; return true;
    case TFastLapList::Gear: kind = TMasterDataKind::Gear; return true;
    default: return false;
    }
}

// Rows chosen in a list: some selected and "any" not among them.
bool RowsChosen(const std::vector<int>& rows)
{
    return !rows.empty() && std::find(rows.begin(), rows.end(), 0) == rows.end();
}

// The rows that filter: a hidden list filters nothing.
const std::vector<int>& FilterRows(const TFastLapFilterInput& input, TFastLapList list)
{
    // A single row 0 ("any") makes RowsChosen false, so a hidden list leaves its filter at the any
    // value whatever the user selected.
    static const std::vector<int> any{0};
    return TFastLapsView::ListShown(list) ? input.Rows(list) : any;
}

// With no row chosen, or with row 0 among them, the filter gets the single value 0, the same value
// as row 0. Otherwise it gets one value per row, mapped by valueOfRow and cast to the collection's
// item type.
template <class TCollection>
void FillFilter(TCollection& filter, const std::vector<int>& rows, const std::function<int32_t(int)>& valueOfRow)
{
    if (!RowsChosen(rows)) {
        filter.Add(0);
        return;
    }
    for (int row : rows)
        filter.Add(static_cast<typename std::remove_reference_t<decltype(filter.Items(1))>>(valueOfRow(row)));
}

// The collections the TFastLapListFilter fields point to. Update keeps them as a local, so they
// live only as long as its Filter call.
struct TFilterLists {
    TSimpleByteCollection Mode, Car, Driver, Magnet, Weight, Voltage, Tyre, Controller, Gear, Lane;
    TSimpleIntegerCollection Date;
};

// Rejects text that does not parse, and whole numbers outside int32. For example, "3000000000"
// gives nullopt rather than a wrapped value.
std::optional<int32_t> ParseWhole(const std::string& text)
{
    const std::optional<int64_t> v = ParseInt(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

// Mode 0 and any value above 4 show as "Unknown". The four session kinds take their texts from two
// message groups.
std::string ModeText(uint8_t mode)
{
    switch (mode) {
    case 1: return MsgText("FastLapsDlg", "Practice");
    case 2: return MsgText("ChampionshipsDlg", "SimpleRace");
    case 3: return MsgText("ChampionshipsDlg", "EliminationRace");
    case 4: return MsgText("ChampionshipsDlg", "Clubrace");
    default: return MsgText("FastLapsDlg", "Unknown");
    }
}

// The time columns of the report get a further column in milliseconds:
// the index into a row's times, or -1.
int TimeSlotOfColumn(uint8_t column)
{
    // The slot is 0 for the lap time and 1 to 4 for sectors 1 to 4. For example, Sector3 gives 3.
    // This relies on the sector column numbers being consecutive.
    if (column == FastLapColumn::Time)
        return 0;
    if (column >= FastLapColumn::Sector1 && column <= FastLapColumn::Sector4)
        return column - FastLapColumn::Sector1 + 1;
    return -1;
}

} // namespace

// Starts from every position 1..count and then narrows the range in three steps: the count, the
// upper time and the lower time. Example with lap times 10, 11, 12, 13, 14, Count 3, Upper 12 and
// Lower 11: Last becomes 3, then 2, and First becomes 2, so only position 2 is listed.
TFastLapRange LimitRange(int32_t count, const TFastLapLimits& limits, const std::function<int32_t(int32_t)>& lapTime)
{
    TFastLapRange r{1, count};
    if (limits.Count != -1 && limits.Count < r.Last)
        r.Last = limits.Count;
    // Stops at the first position whose time is at or over the limit; that position and all later
    // ones are dropped. If position 1 already reaches the limit, Last becomes 0 here.
    if (limits.Upper != -1)
        for (int32_t k = 1; k <= r.Last; ++k)
            if (lapTime(k) >= limits.Upper) {
                r.Last = k - 1;
                break;
            }
    // The lower limit is searched only inside what is left. If no time reaches it, First stays
    // where it was.
    if (limits.Lower != -1 && r.First <= r.Last)
        for (int32_t k = r.First; k <= r.Last; ++k)
            if (lapTime(k) >= limits.Lower) {
                r.First = k;
                break;
            }
    r.First = std::max(r.First, 1);
    // Covers an empty or inverted range, for example Last 0 after the upper limit. In that case
    // the range falls back to the single position First, so one row is always listed.
    if (r.Last - r.First < 1)
        r.Last = r.First;
    return r;
}

std::string FastLapSpeedText(const TFastLap& record, int32_t laneLength, int32_t scale)
{
    float v = 0.0f;
    if (record.Type == kFastLapAverage) {
        // Both sides count every lap of the average; 64 bits, so a long
        // lane times many laps cannot overflow.
        const double length = static_cast<double>(laneLength) * record.Laps;
        const double time = static_cast<double>(record.LapTime) * record.Laps;
        // A zero lap time gives a speed of 0 rather than a division by zero.
        v = time == 0 ? 0.0f : static_cast<float>(length / time * 3.6);
    } else {
        v = SpeedKmh(laneLength, record.LapTime);
    }
    const TGMA& g = GMA();
    // Formats one figure to one decimal in the display unit, left-padded to four characters. For
    // example, "7.5" becomes " 7.5".
    const auto figure = [&g](double kmh) {
        std::string t = FloatToFixedText(g.SpeedToDisplay(static_cast<float>(kmh)), 1);
        if (t.size() < 4)
            t.insert(0, 4 - t.size(), ' ');
        return t + " " + g.SpeedUnitText();
    };
    // The bracketed figure is the same speed times the model scale. For example, 10.0 at scale 32
    // shows as "10.0 (320.0)", each figure followed by its unit.
    return figure(v) + " (" + figure(static_cast<double>(v) * scale) + ")";
}

TFastLapChange ChangedValues(const TFastLapChange& preset, const TFastLapChange& chosen)
{
    TFastLapChange out{};
    // Keeps only the values that differ from their preset. A value left at its preset gives 0. A
    // value emptied to 0 also gives 0, so neither changes anything.
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = chosen[k] != preset[k] ? chosen[k] : 0;
    return out;
}

void ApplyChange(TFastLap& record, const TFastLapChange& change)
{
    // Same order as TFastLapChange: eight material fields, then the lane. Slot k of a change
    // therefore writes fields[k].
    uint8_t* fields[kFastLapChangeKinds] = {
        &record.Material.Car,        &record.Material.Driver,  &record.Material.Magnet,
        &record.Material.Weight,     &record.Material.Voltage, &record.Material.Tyre,
        &record.Material.Controller, &record.Material.Gear,    &record.Lane};
    for (size_t k = 0; k < change.size(); ++k)
        if (change[k] > 0)
            *fields[k] = static_cast<uint8_t>(change[k]);
}

// Without a caller's function, lane lengths come from the program's track systems for the given
// tracks. Columns are taken at once, so Columns() is filled before the first Update.
TFastLapsView::TFastLapsView(TTracks& tracks, TLaneLengthsOf laneLengths)
    : m_tracks(tracks), m_laneLengths(std::move(laneLengths))
{
    if (!m_laneLengths)
        m_laneLengths = [&tracks](int32_t track) { return TrackLaneLengths(tracks, TrackSystems(), track); };
    TakeColumns();
}

void TFastLapsView::SetTrack(int32_t track)
{
    // A track number outside 1..Count is replaced by 1 rather than rejected.
    const int32_t chosen = track >= 1 && track <= m_tracks.Count() ? track : 1;
    // The rows hold record indexes into the old track's table, so they are dropped when the track
    // changes. Setting the same track again keeps them.
    if (chosen != m_track)
        ClearList();
    m_track = chosen;
}

TFastLaps& TFastLapsView::Table() const
{
    // The fallback table is emptied on every call. Anything a caller wrote into it through the
    // returned reference is gone by the next call.
    if (m_track < 1 || m_track > m_tracks.Count()) {
        m_noTrack.Clear();
        return m_noTrack;
    }
    return m_tracks.Items(m_track).FastLaps;
}

bool TFastLapsView::ListShown(TFastLapList list)
{
    const TBasicDataUsage& usage = BasicDataUsage();
    // Car types have no usage of their own; they follow the cars. Event type, date and lane are
    // not material lists, so MaterialOfList fails for them and they are always shown.
    if (list == TFastLapList::CarType)
        return usage.GetUsed(TMasterDataKind::Car);
    TMasterDataKind kind{};
    return !MaterialOfList(list, kind) || usage.GetUsed(kind);
}

std::vector<std::string> TFastLapsView::ListRows(TFastLapList list, const std::vector<int32_t>& dates)
{
    // Row 0 is "All" for lanes and "Any" for every other list. The list's own entries follow it,
    // so row r is entry r.
    std::vector<std::string> rows{MsgText("FastLapsDlg", list == TFastLapList::Lane ? "All" : "Any")};
    TMasterDataKind kind{};
    switch (list) {
    case TFastLapList::EventType:
        for (uint8_t mode = 1; mode < kFastLapEventTypeRows; ++mode)
            rows.push_back(ModeText(mode));
        break;
    case TFastLapList::Date:
        for (int32_t day : dates)
            rows.push_back(DayNumberToDateText(day));
        break;
    case TFastLapList::CarType: CarTypes().FillStrings(rows); break;
    case TFastLapList::Lane:
        for (int lane = 1; lane <= kLaneCount; ++lane)
            rows.push_back(std::to_string(lane));
        break;
    default:
        if (MaterialOfList(list, kind))
            FillMaterialStrings(kind, rows);
        break;
    }
    return rows;
}

std::array<std::vector<int>, kFastLapListCount> TFastLapsView::PreselectedRows(const TFastLapsPreselection& p) const
{
    std::array<std::vector<int>, kFastLapListCount> rows;
    // A preselected value outside 0..count falls back to row 0. Event types and dates get no
    // entry; their empty selection filters as "any".
    const auto set = [&rows](TFastLapList list, int row, int count) {
        rows[static_cast<size_t>(list)] = {row >= 0 && row <= count ? row : 0};
    };
    set(TFastLapList::Lane, p.Lane, kLaneCount);
    set(TFastLapList::Car, p.Car, Cars().Count());
    set(TFastLapList::CarType, p.CarType, CarTypes().Count());
    set(TFastLapList::Driver, p.Driver, Drivers().Count());
    set(TFastLapList::Magnet, p.Magnet, Magnets().Count());
    set(TFastLapList::Weight, p.Weight, Weights().Count());
    set(TFastLapList::Voltage, p.Voltage, Voltages().Count());
    set(TFastLapList::Tyre, p.Tyre, Tyres().Count());
    set(TFastLapList::Controller, p.Controller, Controllers().Count());
    set(TFastLapList::Gear, p.Gear, Gears().Count());
    return rows;
}

void TFastLapsView::FillDates()
{
    m_dates.clear();
    // Reads the dates of records 1..Count of the current track's table. The date rows of the next
    // Update are read against this list.
    const TFastLaps& t = Table();
    for (int32_t i = 1; i <= t.Count(); ++i)
        m_dates.push_back(t.Records(i).Date);
    // Distinct days only, so any sort gives the same order.
    std::sort(m_dates.begin(), m_dates.end());
    m_dates.erase(std::unique(m_dates.begin(), m_dates.end()), m_dates.end());
}

std::string TFastLapsView::RestrictTimeText() const
{
    const TFastLaps& t = Table();
    // Without records, a fixed default is offered. Otherwise the offer is record 1's time times
    // 1.07; for example, 10000 gives 10700 after half-even rounding.
    if (t.Count() == 0)
        return kDefaultRestrictTime;
    return LapTimeToText(RoundHalfEven(kRestrictTimeFactor * t.Records(1).LapTime));
}

std::string TFastLapsView::BestLapText() const
{
    const TFastLaps& t = Table();
    return t.Count() == 0 ? std::string("---") : LapTimeToText(t.Records(1).LapTime);
}

void TFastLapsView::TakeColumns()
{
    m_columns.clear();
    const TFastLapTableSeq& seq = FastLapTableSeq();
    // Reads positions until the first empty one (0) or until kFastLapColumnCount. Later positions
    // are ignored even if they hold columns.
    for (int p = 1; p <= kFastLapColumnCount && seq.GetColumn(p) != 0; ++p)
        m_columns.push_back(seq.GetColumn(p));
}

void TFastLapsView::ClearList()
{
    m_rows.clear();
    m_cells.clear();
    // Shown by NumberText until an Update finds matches, including after an Update whose filter
    // found nothing.
    m_numberText = "---";
}

TFastLapLimits TFastLapsView::ReadLimits(TFastLapFilterInput& input, const std::string& offeredTime)
{
    TFastLapLimits limits;
    // A count that does not parse, or is below 1, resets the edit text and leaves the count limit
    // off (-1). The default text is not used as a limit.
    if (input.CountOn) {
        const std::optional<int32_t> n = ParseWhole(input.CountText);
        if (n && *n >= 1)
            limits.Count = *n;
        else
            input.CountText = kDefaultCountText;
    }
    if (input.TimeOn) {
        // Text that cannot be read, including a time that overflows, is treated like the -1
        // result. The edit then gets the offered time back and no time limit is set.
        int32_t t = -1;
        try {
            t = TextToLapTime(input.TimeText);
        } catch (const EOverflowError&) {
            t = -1;
        }
        // Only one time limit is set per update: upper when "<" is chosen, lower otherwise.
        if (t == -1)
            input.TimeText = offeredTime;
        else if (input.TimeIsUpper)
            limits.Upper = t;
        else
            limits.Lower = t;
    }
    return limits;
}

void TFastLapsView::Update(TFastLapFilterInput& input, const TProgress& progress)
{
    // The offered time is taken before the list is cleared, from the current table's record 1.
    m_limits = ReadLimits(input, RestrictTimeText());
    TakeColumns();
    // Clearing first means any early return below leaves an empty list and "---".
    ClearList();
    const TFastLaps& table = Table();

    TFilterLists f;
    // For all lists but dates and cars, the row number is itself the value filtered on.
    const auto byRow = [](int row) { return row; };
    FillFilter(f.Mode, FilterRows(input, TFastLapList::EventType), byRow);
    // Date row r stands for m_dates[r - 1]. A row outside that list maps to -1, which is not one
    // of the offered dates.
    FillFilter(f.Date, FilterRows(input, TFastLapList::Date), [this](int row) {
        return row >= 1 && row <= static_cast<int>(m_dates.size()) ? m_dates[static_cast<size_t>(row - 1)] : -1;
    });
    FillFilter(f.Driver, FilterRows(input, TFastLapList::Driver), byRow);
    FillFilter(f.Magnet, FilterRows(input, TFastLapList::Magnet), byRow);
    FillFilter(f.Weight, FilterRows(input, TFastLapList::Weight), byRow);
    FillFilter(f.Voltage, FilterRows(input, TFastLapList::Voltage), byRow);
    FillFilter(f.Tyre, FilterRows(input, TFastLapList::Tyre), byRow);
    FillFilter(f.Controller, FilterRows(input, TFastLapList::Controller), byRow);
    FillFilter(f.Gear, FilterRows(input, TFastLapList::Gear), byRow);
    FillFilter(f.Lane, FilterRows(input, TFastLapList::Lane), byRow);

    // Cars by their types: the chosen cars of the chosen types, or every
    // car of the chosen types when no car is chosen; empty passes nothing.
    const std::vector<int>& types = FilterRows(input, TFastLapList::CarType);
    const std::vector<int>& cars = FilterRows(input, TFastLapList::Car);
    // With no car type chosen, the car list filters on its own rows.
    if (!RowsChosen(types)) {
        FillFilter(f.Car, cars, byRow);
    } else {
        const auto ofChosenType = [&types](int car) {
            if (car < 1 || car > Cars().Count())
                return false;
            return std::find(types.begin(), types.end(), Cars().Items(car).CarType) != types.end();
        };
        // AddUnique keeps a car selected twice from being added twice. A chosen car of another
        // type is dropped, not widened to its type.
        if (RowsChosen(cars)) {
            for (int car : cars)
                if (ofChosenType(car))
                    f.Car.AddUnique(static_cast<uint8_t>(car));
        } else {
            for (int car = 1; car <= Cars().Count(); ++car)
                if (ofChosenType(car))
                    f.Car.Add(static_cast<uint8_t>(car));
        }
    }

    int32_t laps = kDefaultLapsValue;
    // A laps text that does not parse, or lies outside 3..16000, resets the edit to "10" and
    // filters with 10. For example, "2" gives 10.
    if (const std::optional<int32_t> v = ParseWhole(input.LapsText); v && *v >= kMinLapsValue && *v <= kMaxLapsValue)
        laps = *v;
    else
        input.LapsText = kDefaultLapsText;

    TFastLapListFilter filter;
    // Out-of-range radio values are clamped: the race flag to 0..kFastLapAnyType and the relation
    // to kLapsAny..kLapsAtLeast.
    filter.Type = static_cast<uint8_t>(std::clamp(input.RaceFlag, 0, static_cast<int>(kFastLapAnyType)));
    filter.Mode = &f.Mode;
    filter.LapsRelation = std::clamp(input.LapsRelation, kLapsAny, kLapsAtLeast);
    filter.LapsValue = laps;
    filter.Date = &f.Date;
    filter.Car = &f.Car;
    filter.Driver = &f.Driver;
    filter.Magnet = &f.Magnet;
    filter.Weight = &f.Weight;
    filter.Voltage = &f.Voltage;
    filter.Tyre = &f.Tyre;
    filter.Controller = &f.Controller;
    filter.Gear = &f.Gear;
    filter.Lane = &f.Lane;
    const TFastLapContainer found = table.Filter(filter);
    // No match leaves the list cleared, with NumberText still "---".
    if (found.Count() == 0)
        return;

    // Maps 1-based position k of the filter result to that record's lap time. LimitRange and
    // bestOfList both read times through it.
    const auto lapOf = [&](int32_t k) { return table.Records(found.Items(k)).LapTime; };
    const TFastLapRange range = LimitRange(found.Count(), m_limits, lapOf);

    // Lane lengths and scale are looked up only when a speed column is shown; otherwise they stay
    // zero and unused.
    TLaneLengths lanes{};
    const bool speeds = std::find(m_columns.begin(), m_columns.end(), FastLapColumn::Speed) != m_columns.end();
    if (speeds)
        lanes = m_laneLengths(m_track);
    const int32_t scale = speeds ? m_tracks.GetScale(m_track) : 0;

    // Two bases for the percent column: the first listed match and record 1 of the whole table.
    const int32_t bestOfList = lapOf(1);
    const int32_t bestOfTable = table.Records(1).LapTime;
    m_rows.reserve(static_cast<size_t>(range.Last - range.First + 1));
    m_cells.reserve(m_rows.capacity() * m_columns.size());
    // Position is the place in the filter result and Record the table index. They differ once a
    // filter or a lower limit skips records.
    for (int32_t k = range.First; k <= range.Last; ++k) {
        TRow row;
        row.Position = k;
        row.Record = found.Items(k);
        const TFastLap& r = table.Records(row.Record);
        // Only the splits the record holds count.
        const auto split = [&r](int n) { return r.SplitCount >= n ? r.Splits[static_cast<size_t>(n - 1)] : 0; };
        row.Times[0] = r.LapTime;
        // Sectors 1 to 4 come from up to three splits and the lap time; a split the record lacks
        // counts as 0. They fill Times[1..4].
        SectorTimesFromSplits(split(1), split(2), split(3), r.LapTime, row.Times[1], row.Times[2], row.Times[3],
                              row.Times[4]);
        // Cells are appended in column order, so row r's cells start at r times the column count.
        // Cell relies on this.
        for (uint8_t column : m_columns)
            m_cells.push_back(CellText(column, row, r, bestOfList, bestOfTable, lanes, scale));
        m_rows.push_back(row);
        // Reports rows made so far against the size of the limited range.
        if (progress)
            progress(static_cast<int>(m_rows.size()), range.Last - range.First + 1);
    }
    m_numberText = std::to_string(m_rows.size()) + " " + MsgText("FastLapsDlg", "Records");
}

std::string TFastLapsView::CellText(uint8_t column, const TRow& row, const TFastLap& r, int32_t bestOfList,
                                    int32_t bestOfTable, const TLaneLengths& lanes, int32_t scale) const
{
    const auto percent = [&r](int32_t base) {
        // Percent of a base time, rounded half-even; a zero base shows "---". For example, lap
        // 10700 against base 10000 shows "107".
        return base == 0 ? std::string("---") : std::to_string(RoundHalfEven(100.0 * r.LapTime / base));
    };
    // When the list position differs from the record index, rank shows both, for example "3 (7)".
    // Percent then also adds the share of the table's record in brackets.
    const bool shifted = row.Position != row.Record;
    switch (column) {
    case FastLapColumn::Rank:
        return std::to_string(row.Position) + (shifted ? " (" + std::to_string(row.Record) + ")" : "");
    case FastLapColumn::Percent:
        return percent(bestOfList) + (shifted ? " (" + percent(bestOfTable) + ")" : "");
    case FastLapColumn::Driver: return MaterialText(TMasterDataKind::Driver, r.Material.Driver);
    case FastLapColumn::Time: return LapTimeToText(r.LapTime);
    case FastLapColumn::Sector1:
    case FastLapColumn::Sector2:
    case FastLapColumn::Sector3:
    // The slot from TimeSlotOfColumn is 1 to 4 for these columns, matching the sectors stored in
    // Times.
    case FastLapColumn::Sector4: return LapTimeToText(row.Times[static_cast<size_t>(TimeSlotOfColumn(column))]);
    case FastLapColumn::Date: return DayNumberToDateText(r.Date);
    case FastLapColumn::Lane: return std::to_string(r.Lane);
    case FastLapColumn::Mode: return ModeText(r.Mode);
    case FastLapColumn::Type: return MsgText("FastLapsDlg", r.Type == kFastLapAverage ? "Avg" : "LapTime");
    case FastLapColumn::Laps:
        // The lap count shows only for averages with at least one lap; single laps and zero counts
        // show "Unknown".
        return r.Type == kFastLapAverage && r.Laps >= 1 ? std::to_string(r.Laps) : MsgText("FastLapsDlg", "Unknown");
    case FastLapColumn::Car: return MaterialText(TMasterDataKind::Car, r.Material.Car);
    case FastLapColumn::Voltage: return MaterialText(TMasterDataKind::Voltage, r.Material.Voltage);
    case FastLapColumn::Controller: return MaterialText(TMasterDataKind::Controller, r.Material.Controller);
    case FastLapColumn::Magnet: return MaterialText(TMasterDataKind::Magnet, r.Material.Magnet);
    case FastLapColumn::Weight: return MaterialText(TMasterDataKind::Weight, r.Material.Weight);
    case FastLapColumn::GearRatio: return MaterialText(TMasterDataKind::Gear, r.Material.Gear);
    case FastLapColumn::Tyres: return MaterialText(TMasterDataKind::Tyre, r.Material.Tyre);
    case FastLapColumn::Speed: {
        // A lane outside 1..kLaneCount gets length 0 and so shows a speed of 0.
        const int32_t length = r.Lane >= 1 && r.Lane <= kLaneCount ? lanes[static_cast<size_t>(r.Lane - 1)] : 0;
        return FastLapSpeedText(r, length, scale);
    }
    default: return {};
    }
}

int32_t TFastLapsView::RecordOfRow(int row) const
{
    // Callers must stay within 0..RowCount-1; any other row throws rather than reading past the
    // list.
    if (row < 0 || row >= RowCount())
        throw ERangeError("fast-lap row " + std::to_string(row));
    return m_rows[static_cast<size_t>(row)].Record;
}

const std::string& TFastLapsView::Cell(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(m_columns.size()))
        throw ERangeError("fast-lap cell");
    // Row-major lookup into the flat cell list, with one cell per shown column in each row.
    return m_cells[static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column)];
}

TFastLapChange TFastLapsView::ChangePresets() const
{
    TFastLapChange presets{};
    // With no listed rows, every preset is 0, so each combo starts on its empty row.
    if (m_rows.empty())
        return presets;
    const TFastLaps& table = Table();
    const auto values = [](const TFastLap& r) {
        return TFastLapChange{r.Material.Car,        r.Material.Driver,  r.Material.Magnet,
                              r.Material.Weight,     r.Material.Voltage, r.Material.Tyre,
                              r.Material.Controller, r.Material.Gear,    r.Lane};
    };
    // Starts from the first row's values and zeroes each one that any other row differs in. For
    // example, cars 3, 3, 5 give 0, while drivers 2, 2, 2 keep 2.
    presets = values(table.Records(m_rows.front().Record));
    for (const TRow& row : m_rows) {
        const TFastLapChange v = values(table.Records(row.Record));
        for (size_t k = 0; k < presets.size(); ++k)
            if (v[k] != presets[k])
                presets[k] = 0;
    }
    return presets;
}

std::vector<int32_t> TFastLapsView::RecordsOfRows(const std::vector<int>& rows) const
{
    std::vector<int32_t> records;
    // Rows outside the list are skipped without error. The rest map to records, which are sorted
    // highest first and made unique. For example, rows 2, 0, 2 showing records 7, 4, 7 give 7, 4.
    for (int row : rows)
        if (row >= 0 && row < RowCount())
            records.push_back(RecordOfRow(row));
    std::sort(records.begin(), records.end(), std::greater<>());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

void TFastLapsView::DeleteRecords(const std::vector<int32_t>& records)
{
    // Highest first, so the records still to go keep their places whatever
    // order the rows were in.
    TFastLaps& table = Table();
    for (int32_t record : records)
        table.Delete(record);
    // After a delete, the table's record indexes no longer match the rows, so the list is emptied
    // and must be rebuilt with Update.
    ClearList();
}

bool TFastLapsView::Delete(int scope, const std::vector<int>& selectedRows)
{
    const char* g = "FastLapsDlg";
    switch (scope) {
    case FastLapScope::Selected: {
        // The question comes before the rows are checked, so an empty or out-of-range selection is
        // asked about and then returns false.
        if (!Ask(g, "DeleteSelectedRecs"))
            return false;
        const std::vector<int32_t> records = RecordsOfRows(selectedRows);
        if (records.empty())
            return false;
        DeleteRecords(records);
        return true;
    }
    case FastLapScope::Listed: {
        if (m_rows.empty() || !Ask(g, "DelAllFromList"))
            return false;
        // When a count or time limit was in force, a second warning question must also be answered
        // with Yes.
        if (m_limits.Any() && !Ask(g, "ListLimited", TMsgDlgType::Warning))
            return false;
        // Every listed row, 0..RowCount-1, goes through RecordsOfRows, so deletion runs from the
        // highest record down.
        std::vector<int> all(m_rows.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        DeleteRecords(RecordsOfRows(all));
        return true;
    }
    case FastLapScope::Track:
        if (!Ask(g, "DelTrk"))
            return false;
        // With no valid track, this clears the empty fallback table.
        Table().Clear();
        ClearList();
        return true;
    case FastLapScope::AllTracks:
        if (!Ask(g, "DelAll"))
            return false;
        for (int32_t i = 1; i <= m_tracks.Count(); ++i)
            m_tracks.Items(i).FastLaps.Clear();
        ClearList();
        return true;
    default: return false;
    }
}

bool TFastLapsView::Change(int scope, const std::vector<int>& selectedRows, const TFastLapChange& preset,
                           const TFastLapChange& chosen)
{
    // Only values the user moved away from their preset are written. A change that keeps every
    // preset writes nothing in any scope.
    const TFastLapChange change = ChangedValues(preset, chosen);
    const char* g = "FastLapsChangeDialog";
    // Selected and listed rows are changed record by record through ApplyChange. Rows outside the
    // list are skipped by RecordsOfRows.
    const auto changeRows = [this, &change](const std::vector<int>& rows) {
        TFastLaps& table = Table();
        for (int32_t record : RecordsOfRows(rows))
            ApplyChange(table.Records(record), change);
    };
    switch (scope) {
    case FastLapScope::Selected:
        if (Ask(g, "ChangeSelectedRecs"))
            changeRows(selectedRows);
        // Returns true for each of the four scopes whatever the answer; only an unknown scope
        // returns false.
        return true;
    case FastLapScope::Listed:
        if (Ask(g, "ChangeAllFromList")) {
            std::vector<int> all(m_rows.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<int>(i);
            changeRows(all);
        }
        return true;
    case FastLapScope::Track:
        // The nine values go to ChangeAll in TFastLapChange order, where 0 means leave that field
        // as it is.
        if (Ask(g, "ChangeTrk"))
            Table().ChangeAll(change[0], change[1], change[2], change[3], change[4], change[5], change[6], change[7],
                              change[8]);
        return true;
    case FastLapScope::AllTracks:
        // Same nine values as for one track, applied to the fast laps of every track in the list.
        if (Ask(g, "ChangeAll"))
            m_tracks.ChangeAllFastLaps(change[0], change[1], change[2], change[3], change[4], change[5], change[6],
                                       change[7], change[8]);
        return true;
    default: return false;
    }
}

void TFastLapsView::BuildReport(TGenericReport& report) const
{
    // With no valid track, the header still prints, followed by an empty name.
    const std::string name = m_track >= 1 && m_track <= m_tracks.Count() ? m_tracks.Items(m_track).Name : "";
    report.AddHeaderLine(MsgText("FastLapsDlg", "FastestLapsForTrack") + " " + name, ReportStyle::Bold);
    report.AddHeaderLine("", 0);
    for (uint8_t column : m_columns) {
        const std::string title = TFastLapTableSeq::GetColumnTitle(column);
        report.AddColumn(ReportColumnKind::Text, title, ReportStyle::Bold, ReportAlign::Right, ReportFormat::Plain);
        // A time or sector column is followed by a second column holding the raw stored time. The
        // cell loop below adds cells in the same order.
        if (TimeSlotOfColumn(column) >= 0)
            report.AddColumn(ReportColumnKind::Text, title + " [ms]", ReportStyle::Bold, ReportAlign::Right,
                             ReportFormat::Plain);
    }
    for (int row = 0; row < RowCount(); ++row)
        for (size_t c = 0; c < m_columns.size(); ++c) {
            report.AddStringCell(Cell(row, static_cast<int>(c)));
            // Right after each time or sector cell comes its raw value from Times, keeping every
            // row aligned with the header columns.
            if (const int slot = TimeSlotOfColumn(m_columns[c]); slot >= 0)
                report.AddStringCell(std::to_string(m_rows[static_cast<size_t>(row)].Times[static_cast<size_t>(slot)]));
        }
}

} // namespace kv
