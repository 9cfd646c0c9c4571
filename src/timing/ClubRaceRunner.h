#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timing/ClubRaceSetup.h"
#include "timing/RaceRunners.h"

// The club race: runs of the heat plan chosen one by one in the club-race
// set-up, each confirmed in the lane set-up, timed as one session, its
// distances (time-limited) or times (lap-limited) added to the
// participants' totals, and the standings shown; when every run is done
// the participants are ranked by their totals and stored as one event.

namespace kv {

// What the club race needs of its set-up form besides the race port.
class IClubRaceUi {
public:
    virtual ~IClubRaceUi() = default;
    // The set-up form, modal; `init` makes it ready for a new race first.
    // False when left with Close (the race ends). The chosen run is then
    // the setup's Run.
    virtual bool ClubRaceSetup(bool init) = 0;
    // Only the heat list stays once the first run starts.
    virtual void HideSetupPages() = 0;
    // The heat list and its run buttons from the plan.
    virtual void RefillHeats() = 0;
    // Every lane row of the lane set-up enabled and visible again.
    virtual void RestoreLaneSetupRows() = 0;
};

// The set-up form's values the runner reads after each showing.
struct TClubRaceRunChoice {
    int32_t Run = 0;                 // the run to drive next (the form's Tag)
    int32_t TrackIndex = 1;          // 1-based
    std::string TrackName;
    bool TimeLimited = true;         // duration in minutes, else in laps
    int32_t Duration = 10;           // 1..15000
    bool AlwaysStartAtStartFinish = true;
    bool SignalBeforeTimingAtStart = false;
    uint8_t WindowLayout = 1;        // 1-based
    std::string LayoutName;
};

struct TClubRaceContext {
    const TRaceRunnerContext& Race;
    IClubRaceUi& Ui;
    TClubRaceSetup& Setup;
    // Filled by the form on every showing that ends with a run to drive.
    TClubRaceRunChoice& Choice;
    // Driver names by driver number.
    std::function<std::string(uint8_t driver)> DriverName;
};

// One participant's line of the standings.
struct TClubStanding {
    uint8_t Driver = 0;
    std::string Name;
    double Total = 0.0;
    int32_t Runs = 0;
    double Average = 0.0;
};

// The fraction of the lap in progress at the end of a run: the time since
// the last pass over the lane's average lap, below one lap (1.0 or more
// gives 0.95); 0 without laps. Box stamps are measured as the lap detection
// does (32-bit tick difference), so a run across midnight gains nothing.
double ClubRunFraction(const TTimingLaneData& lane, bool hardware);
// Time since the lane's last pass at the end of the run, in ms.
int64_t ClubLapElapsedMs(const TTimingLaneData& lane, bool hardware);

// Best first: the highest average (time-limited) or the lowest (lap-limited);
// participants without a run after everyone who drove. Exchange sort, so
// equal averages keep their order as the exchanges leave it.
void SortClubStandings(std::vector<TClubStanding>& standings, bool timeLimited);

// A total or average as the standings show it: laps with two decimals in a
// field of at least 5 and the laps word, or a lap-limited total as a long
// time text of its whole milliseconds (64-bit: a lane that ran dry carries
// the 2147483647 mark).
std::string ClubTotalText(double total, bool timeLimited, const std::string& lapsWord);

// One line of the standings memo.
std::string ClubStandingLine(const TClubStanding& standing, bool timeLimited);

// The standings dialog's caption after run `runsDone` + 1 of `totalRuns`.
std::string ClubStandingsCaption(bool lastRun, int32_t runsDone, int32_t totalRuns);

// Runs the club race. True when every run was done and the event stored;
// false when the user ended the race or closed the set-up.
bool RunClubRace(const TClubRaceContext& context);

// The set-up form of one club race as whoever opens the race sees it: made
// for the race and freed after it.
class IClubRaceSetupForm : public IClubRaceUi {
public:
    // The track the next Init preselects: 1 the track last used for timing,
    // above the track count the last track, otherwise that position.
    virtual void SetPreselectTrack(int32_t tag) = 0;
    virtual TClubRaceSetup& Setup() = 0;
    virtual TClubRaceRunChoice& Choice() = 0;
    virtual std::string DriverName(uint8_t driver) const = 0;
    // The heat list emptied and every page back, once the race is over.
    virtual void ResetHeatsView() = 0;
};

// A club race on its set-up form with the context's track preselected; the
// heats view is reset afterwards whether the race was run or not.
bool RunClubRaceOn(const TRaceRunnerContext& race, IClubRaceSetupForm& form);

} // namespace kv
