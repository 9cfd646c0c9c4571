/*
 * Takes the outcome of a championship race run into the race record (places, points, fastest lap,
 * date and track) and formats a recorded race as text lines. RunChampionshipRace is the entry
 * point. It looks up the race's track by name, has the runner run the race's kind, and checks the
 * track index the runner reports. It then hands a simple race's session standings, or the event
 * stored by a knock-out or club race, to the matching taker. Each taker clears the old result
 * before it writes places, and takes the points of each place from the championship's table.
 */
#include "results/ChampionshipRaces.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/ExchangeSort.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "masterdata/MasterData.h"
#include "model/TimingEvents.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr int kResultRuleLength = 35;

struct RankedEntry {
    std::string name;
    double result;
};

// Places 1..n of the race from names in place order; `pointsOf` gives the
// points of place i (1-based) once places before it are set.
template <typename PointsOf>
void FillPlaces(TChampionshipRace& race, const std::vector<std::string>& names, PointsOf&& pointsOf)
{
    race.ClearResult();
    // Names beyond kChampionshipPlaces are dropped.
    const int n = std::min(static_cast<int>(names.size()), kChampionshipPlaces);
    for (int i = 1; i <= n; ++i)
        race.SetPlace(i, names[static_cast<size_t>(i - 1)], pointsOf(i));
}

// A knock-out or club race takes no fastest lap.
void StampEventRace(TChampionshipRace& race, const std::string& trackName, int32_t today)
{
    // Event races store no fastest lap: time and place are zeroed.
    race.FastestLap = 0;
    race.FastestLapPlace = 0;
    race.Date = today;
    race.TrackName = CutToCapacity(trackName, kRaceTrackNameCapacity);
}

bool IsLane(uint8_t lane)
{
    return lane >= 1 && lane <= kSessionLanes;
}

} // namespace

std::string MasterDriverName(int driverIndex)
{
    return Drivers().Items(driverIndex).Name;
}

int32_t TodayRaceDate(const TTimeBase& time)
{
    // The wall-clock time is converted to the day number races store.
    return DateValueToDayNumber(time.WallNow());
}

bool TakeSimpleRaceResult(const TChampionship& championship, TChampionshipRace& race, const TSessionStandings& session,
                          const std::string& trackName, int32_t today, const TDriverNameOf& driverName)
{
    // Without any lap the function returns before ClearResult, so the race record stays as it was.
    const bool anyLap = std::any_of(session.Lanes.begin(), session.Lanes.end(),
                                    [](const TSessionStandings::Lane& l) { return l.LapCount > 0; });
    if (!anyLap)
        return false;
    auto laneDriver = [&](uint8_t lane) {
        return CutToCapacity(driverName(session.Lanes[static_cast<size_t>(lane - 1)].Driver), kRaceDriverNameCapacity);
    };
    race.ClearResult();
    // Clamping keeps the Standings index in range: a LaneCount of 10 gives 8 places, and a
    // negative one gives none.
    const int places = std::clamp(session.LaneCount, 0, kSessionLanes);
    for (int i = 1; i <= places; ++i) {
        const uint8_t lane = session.Standings[static_cast<size_t>(i - 1)];
        // A standing that is not a lane leaves that place empty, and later places keep their own
        // numbers.
        if (IsLane(lane))
            race.SetPlace(i, laneDriver(lane), championship.Points[static_cast<size_t>(i - 1)]);
    }
    // Only the first entry of the best-lap order counts, and date and track are stamped only when
    // it is a lane.
    const uint8_t fastest = session.BestLapOrder[0];
    if (IsLane(fastest)) {
        const std::string name = laneDriver(fastest);
        race.FastestLap = session.Lanes[static_cast<size_t>(fastest - 1)].BestLap;
        // The place is found by the driver's name; an empty name gives 0.
        race.FastestLapPlace = static_cast<uint8_t>(name.empty() ? 0 : race.FindPlace(name));
        race.Date = today;
        race.TrackName = CutToCapacity(trackName, kRaceTrackNameCapacity);
    }
    return true;
}

void TakeKnockOutResult(const TChampionship& championship, TChampionshipRace& race, const TTimingEvent& event,
                        const std::string& trackName, int32_t today, const TDriverNameOf& driverName)
{
    StampEventRace(race, trackName, today);
    std::vector<RankedEntry> entries;
    for (int32_t c = 1; c <= event.CompetitorCount(); ++c) {
        const TTimingEventCompetitor& comp = event.Competitors(c);
        // Competitors without a driver (index 0) are not ranked.
        if (comp.Material.Driver != 0)
            entries.push_back({driverName(comp.Material.Driver), comp.Result});
    }
    auto at = [&](int i) -> RankedEntry& { return entries[static_cast<size_t>(i - 1)]; };
    ExchangeSort(
        static_cast<int>(entries.size()), [&](int i, int j) { return at(j).result > at(i).result; },
        [&](int i, int j) { std::swap(at(i), at(j)); });
    std::vector<std::string> names;
    for (const RankedEntry& e : entries)
        names.push_back(e.name);
    // A result equal to the one before takes that place's stored points. With results 12, 10, 10,
    // 7 and points 10, 8, 6, 5, places 1 to 4 get 10, 8, 8, 5; a run of equals all get the first
    // one's points.
    FillPlaces(race, names, [&](int i) {
        if (i > 1 && at(i).result == at(i - 1).result)
            return race.PointsAt(i - 1);
        return championship.Points[static_cast<size_t>(i - 1)];
    });
}

void TakeClubRaceResult(const TChampionship& championship, TChampionshipRace& race, const TTimingEvent& event,
                        const std::string& trackName, int32_t today, const TDriverNameOf& driverName)
{
    StampEventRace(race, trackName, today);
    std::vector<std::string> names;
    // Competitors are taken in event order, at most kChampionshipPlaces of them.
    for (int32_t c = 1; c <= event.CompetitorCount() && c <= kChampionshipPlaces; ++c)
        names.push_back(driverName(event.Competitors(c).Material.Driver));
    FillPlaces(race, names, [&](int i) { return championship.Points[static_cast<size_t>(i - 1)]; });
}

TRaceRunResult RunChampionshipRace(TChampionship& championship, int raceIndex, const TTracks& tracks,
                                   IChampionshipRaceRunner* runner, int32_t today, const TDriverNameOf& driverName)
{
    const uint8_t kind = championship.Races(raceIndex).Kind;
    const int32_t track = tracks.FindByName(championship.Races(raceIndex).TrackName);
    // A race whose track name no longer matches a track shows "NoTrack" and is not run.
    if (track == 0) {
        ShowMessage(GMA().GetMessage("ChampionshipsDlg", "NoTrack"), TMsgDlgType::Error, MsgButtons::OK);
        return TRaceRunResult::NoTrack;
    }
    // A null runner, or one that cannot run this kind, means no run.
    if (!runner || !runner->CanRun(kind))
        return TRaceRunResult::NoRunner;
    const TRaceRunOutcome outcome = runner->Run(kind, track);
    if (!outcome.Ran)
        return TRaceRunResult::NotRun;
    // A track index out of range from the runner takes nothing, even though the race was run.
    if (outcome.TrackIndex < 1 || outcome.TrackIndex > tracks.Count())
        return TRaceRunResult::NothingTaken;
    const TTrack& chosen = tracks.Items(outcome.TrackIndex);
    TChampionshipRace& race = championship.Races(raceIndex);
    // A simple race needs the session standings and at least one lap.
    if (kind == kRaceKindSimple) {
        if (outcome.Session &&
            TakeSimpleRaceResult(championship, race, *outcome.Session, chosen.Name, today, driverName))
            return TRaceRunResult::Taken;
        return TRaceRunResult::NothingTaken;
    }
    // The event the runner stored on the chosen track.
    if (!outcome.Event)
        return TRaceRunResult::NothingTaken;
    // Every kind other than simple and elimination is taken as a club race.
    if (kind == kRaceKindElimination)
        TakeKnockOutResult(championship, race, *outcome.Event, chosen.Name, today, driverName);
    else
        TakeClubRaceResult(championship, race, *outcome.Event, chosen.Name, today, driverName);
    return TRaceRunResult::Taken;
}

std::vector<std::string> RaceResultLines(const TChampionshipRace& race)
{
    const TGMA& g = GMA();
    // Heading block: title, a rule of 35 '=' characters, a blank line, kind, track, date and a
    // closing blank line.
    std::vector<std::string> lines{
        g.GetMessage("ChampionshipsDlg", "RaceResult") + " " + race.Name,
        std::string(kResultRuleLength, '='),
        "",
        g.GetMessage("ChampionshipsDlg", "Type") + " " + RaceKindText(race.Kind),
        g.GetMessage("ChampionshipsDlg", "Track") + " " + race.TrackName,
        DayNumberToDateText(race.Date),
        "",
    };
    for (int p = 1; p <= kChampionshipPlaces; ++p) {
        // Empty places are skipped, so the numbering in the lines can have gaps.
        if (race.DriverAt(p).empty())
            continue;
        const uint8_t points = race.PointsAt(p);
        // "Point" is used for 0 or 1 points and "Points" for more.
        lines.push_back(IntToText(p) + ". " + race.DriverAt(p) + " " + IntToText(points) + " " +
                        g.GetMessage("ChampionshipsDlg", points < 2 ? "Point" : "Points"));
    }
    // Only simple races get a fastest-lap line.
    if (race.Kind == kRaceKindSimple) {
        // No place holds the fastest lap's driver: the line names nobody.
        const std::string driver = race.FastestLapPlace >= 1 ? race.DriverAt(race.FastestLapPlace) : std::string();
        lines.push_back("");
        lines.push_back(g.GetMessageColon("ChampionshipsDlg", "FastestLap") + " " + driver + " " +
                        LapTimeToText(race.FastestLap));
    }
    return lines;
}

} // namespace kv
