#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "model/MaterialSet.h"
#include "timing/TimingSession.h"

// Filling the session from the set-up forms. Each form (practice, simple
// race, knock-out race, club race) and the lane set-up fill one plain
// record; the session never reads a form.

namespace kv {

class TFastLaps;
class TTrack;
class TTrackSystems;
class TTracks;

// One lane of the lane set-up: its valid check and the eight material
// indices (1-based entries).
struct TSessionLaneSetup {
    bool Valid = false;
    TMaterialSet Material;
};

// Whom the lane set-up serves; the value is the form's Tag.
enum class TLaneSetupMode : int {
    ClubRaceHeat = 1,       // the club-race runner before a heat (it fills the lanes itself)
    ClubRaceEquipment = 3,  // the club-race set-up: equipment that stays with the lanes
    Practice = 10,
    SimpleRace = 11,
    KnockOutRace = 12,      // OK needs two lanes
    ClubRaceSetup = 13,     // while the club-race set-up is open (it fills the lanes itself)
};

// Whether the lane set-up may be confirmed with this many lanes checked:
// two for a knock-out race, any number for the club race's equipment, one
// otherwise.
bool EnoughLanesChecked(TLaneSetupMode mode, int checked);

struct TSessionSetupRecord {
    int32_t TrackIndex = 1;        // 1-based position in the track list
    bool Limited = false;
    bool LimitIsTime = false;
    int32_t LimitValue = 0;        // ms for a time limit, laps for a lap limit
    uint8_t WindowLayout = 1;      // 1-based
    uint8_t RaceEndMode = kRaceEndWinnerFinishes;
    uint8_t KOEndLaps = 0;
    uint8_t KOLapsBehind = 0;
    std::array<TSessionLaneSetup, kSessionLaneCount> Lanes{};

    // The practice form's duration: radio position 0 minutes, 1 laps,
    // 2 unlimited (the value then does not matter).
    void SetPracticeLimit(int32_t value, int radioPosition);
    // The race forms' duration: radio position 0 minutes, otherwise laps;
    // races always have a limit.
    void SetRaceLimit(int32_t value, int radioPosition);
};

// The lane lengths (mm, lanes 1..8) of a planned track's layout, by the
// track's position in the list.
using TLayoutLaneLengths = std::function<std::array<float, kSessionLaneCount>(int32_t trackIndex)>;

// The lengths measured from the layout (MeasureLayout).
TLayoutLaneLengths MeasuredLaneLengths(TTracks& tracks, const TTrackSystems& catalogue);

// What the set-up reads besides the record.
struct TSessionSetupSources {
    TTracks& Tracks;
    const TKVGlobals& Settings;
    TLayoutLaneLengths LaneLengths;
};

// The lanes of a session on the track at `trackIndex`: the planned
// layout's, or the track's own for the default track (index 1).
uint8_t SessionLaneCountOf(const TTrack& track, int32_t trackIndex);

// Sets the session up for its Mode (set by SetModeAndDate) from the
// record: track, limit, lane lengths and count, track record, each lane's
// materials and lane record. Leaves the fuel fields, averages, orders and
// stamps alone. ERangeError for a track index outside the list.
void SetupSessionFromForm(TTimingSessionData& session, const TSessionSetupRecord& record,
                          const TSessionSetupSources& sources);

// The time of the first single-lap record of the table (sorted by time,
// so the lane's best) with the session kind, materials and lane; 0 when
// there is none.
int32_t LaneSetupRecord(const TFastLaps& fastLaps, uint8_t mode, int lane, const TMaterialSet& material);

// Per lane: true when the lane is active and one of its materials differs
// from the lane set-up's.
TLaneFlagSet CompareLaneMaterials(const TTimingSessionData& session,
                                  const std::array<TSessionLaneSetup, kSessionLaneCount>& laneSetup);

} // namespace kv
