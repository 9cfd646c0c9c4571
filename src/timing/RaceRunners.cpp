/*
 * Runs the simple and knock-out race events as plain loops over the race port. A set-up dialog or
 * the wizard picks the track, BeginSession sets the mode, date and lane count, the lane set-up
 * fills a set-up record, SetUpHeat copies it into the session, and RunOneHeat disables the main
 * window and runs the session window. Every return goes through Leave, so the main window is
 * enabled again however the event ends. The knock-out runner keeps heat points, race wins and the
 * race count in locals and stores one event at the end.
 */
#include "timing/RaceRunners.h"

#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/TimingEvents.h"
#include "model/Tracks.h"
#include "timing/KnockOutScoring.h"
#include "timing/SessionResults.h"

namespace kv {

namespace {

constexpr const char* kGroup = "TimingEventFunctions";

bool Confirmed(const std::string& text)
{
    return ShowMessage(text, TMsgDlgType::Confirmation, MsgButtons::YesNo) == ModalResult::Yes;
}

bool ConfirmedKey(const char* group, const char* key)
{
    return Confirmed(GMA().GetMessage(group, key));
}

// Every way out of a runner enables the main window again.
bool Leave(const TRaceRunnerContext& c, bool result)
{
    c.Ui.SetMainWindowEnabled(true);
    return result;
}

void BeginSession(const TRaceRunnerContext& c, uint8_t mode, int32_t trackIndex)
{
    c.Session.SetModeAndDate(mode, c.Time.TodayDayNumber());
    c.Session.LaneCount = SessionLaneCountOf(c.Tracks.Items(trackIndex), trackIndex);
}

void SetUpHeat(const TRaceRunnerContext& c, const TSessionSetupRecord& record)
{
    SetupSessionFromForm(c.Session, record, TSessionSetupSources{c.Tracks, c.Settings, c.LaneLengths});
}

THeatEnd RunOneHeat(const TRaceRunnerContext& c)
{
    // The window is enabled again only in Leave, so it stays disabled across repeated simple races
    // and across knock-out heats until the runner returns.
    c.Ui.SetMainWindowEnabled(false);
    return c.Ui.RunHeat();
}

std::string DriverName(const TRaceRunnerContext& c, uint8_t driver)
{
    return c.MasterData.Drivers().Items(driver).Name;
}

} // namespace

bool AskDefaultTrack(const TKVGlobals& settings, int32_t trackIndex)
{
    // Only track 1 with the default-track setting off asks; any other track, or the setting on,
    // goes straight on.
    if (settings.UseStandardTrack || trackIndex != 1)
        return false;
    return ConfirmedKey("Main", "DefaultLayout");
}

bool RunSimpleRace(const TRaceRunnerContext& c)
{
    for (;;) {
        // setup and record are new on each pass, so a repeated race hands default values to the
        // dialogs again.
        TSimpleRaceSetupValues setup;
        TSessionSetupRecord record;
        // The wizard is offered only while the show-wizard setting is on; Done skips both the
        // set-up dialog and the lane set-up below, since the wizard has filled setup and
        // record.Lanes itself.
        const TWizardAnswer wizard =
            c.Settings.ShowWizard ? c.Ui.SimpleRaceWizard(setup, record.Lanes) : TWizardAnswer::NotShown;
        if (wizard == TWizardAnswer::Cancelled)
            return Leave(c, false);
        if (wizard == TWizardAnswer::NotShown) {
            // The set-up shows again each time the user agrees to choose another layout for the
            // default track.
            do {
                if (!c.Ui.SimpleRaceSetup(c.PreselectTrack, setup))
                    return Leave(c, false);
            } while (AskDefaultTrack(c.Settings, setup.TrackIndex));
        }

        BeginSession(c, kModeSimpleRace, setup.TrackIndex);
        if (wizard == TWizardAnswer::NotShown && !c.Ui.LaneSetup(kLaneSetupTagSimpleRace, record.Lanes))
            return Leave(c, false);
        record.TrackIndex = setup.TrackIndex;
        record.SetRaceLimit(setup.Duration, setup.DurationKind);
        record.RaceEndMode = setup.RaceEndMode;
        record.WindowLayout = setup.WindowLayout;
        SetUpHeat(c, record);
        // Repeat, and a heat refused for too few lanes, set the race up again.
        if (RunOneHeat(c) == THeatEnd::Close)
            return Leave(c, true);
    }
}

namespace {

// The knock-out race's result dialog between heats and races.
class TKOResultBoard {
public:
    // Shown lanes and driver names are read once, from the session as the first set-up left it,
    // and stay for the whole event; an inactive lane shows the "unused" text.
    TKOResultBoard(const TRaceRunnerContext& c) : m_c(c)
    {
        const TGMA& g = GMA();
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            const TTimingLaneData& lane = c.Session.Lanes(n);
            const size_t k = static_cast<size_t>(n - 1);
            m_view.Shown[k] = lane.Active;
            m_view.Drivers[k] =
                lane.Active ? DriverName(c, lane.Material.Driver) : g.GetMessage("ProEdDialog", "unused");
        }
    }

    // Only the numbers, the progress text and the Cancel button's caption change between calls.
    TKOResultChoice Show(const TKOLanePoints& values, const std::string& racesDone, const char* cancelGroup,
                         const char* cancelKey)
    {
        for (size_t k = 0; k < values.size(); ++k)
            m_view.Values[k] = IntToText(values[k]);
        m_view.RacesDone = racesDone;
        m_view.CancelCaption = GMA().GetMessage(cancelGroup, cancelKey);
        return m_c.Ui.KOResult(m_view);
    }

private:
    const TRaceRunnerContext& m_c;
    TKOResultView m_view;
};

// Competitor n of the stored event is lane n, its result the race wins.
void StoreKOEvent(const TRaceRunnerContext& c, const TKOLanePoints& wins)
{
    // The event has one competitor per session lane, inactive ones included with driver 0; pit
    // stops and total time are zeroed because the result is a count of race wins, not a time.
    TSessionResults results(c.Session, TSessionResultSources{c.Time, c.MasterData, c.Settings, GMA()});
    TTimingEvent& event = results.CreateEventRecord(kSessionLaneCount);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& lane = c.Session.Lanes(n);
        TTimingEventCompetitor& comp = event.Competitors(n);
        comp.Active = lane.Active;
        comp.Result = wins[static_cast<size_t>(n - 1)];
        comp.Material = lane.Material;
        if (!lane.Active)
            comp.Material.Driver = 0;
        comp.PitStops = 0;
        comp.TotalTime = 0;
    }
}

} // namespace

bool RunKORace(const TRaceRunnerContext& c)
{
    TKORaceSetupValues setup;
    do {
        if (!c.Ui.KORaceSetup(c.PreselectTrack, setup))
            return Leave(c, false);
    } while (AskDefaultTrack(c.Settings, setup.TrackIndex));

    BeginSession(c, kModeElimination, setup.TrackIndex);
    TSessionSetupRecord record;
    if (!c.Ui.LaneSetup(kLaneSetupTagKORace, record.Lanes))
        return Leave(c, false);
    record.TrackIndex = setup.TrackIndex;
    record.WindowLayout = setup.WindowLayout;
    record.KOEndLaps = static_cast<uint8_t>(setup.EndLaps);
    record.KOLapsBehind = static_cast<uint8_t>(setup.LapsBehind);
    SetUpHeat(c, record);

    TKOScoring scoring;
    scoring.Points = setup.Points;
    scoring.EndPoints = setup.EndPoints;
    // The first set-up fixes which lanes are active, and that set is used for scoring and deciding
    // every race of the event, although each heat is set up again from the same record.
    const TLaneFlagSet active = c.Session.ActiveFlags();
    if (KOActiveCount(active) < 2) {
        ShowMessage(GMA().GetMessage("TimingSessionDialog", "NotEnoughLanes"), TMsgDlgType::Information,
                    MsgButtons::OK);
        return Leave(c, false);
    }

    const TGMA& g = GMA();
    TKOResultBoard board(c);
    TKOLanePoints wins{};
    int32_t racesDone = 0;
    bool eventEnd = false;
    do {
        int heatsRun = 0;
        TKOLanePoints totals{};
        TKODecision decision;
        do {
            SetUpHeat(c, record);
            // Cleared before each heat so KOAddHeat sees only an end by laps from this heat.
            c.Session.KOEndedByLaps = false;
            if (RunOneHeat(c) == THeatEnd::Refused)
                return Leave(c, false);
            ++heatsRun;
            // The totals from before this heat are kept so a confirmed Restart can take the heat
            // back: heatsRun drops by one, the totals return, and the decision below is made on
            // those.
            const TKOLanePoints previous = totals;
            KOAddHeat(totals, KOHeatPoints(c.Session.Standings, active, scoring), c.Session.Standings,
                      c.Session.KOEndedByLaps, scoring);
            const TKOResultChoice choice =
                board.Show(totals, IntToText(heatsRun) + " " + g.GetMessage(kGroup, "Runs"),
                           "TimingClubRaceResultDialog", "Restart");
            if (choice == TKOResultChoice::Cancel && ConfirmedKey(kGroup, "RepLastRun")) {
                --heatsRun;
                totals = previous;
            }
            // A confirmed Quit during a race ends the event without storing anything, not even
            // races already won.
            if (choice == TKOResultChoice::Quit && ConfirmedKey(kGroup, "EndElRace"))
                return Leave(c, false);
            decision = DecideKORace(totals, active, heatsRun, scoring);
            if (decision.Decided) {
                ShowMessage(g.GetMessage(kGroup, "WinnerIs") + " " +
                                DriverName(c, c.Session.Lanes(decision.Leader).Material.Driver),
                            TMsgDlgType::Confirmation, MsgButtons::OK);
                ++wins[static_cast<size_t>(decision.Leader - 1)];
            }
            c.Session.Standings.fill(0);
        } while (!decision.Decided);

        ++racesDone;
        // For example, with a limit of 5 races the fifth decided race ends the event without a
        // question, and the board then reads "5 of 5 Races.".
        if (setup.Limited && racesDone == setup.RaceCount)
            eventEnd = true;
        const std::string of = setup.Limited ? IntToText(setup.RaceCount) : g.GetMessage("TimingKORaceDlg", "Unlimited");
        const TKOResultChoice choice =
            board.Show(wins,
                       IntToText(racesDone) + " " + g.GetMessage("ListView", "of") + " " + of + " " +
                           g.GetMessage(kGroup, "Races") + ".",
                       "DeleteEventsDlg", "Cancel");
        // Quit between races asks as Cancel does.
        if (!eventEnd && choice != TKOResultChoice::Continue && ConfirmedKey(kGroup, "EndElRace"))
            eventEnd = true;
    } while (!eventEnd);

    // Reached by the race limit or by a confirmed end between races, so every decided race counts
    // in the stored wins.
    StoreKOEvent(c, wins);
    return Leave(c, true);
}

} // namespace kv
