#pragma once

#include <cstdint>

#include "results/ChampionshipRaces.h"
#include "timing/TimingSession.h"

// Turning a finished session into stored results of its track: a lap table
// on display per lane, rows in the export database, fast-lap records, and
// the stored event.

namespace kv {

class ISessionProgress;
class TGMA;
class TMasterData;
class TSessionDatabaseExport;
class TTimeBase;
class TTimingEvent;

struct TSessionResultSources {
    const TTimeBase& Time;
    TMasterData& MasterData;
    const TKVGlobals& Settings;
    const TGMA& Gma;
    const TSessionDatabaseExport* Export = nullptr;   // none: no export
    ISessionProgress* Progress = nullptr;             // none: no please-wait window
};

class TSessionResults {
public:
    TSessionResults(TTimingSessionData& session, TSessionResultSources sources);

    // Stores the flagged lanes: lap tables (lanes with 3 or more laps),
    // export rows, fast laps. A database error is reported once and stops
    // only the export; ten lap tables already shown skip the lap tables
    // (the user is told once) but not the export rows. Only the stored
    // lanes' laps are sorted.
    void FinishSession(const TLaneFlagSet& store);

    // A new stored event of the track with `competitorCount` empty
    // competitors (the oldest event goes at 250).
    TTimingEvent& CreateEventRecord(int32_t competitorCount);
    void FillPracticeEventRecord(TTimingEvent& event) const;
    void FillRaceEventRecord(TTimingEvent& event) const;

    // Split points 1..3 of the lane that hold a time at some lap: the highest.
    static int SplitCountOf(const TTimingLaneData& lane);

private:
    void FillEventRecord(TTimingEvent& event, bool withPitStops) const;
    void StoreFastLaps(const TLaneFlagSet& store, const std::array<int, kSessionLaneCount>& splitCounts);

    TTimingSessionData& m_session;
    TSessionResultSources m_sources;
};

// What a championship reads of a finished simple race.
TSessionStandings SessionStandingsOf(const TTimingSessionData& session);

} // namespace kv
