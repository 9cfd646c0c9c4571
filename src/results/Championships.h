#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/HeapPages.h"

// Championships: at most kMaxChampionships named series of at most
// kMaxChampionshipRaces races, both 1-based, kept in the order they were
// added. A race keeps its first kChampionshipPlaces places (driver name and
// the points awarded when the result was taken) and, for a simple race, the
// fastest lap with the place of its driver. A race is completed when place
// 1 holds a name; nothing else marks a race as run.
//
// Data-file section:
//   Count byte
//   per championship: Name string(20), RaceCount byte,
//     per race: Name string(20), Date int32, Kind byte, place count int32
//       (15 written), that many × (driver name string(20), points byte),
//       TrackName string(40), FastestLap int32, FastestLapPlace byte
//     points count int32 (15 written), that many points bytes,
//     FastestLapPoints byte
// A place or points count above 15 keeps the first 15 entries; fewer leave
// the rest empty.

namespace kv {

class TBBuffer;

constexpr int kMaxChampionships = 32;
constexpr int kMaxChampionshipRaces = 200;
constexpr int kChampionshipPlaces = 15;
constexpr size_t kChampionshipNameCapacity = 20;
constexpr size_t kRaceNameCapacity = 20;
constexpr size_t kRaceDriverNameCapacity = 20;
constexpr size_t kRaceTrackNameCapacity = 40;
// The most points a place or the fastest lap can give.
constexpr int kMaxPlacePoints = 250;

// Race kinds as a race stores them.
constexpr uint8_t kRaceKindSimple = 1;
constexpr uint8_t kRaceKindElimination = 2;
constexpr uint8_t kRaceKindClub = 3;

// Points of places 1..15 (entry p - 1 is place p).
using TPlacePoints = std::array<uint8_t, kChampionshipPlaces>;

// The table of a new championship, also the "F1" preset.
constexpr TPlacePoints kF1Points{10, 8, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr TPlacePoints kCARTPoints{20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1, 0, 0, 0};

// "Simple Race", "Elimination Race" or "Club Race" in the current language.
std::string RaceKindText(uint8_t kind);
bool IsRaceKind(int kind);

class TChampionshipRace {
public:
    TChampionshipRace() = default;
    // A race not run: every place empty with 0 points, no fastest lap.
    // Name and track are cut to their field sizes.
    TChampionshipRace(std::string_view name, int32_t date, uint8_t kind, std::string_view trackName);

    std::string Name;
    int32_t Date = 0;   // day number: 1 January of the year 1 is day 1
    uint8_t Kind = kRaceKindSimple;
    // Entry p - 1 is place p; an empty name means the place is not taken.
    std::array<std::string, kChampionshipPlaces> DriverNames;
    TPlacePoints Points{};
    std::string TrackName;
    int32_t FastestLap = 0;        // ms, 0 when none
    uint8_t FastestLapPlace = 0;   // 1..15, 0 when none

    // Place p (1..15); ERangeError outside.
    const std::string& DriverAt(int place) const;
    uint8_t PointsAt(int place) const;
    // Sets place p's driver (cut to 20 characters) and points.
    void SetPlace(int place, std::string_view driverName, uint8_t points);

    bool IsCompleted() const { return !DriverNames[0].empty(); }
    // Empties the names; points and fastest lap stay as they were.
    void ClearResult();
    // The first place holding exactly this name; 0 when none.
    int FindPlace(std::string_view name) const;
    void Assign(const TChampionshipRace& source) { *this = source; }
    // The race's row in the race list: number, name, kind, track, date,
    // completed ("Yes"/"No").
    std::vector<std::string> ListItem(int number) const;

    void Save(TBBuffer& b) const;
    // Reads a fresh race; EReadError for a negative place count, a kind
    // outside 1..3 or a fastest-lap place above 15.
    void Load(TBBuffer& b);

    bool operator==(const TChampionshipRace&) const = default;
};

class TChampionship {
public:
    // The default points (F1) and no fastest-lap points; the name is cut
    // to 20 characters.
    explicit TChampionship(std::string_view name = {});

    std::string Name;
    TPlacePoints Points = kF1Points;
    uint8_t FastestLapPoints = 0;

    int RaceCount() const { return static_cast<int>(m_races.size()); }
    // Race 1..RaceCount(); ERangeError outside.
    TChampionshipRace& Races(int i);
    const TChampionshipRace& Races(int i) const;

    void SetDefaultPoints();
    // Appends a race not run; false (nothing added) at 200 races or for a
    // kind outside 1..3.
    bool AddRace(std::string_view name, int32_t date, std::string_view trackName, uint8_t kind);
    void DeleteRace(int i);
    // Deletes every race not completed; the others keep their order.
    void DeleteUncompletedRaces();
    bool AnyRaceCompleted() const;
    int CompletedRaceCount() const;
    // The first race not completed; 0 when every race is.
    int FirstUncompletedRace() const;
    // Appends copies of the other's races (results, points and fastest
    // laps included). ERangeError, before anything changes, when both
    // together hold more than 200 races.
    void AppendRacesFrom(const TChampionship& other);
    // One row per race, numbered from 1.
    std::vector<std::vector<std::string>> RaceListItems() const;

    void Save(TBBuffer& b) const;
    // Reads a fresh championship; EReadError for a race count above 200, a
    // negative points count or a damaged race.
    void Load(TBBuffer& b);

    bool operator==(const TChampionship&) const = default;

private:
    // From the bulk heap's large pages, as the other records a full data
    // file holds by the thousand (6400 races): their first touch in 4 kB
    // pages costs the start-up read far more.
    std::vector<TChampionshipRace, TBulkAllocator<TChampionshipRace>> m_races;
};

class TChampionships {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Championship 1..Count(); ERangeError outside.
    TChampionship& Items(int i);
    const TChampionship& Items(int i) const;

    // Appends a championship with the default points; false (nothing
    // added) at 32. The name is cut to 20 characters.
    bool Add(std::string_view name);
    void Delete(int i);
    void Clear() { m_items.clear(); }
    // Another championship than the one at exceptIndex (0: any) has exactly
    // this name.
    bool NameExistsElsewhere(std::string_view name, int exceptIndex) const;
    // The last championship with exactly this name; 0 when none.
    int FindByName(std::string_view name) const;
    void DeleteUncompletedRaces(int index);
    int CompletedRaceCount(int index) const;
    // Appends the source's races to the target and deletes the source.
    // Returns the target's index afterwards (one less when the source stood
    // before it). ERangeError, with nothing changed, for a source that is
    // the target or a merge beyond 200 races.
    int Merge(int targetIndex, int sourceIndex);
    std::vector<std::string> Names() const;

    void Save(TBBuffer& b) const;
    // Reads the section into fresh championships and takes their place only
    // when all of it was read: EReadError (list unchanged) for a count above
    // 32 or a damaged championship.
    void Load(TBBuffer& b);

    bool operator==(const TChampionships&) const = default;

private:
    std::vector<TChampionship> m_items;
};

// The program's championships (made by the results' reset, see ResultsLists.h).
TChampionships& Championships();

} // namespace kv
