/*
 * Stores the championship list, each championship's races and their results, and writes and reads
 * them as one data-file section. Indexes are 1-based throughout: ItemAt and PlaceSlot turn them
 * into slots and throw ERangeError outside the range, so a bad index fails before anything
 * changes. TChampionships owns the championships and each TChampionship owns its races; Save
 * writes each level followed by its children, and Load must read the same fields in the same
 * order. Reads that meet counts or values the rest of the program cannot index throw EReadError.
 */
#include "results/Championships.h"

#include <algorithm>
#include <utility>

#include "core/BBuffer.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "masterdata/MasterRecords.h"

namespace kv {

namespace {

// Element i (1-based) of a list; ERangeError outside.
template <typename List>
auto& ItemAt(List& list, int i, const char* what)
{
    // The size is cast to int so that a negative index compares as negative instead of wrapping to
    // a huge unsigned value.
    if (i < 1 || i > static_cast<int>(list.size()))
        throw ERangeError(std::string(what) + " " + IntToText(i));
    return list[static_cast<size_t>(i - 1)];
}

size_t PlaceSlot(int place)
{
    if (place < 1 || place > kChampionshipPlaces)
        throw ERangeError("championship place " + IntToText(place));
    return static_cast<size_t>(place - 1);
}

// A stored entry count: negative is damage; every entry is read, the
// first kChampionshipPlaces are handed to `keep`.
template <typename ReadEntry>
void ReadCountedEntries(TBBuffer& b, const char* what, ReadEntry&& readEntry)
{
    // Every stored entry is read, so the fields after the list stay aligned. With n = 17 the slots
    // passed are 0..14 and then -1 twice, and the callback discards those last two entries.
    const int32_t n = b.ReadInteger();
    if (n < 0)
        throw EReadError(std::string("championship ") + what + " count " + IntToText(n));
    for (int32_t k = 0; k < n; ++k)
        readEntry(k < kChampionshipPlaces ? static_cast<int>(k) : -1);
}

} // namespace

bool IsRaceKind(int kind)
{
    return kind >= kRaceKindSimple && kind <= kRaceKindClub;
}

std::string RaceKindText(uint8_t kind)
{
    switch (kind) {
    case kRaceKindSimple: return GMA().GetMessage("ChampionshipsDlg", "SimpleRace");
    case kRaceKindElimination: return GMA().GetMessage("ChampionshipsDlg", "EliminationRace");
    case kRaceKindClub: return GMA().GetMessage("ChampionshipsDlg", "Clubrace");
    // An unknown kind gives an empty text.
    default: return {};
    }
}

// ------------------------------------------------------------------ race

TChampionshipRace::TChampionshipRace(std::string_view name, int32_t date, uint8_t kind, std::string_view trackName)
    : Name(FieldText(name, kRaceNameCapacity)), Date(date), Kind(kind),
      TrackName(FieldText(trackName, kRaceTrackNameCapacity))
{
}

const std::string& TChampionshipRace::DriverAt(int place) const
{
    return DriverNames[PlaceSlot(place)];
}

uint8_t TChampionshipRace::PointsAt(int place) const
{
    return Points[PlaceSlot(place)];
}

void TChampionshipRace::SetPlace(int place, std::string_view driverName, uint8_t points)
{
    // The place is checked before either field changes.
    const size_t slot = PlaceSlot(place);
    DriverNames[slot] = FieldText(driverName, kRaceDriverNameCapacity);
    Points[slot] = points;
}

void TChampionshipRace::ClearResult()
{
    for (std::string& name : DriverNames)
        name.clear();
}

int TChampionshipRace::FindPlace(std::string_view name) const
{
    // An empty name finds the first place not taken.
    for (int p = 1; p <= kChampionshipPlaces; ++p)
        if (DriverNames[static_cast<size_t>(p - 1)] == name)
            return p;
    return 0;
}

std::vector<std::string> TChampionshipRace::ListItem(int number) const
{
    return {IntToText(number),
            Name,
            RaceKindText(Kind),
            TrackName,
            DayNumberToDateText(Date),
            GMA().GetMessage("LapTableInfoDlg", IsCompleted() ? "Yes" : "No")};
}

void TChampionshipRace::Save(TBBuffer& b) const
{
    b.WriteString(Name, kRaceNameCapacity);
    b.WriteInteger(Date);
    b.WriteByte(Kind);
    // Load reads this count through ReadCountedEntries, which accepts any non-negative count.
    b.WriteInteger(kChampionshipPlaces);
    for (size_t k = 0; k < DriverNames.size(); ++k) {
        b.WriteString(DriverNames[k], kRaceDriverNameCapacity);
        b.WriteByte(Points[k]);
    }
    b.WriteString(TrackName, kRaceTrackNameCapacity);
    b.WriteInteger(FastestLap);
    b.WriteByte(FastestLapPlace);
}

void TChampionshipRace::Load(TBBuffer& b)
{
    Name = b.ReadString(kRaceNameCapacity);
    Date = b.ReadInteger();
    Kind = b.ReadByte();
    // The race list and the standings show and index by these.
    if (!IsRaceKind(Kind))
        throw EReadError("championship race kind " + IntToText(Kind));
    // Slots the stored count does not reach keep the values the object already held; for a
    // default-constructed race those are empty names and 0 points.
    ReadCountedEntries(b, "place", [&](int slot) {
        std::string name = b.ReadString(kRaceDriverNameCapacity);
        const uint8_t points = b.ReadByte();
        if (slot < 0)
            return;
        DriverNames[static_cast<size_t>(slot)] = std::move(name);
        Points[static_cast<size_t>(slot)] = points;
    });
    TrackName = b.ReadString(kRaceTrackNameCapacity);
    FastestLap = b.ReadInteger();
    FastestLapPlace = b.ReadByte();
    // 0..15 is accepted, with 0 meaning no fastest lap.
    if (FastestLapPlace > kChampionshipPlaces)
        throw EReadError("championship fastest-lap place " + IntToText(FastestLapPlace));
}

// ---------------------------------------------------------- championship

TChampionship::TChampionship(std::string_view name) : Name(FieldText(name, kChampionshipNameCapacity)) {}

TChampionshipRace& TChampionship::Races(int i)
{
    return ItemAt(m_races, i, "championship race");
}

const TChampionshipRace& TChampionship::Races(int i) const
{
    return ItemAt(m_races, i, "championship race");
}

void TChampionship::SetDefaultPoints()
{
    Points = kF1Points;
    FastestLapPoints = 0;
}

bool TChampionship::AddRace(std::string_view name, int32_t date, std::string_view trackName, uint8_t kind)
{
    // The reader refuses any other kind, so such a race would make the
    // whole data file unreadable once saved.
    if (RaceCount() >= kMaxChampionshipRaces || !IsRaceKind(kind))
        return false;
    // The constructor takes the kind before the track name, the reverse of this method's
    // parameters.
    m_races.emplace_back(name, date, kind, trackName);
    return true;
}

void TChampionship::DeleteRace(int i)
{
    // Called only for its range check, so a bad index throws before the erase.
    Races(i);
    m_races.erase(m_races.begin() + (i - 1));
}

void TChampionship::DeleteUncompletedRaces()
{
    // std::erase_if keeps the remaining races in their order.
    std::erase_if(m_races, [](const TChampionshipRace& r) { return !r.IsCompleted(); });
}

bool TChampionship::AnyRaceCompleted() const
{
    return CompletedRaceCount() > 0;
}

int TChampionship::CompletedRaceCount() const
{
    return static_cast<int>(
        std::count_if(m_races.begin(), m_races.end(), [](const TChampionshipRace& r) { return r.IsCompleted(); }));
}

int TChampionship::FirstUncompletedRace() const
{
    for (int i = 1; i <= RaceCount(); ++i)
        if (!Races(i).IsCompleted())
            return i;
    return 0;
}

void TChampionship::AppendRacesFrom(const TChampionship& other)
{
    // The check comes before the copy, so a rejected append leaves the races unchanged; appending
    // a 150-race championship to itself would give 300 races and throws.
    if (RaceCount() + other.RaceCount() > kMaxChampionshipRaces)
        throw ERangeError("championship races " + IntToText(RaceCount() + other.RaceCount()));
    // A copy first: the other may be this championship.
    const auto races = other.m_races;
    m_races.insert(m_races.end(), races.begin(), races.end());
}

std::vector<std::vector<std::string>> TChampionship::RaceListItems() const
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= RaceCount(); ++i)
        rows.push_back(Races(i).ListItem(i));
    return rows;
}

void TChampionship::Save(TBBuffer& b) const
{
    b.WriteString(Name, kChampionshipNameCapacity);
    // RaceCount never exceeds 200 here, so it fits in the byte.
    b.WriteByte(static_cast<uint8_t>(RaceCount()));
    for (const TChampionshipRace& r : m_races)
        r.Save(b);
    b.WriteInteger(kChampionshipPlaces);
    for (uint8_t p : Points)
        b.WriteByte(p);
    b.WriteByte(FastestLapPoints);
}

void TChampionship::Load(TBBuffer& b)
{
    // A thrown EReadError leaves this championship partly read; TChampionships::Load reads into
    // fresh objects, so such a championship never replaces the live list.
    Name = b.ReadString(kChampionshipNameCapacity);
    const uint8_t raceCount = b.ReadByte();
    if (raceCount > kMaxChampionshipRaces)
        throw EReadError("championship race count " + IntToText(raceCount));
    // Each race made where it stays and read into there.
    m_races.clear();
    m_races.reserve(raceCount);
    for (int i = 0; i < raceCount; ++i)
        m_races.emplace_back().Load(b);
    // Zeroed first, so a stored points count below 15 leaves the remaining places worth 0.
    Points.fill(0);
    ReadCountedEntries(b, "points", [&](int slot) {
        const uint8_t p = b.ReadByte();
        if (slot >= 0)
            Points[static_cast<size_t>(slot)] = p;
    });
    FastestLapPoints = b.ReadByte();
}

// --------------------------------------------------------- championships

TChampionship& TChampionships::Items(int i)
{
    return ItemAt(m_items, i, "championship");
}

const TChampionship& TChampionships::Items(int i) const
{
    return ItemAt(m_items, i, "championship");
}

bool TChampionships::Add(std::string_view name)
{
    if (Count() >= kMaxChampionships)
        return false;
    m_items.emplace_back(name);
    return true;
}

void TChampionships::Delete(int i)
{
    // Called for its range check only, before the erase.
    Items(i);
    m_items.erase(m_items.begin() + (i - 1));
}

bool TChampionships::NameExistsElsewhere(std::string_view name, int exceptIndex) const
{
    // Indexes start at 1, so an exceptIndex of 0 excludes no championship.
    for (int i = 1; i <= Count(); ++i)
        if (i != exceptIndex && Items(i).Name == name)
            return true;
    return false;
}

int TChampionships::FindByName(std::string_view name) const
{
    // Searching from the end returns the last match.
    for (int i = Count(); i >= 1; --i)
        if (Items(i).Name == name)
            return i;
    return 0;
}

void TChampionships::DeleteUncompletedRaces(int index)
{
    Items(index).DeleteUncompletedRaces();
}

int TChampionships::CompletedRaceCount(int index) const
{
    return Items(index).CompletedRaceCount();
}

int TChampionships::Merge(int targetIndex, int sourceIndex)
{
    TChampionship& target = Items(targetIndex);
    const TChampionship& source = Items(sourceIndex);
    // Both Items calls above have already range-checked the two indexes.
    if (targetIndex == sourceIndex)
        throw ERangeError("a championship merged into itself");
    // AppendRacesFrom throws before changing anything, so a merge beyond 200 races deletes
    // nothing.
    target.AppendRacesFrom(source);
    // Deleting shifts every later championship down by one, and target is not used after this
    // point; for example, target 5 with source 2 ends at index 4.
    Delete(sourceIndex);
    return sourceIndex < targetIndex ? targetIndex - 1 : targetIndex;
}

std::vector<std::string> TChampionships::Names() const
{
    std::vector<std::string> names;
    for (const TChampionship& c : m_items)
        names.push_back(c.Name);
    return names;
}

void TChampionships::Save(TBBuffer& b) const
{
    // Count never exceeds 32, so it fits in the byte.
    b.WriteByte(static_cast<uint8_t>(Count()));
    for (const TChampionship& c : m_items)
        c.Save(b);
}

void TChampionships::Load(TBBuffer& b)
{
    const uint8_t count = b.ReadByte();
    if (count > kMaxChampionships)
        throw EReadError("championship count " + IntToText(count));
    // Reading into a separate vector means an EReadError thrown midway leaves m_items as it was.
    std::vector<TChampionship> fresh(count);
    for (TChampionship& c : fresh)
        c.Load(b);
    m_items = std::move(fresh);
}

} // namespace kv
