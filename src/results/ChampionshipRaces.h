#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/TimingEvents.h"
#include "results/Championships.h"

// Running a championship race and taking its result into the race record.
// The race runners themselves (simple, knock-out and club races) live with
// the timing sessions; the championships reach them through one runner
// interface, which the program's wiring hands to the championship forms.
// Without one no championship race can be run.

namespace kv {

class TTimeBase;

class TChampionshipRace;
class TTracks;

constexpr int kSessionLanes = 8;

// What a finished simple race leaves in the session that the championship
// reads: per lane its driver, laps and best lap, and the final standings
// and best-lap order as lane numbers. The session fills it at the end of
// the race.
struct TSessionStandings {
    struct Lane {
        uint8_t Driver = 0;      // master-data driver index
        int32_t LapCount = 0;
        int32_t BestLap = 0;     // ms
    };
    int LaneCount = 0;
    std::array<Lane, kSessionLanes> Lanes{};               // lane k at k - 1
    std::array<uint8_t, kSessionLanes> Standings{};        // place p at p - 1: lane 1..8, 0 none
    std::array<uint8_t, kSessionLanes> BestLapOrder{};     // likewise, fastest first
};

// What a runner reports back: whether the race was run and its result
// stored, the track chosen in its set-up, for a simple race the session's
// standings, and for a knock-out or club race the event it stored on that
// track.
struct TRaceRunOutcome {
    bool Ran = false;
    int32_t TrackIndex = 0;
    std::optional<TSessionStandings> Session;
    std::optional<TTimingEvent> Event;
};

// Runs one race of the given kind (kRaceKind...) with its set-up dialog,
// the track to preselect given. A club race's runner also resets its
// set-up's heats view, whether the race was run or not.
class IChampionshipRaceRunner {
public:
    virtual ~IChampionshipRaceRunner() = default;
    virtual bool CanRun(uint8_t kind) const = 0;
    virtual TRaceRunOutcome Run(uint8_t kind, int32_t preselectedTrack) = 0;
};

// Where the program's runner is found once the timing forms made it (null
// before, and in a program without them). The wiring place owns it and
// fills it; the championship command reads it when it opens its dialog.
struct TChampionshipRunnerPlace {
    IChampionshipRaceRunner* Runner = nullptr;
};

// The name of a master-data driver by index.
using TDriverNameOf = std::function<std::string(int driverIndex)>;
// The program's drivers.
std::string MasterDriverName(int driverIndex);

// Result taking. Each fills places 1..15 at most; a place's points are the
// championship's points for that place. `today` is a day number.
//
// Simple race: nothing is taken (false) unless a lane has a lap. Place i
// (up to the session's lane count) gets the driver of the lane standing at
// i; the fastest lap, its driver's place (0 when that driver holds none),
// the date and the track follow the first lane of the best-lap order.
bool TakeSimpleRaceResult(const TChampionship& championship, TChampionshipRace& race, const TSessionStandings& session,
                          const std::string& trackName, int32_t today, const TDriverNameOf& driverName);
// Knock-out race: the competitors with a driver, ranked by result (largest
// first, by the shared exchange sort); a result equal to the one before it
// shares that place's points, along a chain of equals.
void TakeKnockOutResult(const TChampionship& championship, TChampionshipRace& race, const TTimingEvent& event,
                        const std::string& trackName, int32_t today, const TDriverNameOf& driverName);
// Club race: the competitors in the event's order.
void TakeClubRaceResult(const TChampionship& championship, TChampionshipRace& race, const TTimingEvent& event,
                        const std::string& trackName, int32_t today, const TDriverNameOf& driverName);

// How a run of a championship race ended.
enum class TRaceRunResult {
    NoTrack,      // the race's track no longer exists ("NoTrack" shown)
    AllCompleted, // no race left to run ("NoMoreRaces" shown)
    NoRunner,     // no runner can run this kind of race
    NotRun,       // the runner ran nothing; nothing taken
    NothingTaken, // run, but nothing to take (a simple race without laps, a track without events)
    Taken,
};

// Runs race `raceIndex` of the championship through the runner and takes
// its result: the race's track is looked up by name first.
TRaceRunResult RunChampionshipRace(TChampionship& championship, int raceIndex, const TTracks& tracks,
                                   IChampionshipRaceRunner* runner, int32_t today, const TDriverNameOf& driverName);

// The lines of the race-result text window.
std::vector<std::string> RaceResultLines(const TChampionshipRace& race);

// Today's date as races store it (a day number, 1 January of the year 1
// being day 1), from the wall clock of the time base.
int32_t TodayRaceDate(const TTimeBase& time);

} // namespace kv
