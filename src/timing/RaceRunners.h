#pragma once

#include <cstdint>

#include "timing/RaceUi.h"
#include "timing/SessionSetup.h"

// The race event runners: one plain procedure per kind of race, driving the
// set-up dialogs, the lane set-up and the session window through the race
// port, and deciding what happens between heats. They keep nothing between
// calls; the session data still holds the last heat when they return.

namespace kv {

class TMasterData;
class TTimeBase;
class TTracks;

struct TRaceRunnerContext {
    IRaceUi& Ui;
    TTimingSessionData& Session;
    TTracks& Tracks;
    TKVGlobals& Settings;
    TMasterData& MasterData;
    const TTimeBase& Time;
    TLayoutLaneLengths LaneLengths;   // lane lengths of planned layouts
    int32_t PreselectTrack = 1;       // the set-up dialog's Tag
};

// Runs a simple race, again for every Repeat of the session window. True
// when the window was finally closed with Close; false when a set-up or the
// wizard was cancelled.
bool RunSimpleRace(const TRaceRunnerContext& context);

// Runs a knock-out race event and stores it as one event of the track with
// the race wins per lane. True when it ended normally and was stored; false
// when a set-up was cancelled, fewer than two lanes are active, or the user
// ended it during a race (nothing stored then).
bool RunKORace(const TRaceRunnerContext& context);

// Asked after a set-up dialog's OK: the default track chosen (track 1,
// which has no planned layout) while the use-default-track setting is off
// asks whether to use another layout. True: show the set-up again.
bool AskDefaultTrack(const TKVGlobals& settings, int32_t trackIndex);

} // namespace kv
