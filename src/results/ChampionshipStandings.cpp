/*
 * Computes a championship's standings once, at construction. ListDrivers gathers the distinct
 * non-empty driver names race by race, then Rank sums each driver's points per race and counts its
 * places in one pass, sorts the rows and numbers them; Rows and BuildReport only read that result.
 * The object keeps a reference to the championship, so the championship must outlive it, and the
 * rows do not follow later changes to the races. PlaceCount, RacePoints and SamePlaces recompute
 * from the races on every call.
 */
#include "results/ChampionshipStandings.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/Numbers.h"

namespace kv {

namespace {

// Column layouts of the report: title style, alignment, format.
constexpr uint8_t kTextColumnLayout[3] = {0, ReportAlign::Left, 2};
constexpr uint8_t kNumberColumnLayout[3] = {0, ReportAlign::Right, 2};

constexpr const char* kTiedPosition = "-";

} // namespace

TChampionshipStandings::TChampionshipStandings(const TChampionship& championship) : m_championship(championship)
{
    // Rank looks up each name it meets in an index built from m_drivers, so the list must exist
    // first; a name missing from it would make indexOf.at throw std::out_of_range.
    ListDrivers();
    Rank();
}

void TChampionshipStandings::ListDrivers()
{
    m_drivers.clear();
    // Maps each name to its index in m_drivers. Empty places are skipped before the lookup, and
    // emplace fails for a name already seen, so only a first appearance is appended.
    std::unordered_map<std::string_view, size_t> seen;
    for (int r = 1; r <= m_championship.RaceCount(); ++r)
        for (const std::string& name : m_championship.Races(r).DriverNames)
            if (!name.empty() && seen.emplace(name, m_drivers.size()).second)
                m_drivers.push_back(name);
}

TChampionshipStandings::TPlaceCounts TChampionshipStandings::PlaceCounts(std::string_view name) const
{
    TPlaceCounts counts{};
    for (int r = 1; r <= m_championship.RaceCount(); ++r) {
        const TChampionshipRace& race = m_championship.Races(r);
        // A name standing at several places of one race counts once at each of them.
        for (size_t p = 0; p < race.DriverNames.size(); ++p)
            if (race.DriverNames[p] == name)
                ++counts[p];
    }
    return counts;
}

int TChampionshipStandings::PlaceCount(std::string_view name, int place) const
{
    // A place outside 1..15 gives 0 instead of the ERangeError that the race accessors throw.
    if (place < 1 || place > kChampionshipPlaces)
        return 0;
    return PlaceCounts(name)[static_cast<size_t>(place - 1)];
}

int32_t TChampionshipStandings::RacePoints(std::string_view name, int raceIndex) const
{
    // Races throws ERangeError for an index outside 1..RaceCount. Place points come from the race,
    // as stored when its result was taken, while the fastest-lap points are the championship's
    // current value.
    const TChampionshipRace& race = m_championship.Races(raceIndex);
    int32_t points = 0;
    // Every place the name holds counts, as in the ranking.
    for (int p = 1; p <= kChampionshipPlaces; ++p)
        if (race.DriverAt(p) == name)
            points += race.PointsAt(p);
    // 0 means the race has no fastest lap; any other place above 15 makes DriverAt throw
    // ERangeError.
    if (race.FastestLapPlace != 0 && race.DriverAt(race.FastestLapPlace) == name)
        points += m_championship.FastestLapPoints;
    return points;
}

bool TChampionshipStandings::SamePlaces(std::string_view a, std::string_view b) const
{
    return PlaceCounts(a) == PlaceCounts(b);
}

void TChampionshipStandings::Rank()
{
    struct Entry {
        TStandingsRow row;
        TPlaceCounts counts{};
    };
    const int races = m_championship.RaceCount();
    std::vector<Entry> entries(m_drivers.size());
    // Every driver found by name once, then one pass over the races'
    // places: the same sums as RacePoints and PlaceCounts give per driver.
    std::unordered_map<std::string_view, size_t> indexOf;
    indexOf.reserve(m_drivers.size());
    for (size_t d = 0; d < m_drivers.size(); ++d) {
        indexOf.emplace(m_drivers[d], d);
        entries[d].row.Driver = m_drivers[d];
        entries[d].row.RacePoints.assign(static_cast<size_t>(races), 0);
    }
    for (int r = 1; r <= races; ++r) {
        const TChampionshipRace& race = m_championship.Races(r);
        const auto slot = static_cast<size_t>(r - 1);
        for (int p = 1; p <= kChampionshipPlaces; ++p) {
            const std::string& name = race.DriverAt(p);
            if (name.empty())
                continue;
            // at cannot miss here, because ListDrivers listed every non-empty name of these same
            // races.
            Entry& e = entries[indexOf.at(name)];
            e.row.RacePoints[slot] += race.PointsAt(p);
            ++e.counts[static_cast<size_t>(p - 1)];
        }
        if (race.FastestLapPlace != 0) {
            const std::string& name = race.DriverAt(race.FastestLapPlace);
            if (!name.empty())
                entries[indexOf.at(name)].row.RacePoints[slot] += m_championship.FastestLapPoints;
        }
    }
    for (Entry& e : entries)
        e.row.Total = std::accumulate(e.row.RacePoints.begin(), e.row.RacePoints.end(), int32_t{0});
    // Total first, then the count-back over the places; ties keep the order
    // of first appearance.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.row.Total != b.row.Total)
            return a.row.Total > b.row.Total;
        // std::array compares element by element, so more wins decide first, then more 2nd places;
        // with equal totals, counts {1,0,...} rank ahead of {0,2,...}.
        return a.counts > b.counts;
    });
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only the row is moved out; counts stay in entries so they can be compared with the next
        // row.
        TStandingsRow row = std::move(entries[i].row);
        const bool tied =
            i > 0 && row.Total == m_rows.back().Total && entries[i].counts == entries[i - 1].counts;
        // A tied row shows the tied mark while the numbering still advances, so the rows read 1,
        // -, 3 when the second ties the first.
        row.Position = tied ? kTiedPosition : IntToText(static_cast<int64_t>(i) + 1);
        m_rows.push_back(std::move(row));
    }
}

std::vector<std::string> TChampionshipStandings::RaceTitles(bool showNames) const
{
    std::vector<std::string> titles;
    for (int r = 1; r <= m_championship.RaceCount(); ++r)
        titles.push_back(showNames ? m_championship.Races(r).Name : IntToText(r));
    return titles;
}

void TChampionshipStandings::BuildReport(TGenericReport& report, bool showNames) const
{
    const TGMA& g = GMA();
    report.AddHeaderLine(g.GetMessage("ChampionshipResultDlg", "Championship") + " " + m_championship.Name,
                         ReportStyle::Bold);
    report.AddHeaderLine("", ReportStyle::Bold);
    auto column = [&](uint8_t kind, const std::string& title, const uint8_t (&layout)[3]) {
        report.AddColumn(kind, title, layout[0], layout[1], layout[2]);
    };
    column(ReportColumnKind::Text, g.GetMessage("ChampionshipResultDlg", "Position"), kTextColumnLayout);
    column(ReportColumnKind::Text, g.GetMessage("ChampionshipResultDlg", "Driver"), kTextColumnLayout);
    // One column per race, matching the RaceCount entries in each row's RacePoints, so every row's
    // cells fill the columns in order.
    for (const std::string& title : RaceTitles(showNames))
        column(ReportColumnKind::Integer, title, kNumberColumnLayout);
    column(ReportColumnKind::Integer, g.GetMessage("ChampionshipResultDlg", "Total"), kNumberColumnLayout);
    for (const TStandingsRow& row : m_rows) {
        report.AddStringCell(row.Position);
        report.AddStringCell(row.Driver);
        for (int32_t points : row.RacePoints)
            report.AddIntegerCell(points);
        report.AddIntegerCell(row.Total);
    }
}

} // namespace kv
