/*
 * Runs a club race as a loop of heats. The set-up is shown until a run is chosen and
 * AskDefaultTrack no longer sends it back. Each run then fills the lanes from the heat plan, is
 * confirmed in the lane set-up, and is timed as one session. Each driver's distance (time-limited)
 * or time (lap-limited) is added to running totals, and sorted standings are shown, from which the
 * run can be ended or repeated. When no run is left undone, participants are ranked by total and
 * stored as one event, and the track and layout names are saved to settings. The free functions
 * measure the partial lap at a run's end and format and sort the standings.
 */
#include "timing/ClubRaceRunner.h"

#include "core/ExchangeSort.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/TimingEvents.h"
#include "model/Tracks.h"
#include "timing/SessionEngine.h"
#include "timing/SessionResults.h"
#include "timinghw/RCFunctions.h"

namespace kv {

namespace {

constexpr const char* kGroup = "TimingEventFunctions";
// Used when the time since the last pass reaches a whole average lap or more, so a partial lap
// never counts as a full one.
constexpr double kMaxFraction = 0.95;
constexpr size_t kNameWidth = 25;
constexpr size_t kTrackNameCapacity = 40;

bool Confirmed(const char* group, const char* key)
{
    return ShowMessage(GMA().GetMessage(group, key), TMsgDlgType::Confirmation, MsgButtons::YesNo) ==
           ModalResult::Yes;
}

// The working values of one race, indexed by driver number.
struct TClubTotals {
    // Indexed directly by driver number 1..capacity; slot 0 is unused.
    std::array<double, kClubRaceDriverCapacity + 1> Total{};
    // The totals as they were before the current run was added, so a Restart can roll back exactly
    // that run.
    std::array<double, kClubRaceDriverCapacity + 1> Snapshot{};
    double& operator[](uint8_t driver) { return Total[driver]; }
};

class TClubRaceRun {
public:
    explicit TClubRaceRun(const TClubRaceContext& c)
        : m_c(c), m_r(c.Race), m_plan(c.Setup.Plan)
    {
    }

    bool Run();

private:
    // Every exit from Run goes through here, because each heat disables the main window before it
    // is timed.
    bool Leave(bool result)
    {
        m_r.Ui.SetMainWindowEnabled(true);
        return result;
    }
    // Restores the lane set-up rows as a finished run does, then leaves with false so nothing is
    // stored.
    bool EndRace()
    {
        m_c.Ui.RestoreLaneSetupRows();
        return Leave(false);
    }
    void ChooseLanes(int32_t run);
    void SetUpHeat(int32_t runsDone);
    void AddDistances(bool lastRun, int32_t runsDone);
    TClubResultChoice ShowStandings(int32_t run, bool lastRun, int32_t runsDone);
    void StoreEvent();

    bool TimeLimited() const { return m_c.Choice.TimeLimited; }
    // Time-limited runs that do not restart at the start/finish: laps carry on from where the car
    // stood, instead of fractions being asked for at each run's end.
    bool Continuing() const { return TimeLimited() && !m_c.Choice.AlwaysStartAtStartFinish; }
    // Selects box tick stamps, rather than day and millisecond stamps, in ClubLapElapsedMs.
    bool Hardware() const { return m_r.Settings.TimingInput != kTimingInputRandom; }
    TSessionSetupRecord Record() const
    {
        TSessionSetupRecord record;
        record.TrackIndex = m_c.Choice.TrackIndex;
        record.SetRaceLimit(m_c.Choice.Duration, TimeLimited() ? 0 : 1);
        record.WindowLayout = m_c.Choice.WindowLayout;
        record.Lanes = m_lanes;
        return record;
    }

    const TClubRaceContext& m_c;
    const TRaceRunnerContext& m_r;
    TTimingClubRaceTable& m_plan;
    std::vector<uint8_t> m_participants;
    TClubTotals m_totals;
    TLaneSetupValues m_lanes{};
    std::array<uint8_t, kSessionLaneCount> m_heatDrivers{};
};

void TClubRaceRun::ChooseLanes(int32_t run)
{
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t k = static_cast<size_t>(n - 1);
        // Lanes the plan does not use, or that have no participant in this run, get driver 0; they
        // are marked invalid and filled with record 1 of each kind.
        const uint8_t d = m_plan.LaneUsed(n) ? m_plan.GetParticipantOfRun(run, n) : 0;
        m_heatDrivers[k] = d;
        m_lanes[k].Valid = d != 0;
        if (d == 0) {
            m_lanes[k].Material = {1, 1, 1, 1, 1, 1, 1, 1};
            continue;
        }
        const TClubRaceEquipment e = m_plan.GetEquipmentOfRun(run, n);
        // The driver number comes first, followed by the plan's equipment for that seat in this
        // run.
        m_lanes[k].Material = {d, e.Car, e.Magnet, e.Weight, e.Voltage, e.Tyre, e.Controller, e.Gear};
    }
}

void TClubRaceRun::SetUpHeat(int32_t runsDone)
{
    SetupSessionFromForm(m_r.Session, Record(), TSessionSetupSources{m_r.Tracks, m_r.Settings, m_r.LaneLengths});
    for (int n = 1; n <= kSessionLaneCount; ++n)
        m_r.Session.Lanes(n).Active = m_heatDrivers[static_cast<size_t>(n - 1)] != 0;
    // From the second run of a time-limited race, each active lane's lap total starts at its
    // driver's truncated total; for example, 12.7 laps gives 12.
    if (runsDone >= 1 && TimeLimited()) {
        m_r.Session.StartAtStartFinish = m_c.Choice.AlwaysStartAtStartFinish;
        if (!m_c.Choice.AlwaysStartAtStartFinish)
            m_r.Session.SignalBeforeStart = m_c.Choice.SignalBeforeTimingAtStart;
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            const uint8_t d = m_heatDrivers[static_cast<size_t>(n - 1)];
            if (d != 0)
                m_r.Session.Lanes(n).LapTotal = TruncToInt(m_totals[d]);
        }
    }
}

void TClubRaceRun::AddDistances(bool lastRun, int32_t runsDone)
{
    // Taken before anything is added, so restoring it in Run undoes only this run.
    m_totals.Snapshot = m_totals.Total;
    TFractionRows rows{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const uint8_t d = m_heatDrivers[static_cast<size_t>(n - 1)];
        if (d == 0)
            continue;
        const TTimingLaneData& lane = m_r.Session.Lanes(n);
        if (!TimeLimited()) {
            // Lap-limited: totals accumulate the lane's total time in milliseconds.
            m_totals[d] += lane.TotalTime;
        } else if (Continuing()) {
            m_totals[d] += lane.LapCount;
            // The first pass of a run after the first completes the lap the
            // car stood in.
            if (runsDone >= 1 && lane.LapCount < RoundHalfEven64(m_totals[d]))
                m_totals[d] += 1;
        } else {
            TFractionRow& row = rows[static_cast<size_t>(n - 1)];
            row.Shown = true;
            row.Driver = m_c.DriverName(d);
            // A lane without laps gets 0. Otherwise it gets whole laps plus the partial lap; for
            // example, 14 laps with 6000 ms since the last pass on an 8000 ms average gives 14.75.
            row.Laps = lane.LapCount <= 0 ? 0.0 : lane.LapCount + ClubRunFraction(lane, Hardware());
        }
    }
    if (TimeLimited() && !Continuing()) {
        // The totals take the Laps values as Fractions leaves them, so values changed there are
        // the ones that count.
        m_r.Ui.Fractions(rows);
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            const uint8_t d = m_heatDrivers[static_cast<size_t>(n - 1)];
            if (d != 0)
                m_totals[d] += rows[static_cast<size_t>(n - 1)].Laps;
        }
    }
    // Only after the last run of a continuing race are all totals offered through EndFractions.
    // The returned values replace them in participant order, and a shorter list leaves the
    // remaining totals unchanged.
    if (lastRun && Continuing()) {
        TEndFractionRows end;
        for (uint8_t d : m_participants) {
            end.Drivers.push_back(m_c.DriverName(d));
            end.Values.push_back(m_totals[d]);
        }
        m_r.Ui.EndFractions(end);
        for (size_t i = 0; i < m_participants.size() && i < end.Values.size(); ++i)
            m_totals[m_participants[i]] = end.Values[i];
    }
}

TClubResultChoice TClubRaceRun::ShowStandings(int32_t run, bool lastRun, int32_t runsDone)
{
    std::vector<TClubStanding> standings;
    for (uint8_t d : m_participants) {
        TClubStanding s;
        s.Driver = d;
        s.Name = m_c.DriverName(d);
        s.Total = m_totals[d];
        // The current run is not marked done until after the standings, so its seats are added to
        // the runs already done.
        s.Runs = m_plan.CountDoneRunsOfDriver(d) + m_plan.SeatsOfDriverInRun(run, d);
        // A participant with no runs gets average 0; SortClubStandings places them after everyone
        // who drove.
        s.Average = s.Runs == 0 ? 0.0 : s.Total / s.Runs;
        standings.push_back(s);
    }
    SortClubStandings(standings, TimeLimited());

    TClubResultView view;
    view.Caption = ClubStandingsCaption(lastRun, runsDone, m_plan.RunCount);
    // The race can be cancelled only before its last run.
    view.CancelEnabled = !lastRun;
    for (const TClubStanding& s : standings)
        view.Lines.push_back(ClubStandingLine(s, TimeLimited()));
    return m_r.Ui.ClubResult(view);
}

void TClubRaceRun::StoreEvent()
{
    std::vector<uint8_t> ranked = m_participants;
    const int count = static_cast<int>(ranked.size());
    // The comparison is true when a pair must swap, as in SortClubStandings: most laps first when
    // time-limited, least time first otherwise.
    ExchangeSort(
        count,
        [&](int i, int j) {
            const double a = m_totals[ranked[static_cast<size_t>(i - 1)]];
            const double b = m_totals[ranked[static_cast<size_t>(j - 1)]];
            return TimeLimited() ? a < b : a > b;
        },
        [&](int i, int j) { std::swap(ranked[static_cast<size_t>(i - 1)], ranked[static_cast<size_t>(j - 1)]); });

    TSessionResults results(m_r.Session, TSessionResultSources{m_r.Time, m_r.MasterData, m_r.Settings, GMA()});
    // One competitor per participant, at positions 1..count in ranked order.
    TTimingEvent& event = results.CreateEventRecord(count);
    for (int k = 1; k <= count; ++k) {
        const uint8_t d = ranked[static_cast<size_t>(k - 1)];
        const TClubRaceEquipment& own = m_c.Setup.Equipment(d);
        // Car-kind fields are stored only when cars go with the participant, and the controller
        // only when controllers do; voltage is always 0.
        const bool cars = m_c.Setup.SwapCars();
        TTimingEventCompetitor& comp = event.Competitors(k);
        comp.Active = true;
        comp.Result = m_totals[d];
        comp.Material.Driver = d;
        comp.Material.Car = cars ? own.Car : 0;
        comp.Material.Magnet = cars ? own.Magnet : 0;
        comp.Material.Weight = cars ? own.Weight : 0;
        comp.Material.Tyre = cars ? own.Tyre : 0;
        comp.Material.Gear = cars ? own.Gear : 0;
        comp.Material.Controller = m_c.Setup.SwapControllers() ? own.Controller : 0;
        comp.Material.Voltage = 0;
        comp.PitStops = 0;
        comp.TotalTime = 0;
    }
}

bool TClubRaceRun::Run()
{
    // The set-up is made ready anew on each showing; it is shown again whenever AskDefaultTrack
    // returns true.
    do {
        if (!m_c.Ui.ClubRaceSetup(true))
            return Leave(false);
    } while (AskDefaultTrack(m_r.Settings, m_c.Choice.TrackIndex));

    // The participants are chosen in the set-up just left.
    m_participants = m_c.Setup.Participants();
    int32_t run = m_c.Choice.Run;
    m_c.Ui.HideSetupPages();
    m_r.Session.SetModeAndDate(kModeClubRace, m_r.Time.TodayDayNumber());
    // The session is set up once before the first lane set-up; SetUpHeat repeats this for every
    // pass of every run.
    SetupSessionFromForm(m_r.Session, Record(), TSessionSetupSources{m_r.Tracks, m_r.Settings, m_r.LaneLengths});

    for (;;) {
        ChooseLanes(run);
        // Declining the lane set-up ends the race only when the user confirms; otherwise the run
        // goes ahead with the lanes as they stand.
        if (!m_r.Ui.LaneSetup(kLaneSetupTagClubHeat, m_lanes) && Confirmed(kGroup, "EndClubRace"))
            return EndRace();

        const int32_t runsDone = m_plan.CountRunsDone();
        // For example, with 5 of 6 runs done, this run is the last.
        const bool lastRun = runsDone + 1 == m_plan.RunCount;
        for (;;) {
            SetUpHeat(runsDone);
            m_r.Ui.SetMainWindowEnabled(false);
            m_r.Ui.RunHeat();
            AddDistances(lastRun, runsDone);
            const TClubResultChoice choice = ShowStandings(run, lastRun, runsDone);
            if (choice == TClubResultChoice::Cancel && Confirmed(kGroup, "EndClubRace"))
                return EndRace();
            // A Restart restores the snapshot and times the same heat again; runsDone and lastRun
            // keep their values.
            if (choice == TClubResultChoice::Restart && Confirmed(kGroup, "RepLastRun")) {
                m_totals.Total = m_totals.Snapshot;
                continue;
            }
            break;
        }

        m_c.Ui.RestoreLaneSetupRows();
        m_plan.SetDone(run, true);
        if (m_plan.CountRunsNotDone() == 0)
            break;
        m_c.Ui.RefillHeats();
        // Further runs are chosen without re-initialising the set-up; closing it here ends the
        // race without storing anything.
        if (!m_c.Ui.ClubRaceSetup(false))
            return Leave(false);
        run = m_c.Choice.Run;
    }

    StoreEvent();
    // Settings are written only after a complete race.
    m_r.Settings.LastUsedTrack = CutToCapacity(m_c.Choice.TrackName, kTrackNameCapacity);
    m_r.Settings.ClubRaceLayoutName = CutToCapacity(m_c.Choice.LayoutName, kLayoutNameCapacity);
    return Leave(true);
}

} // namespace

int64_t ClubLapElapsedMs(const TTimingLaneData& lane, bool hardware)
{
    if (hardware) {
        // Box ticks wrap at 32 bits and know no days.
        const uint32_t ticks = lane.FinishStamp - lane.LapStartStamp;
        return RacecontrolTicksToMs(static_cast<int32_t>(ticks));
    }
    // For example, a start on day 100 at 86399000 ms and a finish on day 101 at 1000 ms give
    // 86400000 − 86399000 + 1000 = 2000 ms.
    return static_cast<int64_t>(lane.FinishDay - lane.LapStartDay) * kMsPerDay -
           static_cast<int64_t>(lane.LapStartStamp) + static_cast<int64_t>(lane.FinishStamp);
}

double ClubRunFraction(const TTimingLaneData& lane, bool hardware)
{
    if (lane.LapCount <= 0 || lane.AverageLap <= 0)
        return 0.0;
    const double f = static_cast<double>(ClubLapElapsedMs(lane, hardware)) / lane.AverageLap;
    // For example, 9000 ms elapsed on an 8000 ms average gives 1.125, which is capped to 0.95.
    return f >= 1.0 ? kMaxFraction : f;
}

void SortClubStandings(std::vector<TClubStanding>& standings, bool timeLimited)
{
    auto at = [&](int k) -> TClubStanding& { return standings[static_cast<size_t>(k - 1)]; };
    ExchangeSort(
        static_cast<int>(standings.size()),
        [&](int i, int j) {
            const TClubStanding& a = at(i);
            const TClubStanding& b = at(j);
            // Someone who has not driven yet has average 0, which would lead
            // a lap-limited race.
            if ((a.Runs == 0) != (b.Runs == 0))
                return a.Runs == 0;
            return timeLimited ? a.Average < b.Average : a.Average > b.Average;
        },
        [&](int i, int j) { std::swap(at(i), at(j)); });
}

std::string ClubTotalText(double total, bool timeLimited, const std::string& lapsWord)
{
    if (!timeLimited)
        return MsToLongTimeText64(RoundHalfEven64(total));
    std::string text = FloatToFixedText(total, 2);
    // Padded on the left to five characters; for example, "3.50" becomes " 3.50".
    if (text.size() < 5)
        text.insert(0, 5 - text.size(), ' ');
    return text + " " + lapsWord;
}

std::string ClubStandingLine(const TClubStanding& s, bool timeLimited)
{
    const TGMA& g = GMA();
    const std::string laps = g.GetMessage("FastLapsDlg", "Laps");
    // The name and dots are cut to 25 characters so the totals begin in the same column.
    return CutToCapacity(s.Name + ".....", kNameWidth) + ClubTotalText(s.Total, timeLimited, laps) + "..... " +
           IntToText(s.Runs) + " " + g.GetMessage(kGroup, "Races") + " ..... " + g.GetMessage("FastLapsDlg", "Avg") +
           ":" + " " + ClubTotalText(s.Average, timeLimited, laps);
}

std::string ClubStandingsCaption(bool lastRun, int32_t runsDone, int32_t totalRuns)
{
    const TGMA& g = GMA();
    const std::string head =
        lastRun ? g.GetMessage(kGroup, "FinStandings") : g.GetMessage("TimingClubRaceResultDialog", "Standings");
    // runsDone + 1 is the run just driven; for example, the third of six runs gives "… 3 of 6 …".
    return head + " " + IntToText(runsDone + 1) + " " + g.GetMessage("ListView", "of") + " " + IntToText(totalRuns) +
           " " + g.GetMessage(kGroup, "Races");
}

bool RunClubRace(const TClubRaceContext& context)
{
    TClubRaceRun run(context);
    return run.Run();
}

bool RunClubRaceOn(const TRaceRunnerContext& race, IClubRaceSetupForm& form)
{
    form.SetPreselectTrack(race.PreselectTrack);
    // The context refers to the form's own set-up and choice. DriverName captures the form by
    // reference, which holds because the race runs within this call.
    const TClubRaceContext club{race, form, form.Setup(), form.Choice(),
                                [&form](uint8_t driver) { return form.DriverName(driver); }};
    const bool ran = RunClubRace(club);
    form.ResetHeatsView();
    return ran;
}

} // namespace kv
