#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/Championships.h"

// The standings of one championship, computed from its race records each
// time they are shown and never stored. Every driver who holds a place in
// any race stands in the table; a driver's points of a race are the points
// of every place the driver holds in it plus the championship's current
// fastest-lap points when the race's fastest lap is the driver's. "Total" is
// the sum of those, and the table is ranked by that same total, then by the
// counts of 1st, 2nd, ... 15th places, all descending; drivers equal in all
// of it keep the order of their first appearance and are tied.

namespace kv {

class TGenericReport;

struct TStandingsRow {
    std::string Position;   // the row number, or "-" when tied with the row above
    std::string Driver;
    std::vector<int32_t> RacePoints;   // race 1..RaceCount at 0..RaceCount-1
    int32_t Total = 0;
};

class TChampionshipStandings {
public:
    explicit TChampionshipStandings(const TChampionship& championship);

    // The distinct driver names in the order of their first appearance
    // (race by race, place by place); exact comparison.
    const std::vector<std::string>& DriverNames() const { return m_drivers; }
    // The number of races in which the name stands at that place (1..15).
    int PlaceCount(std::string_view name, int place) const;
    // The driver's points of race raceIndex (1-based).
    int32_t RacePoints(std::string_view name, int raceIndex) const;
    // Equal place counts at every place 1..15.
    bool SamePlaces(std::string_view a, std::string_view b) const;

    // The ranked rows.
    const std::vector<TStandingsRow>& Rows() const { return m_rows; }
    // Titles of the race columns: race names with showNames, else 1, 2, ...
    std::vector<std::string> RaceTitles(bool showNames) const;

    // The report of the rows: the championship's name as a header, then
    // position, driver, one column per race and the total.
    void BuildReport(TGenericReport& report, bool showNames) const;

private:
    using TPlaceCounts = std::array<int, kChampionshipPlaces>;
    void ListDrivers();
    TPlaceCounts PlaceCounts(std::string_view name) const;
    void Rank();

    const TChampionship& m_championship;
    std::vector<std::string> m_drivers;
    std::vector<TStandingsRow> m_rows;
};

} // namespace kv
