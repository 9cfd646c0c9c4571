#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"

// What the race runners (simple, knock-out and club races) need of the
// windows around them: the set-up dialogs, the lane set-up, the session
// window running one heat, and the small dialogs between heats. The
// program's forms stand behind it; tests script it, so whole races run
// without a window. Questions (Yes/No, OK) go through the program-wide
// message box (core/UserInterface.h), not through this port.

namespace kv {

// Lane set-up tags: the event the lane set-up serves.
constexpr int kLaneSetupTagSimpleRace = 11;
constexpr int kLaneSetupTagKORace = 12;
constexpr int kLaneSetupTagClubRace = 13;
constexpr int kLaneSetupTagClubHeat = 1;

// How the session window of one heat was left.
enum class THeatEnd : uint8_t {
    Refused,   // too few lanes active: the session never started
    Repeat,    // Repeat (close mode 1)
    Close,     // Close (close mode 2)
};

// The simple-race set-up as its dialog leaves it after OK (values
// already corrected by the dialog).
struct TSimpleRaceSetupValues {
    int32_t TrackIndex = 1;        // 1-based position in the track list (combo position + 1)
    int DurationKind = 1;          // 0 minutes, 1 laps
    int32_t Duration = 10;         // 1..15000
    uint8_t RaceEndMode = kRaceEndWinnerFinishes;
    uint8_t WindowLayout = 1;      // 1-based
};

// The knock-out set-up as its dialog leaves it after OK (corrected).
struct TKORaceSetupValues {
    int32_t TrackIndex = 1;
    bool Limited = false;          // number of races limited
    int32_t RaceCount = 10;        // read only when limited
    int32_t LapsBehind = 1;        // 1..100
    int32_t EndLaps = 5;           // 2..100
    int32_t EndPoints = -1;        // -5..0
    std::array<int32_t, kKOPointPlaces> Points{0, 1, 2, 3, 4, 5, 6, 7};   // place 1..8 at 0..7
    uint8_t WindowLayout = 1;
};

// The lanes as the lane set-up leaves them after OK.
using TLaneSetupValues = std::array<TSessionLaneSetup, kSessionLaneCount>;

// The timing wizard, a guided alternative to the practice and simple-race
// set-ups, for these session modes.
constexpr int kWizardModePractice = 0;
constexpr int kWizardModeSimpleRace = 1;

enum class TWizardAnswer : uint8_t {
    NotShown,    // no wizard: the set-up dialogs show
    Cancelled,   // the wizard was cancelled: no session
    Done,        // the wizard gave the set-up and the lanes
};

// What the timing wizard leaves for the set-up: the track, the duration
// and the lanes 1..the track's lane count with the typed driver and car
// and each other table's default entry.
struct TTimingWizardResult {
    int32_t TrackIndex = 1;       // 1-based
    int DurationKind = 1;         // 0 minutes, 1 laps, 2 unlimited (practice)
    int32_t Duration = 10;
    TLaneSetupValues Lanes{};
};

// The knock-out result dialog, filled by the runner. Lane n at n - 1.
struct TKOResultView {
    std::array<bool, kSessionLaneCount> Shown{};          // active lanes
    std::array<std::string, kSessionLaneCount> Drivers;   // the driver's name, or "unused"
    std::array<std::string, kSessionLaneCount> Values;    // points in the race, or race wins
    std::string RacesDone;                                // "3 Heats", "2 of 5 Races."
    std::string CancelCaption;                            // "Restart" after a heat, "Cancel" after a race
};

enum class TKOResultChoice : uint8_t {
    Continue,   // OKBtn (modal result OK)
    Cancel,     // CancelBtn (modal result Cancel): "Restart" or "Cancel"
    Quit,       // EndBtn (modal result Abort)
};

// The club-race result dialog: the caption and one line per participant.
struct TClubResultView {
    std::string Caption;            // "Standings 3 of 12 Races"
    std::vector<std::string> Lines;
    bool CancelEnabled = true;      // off on the last run
};

enum class TClubResultChoice : uint8_t {
    Continue,   // CloseBtn (modal result OK)
    Restart,    // RepeatBtn (modal result Cancel)
    Cancel,     // CancelBtn (modal result Abort)
};

// One lane of the fraction dialog: the run's distance of lane n in laps.
struct TFractionRow {
    bool Shown = false;     // the lane has a driver in this run
    std::string Driver;
    double Laps = 0.0;      // 2 decimals shown, 0..100000
};
using TFractionRows = std::array<TFractionRow, kSessionLaneCount>;

// The end-fraction grid: one row per participant.
struct TEndFractionRows {
    std::vector<std::string> Drivers;
    std::vector<double> Values;    // the totals handed in; the accepted values afterwards
};

class IRaceUi {
public:
    virtual ~IRaceUi() = default;

    // The main window: disabled while a heat runs, enabled on every way out.
    virtual void SetMainWindowEnabled(bool enabled) = 0;

    // The timing wizard in place of the simple-race set-up and the lane
    // set-up, asked while the show-wizard setting is on. Done: `values`
    // (as the set-up dialog reads after the wizard filled it) and `lanes`
    // are set, and neither dialog shows.
    virtual TWizardAnswer SimpleRaceWizard(TSimpleRaceSetupValues& values, TLaneSetupValues& lanes)
    {
        (void)values;
        (void)lanes;
        return TWizardAnswer::NotShown;
    }

    // The set-up dialogs, modal, with the track to preselect (their Tag);
    // false when left with Cancel.
    virtual bool SimpleRaceSetup(int32_t preselectTrack, TSimpleRaceSetupValues& values) = 0;
    virtual bool KORaceSetup(int32_t preselectTrack, TKORaceSetupValues& values) = 0;

    // The lane set-up for the session `session` is being set up for, modal,
    // with its tag (kLaneSetupTag...); false when left with Cancel.
    // `lanes` comes in as the runner last saw them.
    virtual bool LaneSetup(int tag, TLaneSetupValues& lanes) = 0;

    // One heat of the session already set up: the session window is shown,
    // the session runs, and the window stays until Repeat or Close.
    virtual THeatEnd RunHeat() = 0;

    // The dialogs between heats, modal.
    virtual TKOResultChoice KOResult(const TKOResultView& view) = 0;
    virtual TClubResultChoice ClubResult(const TClubResultView& view) = 0;
    virtual void Fractions(TFractionRows& rows) = 0;
    virtual void EndFractions(TEndFractionRows& rows) = 0;

    // Club race set-up: added by the club race runner below this line.
};

} // namespace kv
