/*
 * Runs one timing session from the ready question to the booked results. Prepare checks lanes,
 * opens the inputs and runs the starting lights. Then a poll loop for the session's mode repeats
 * PollStep until LoopGoesOn ends it, and AfterLoop finishes the lanes, closes the inputs and fills
 * the results. Each pass collects box events, port pins or random laps into the per-lane pass
 * flags m_sf, m_split and m_refuel with their stamps, and EvaluateLane turns them into clock
 * starts, laps and splits. Track-call pauses pile up in m_laneCorrection and m_splitCorrection and
 * are subtracted from the next lap or split. Timers call back for the time limit, the keep-alive
 * and the track-call restart.
 */
#include "timing/SessionEngine.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "model/Tracks.h"
#include "timing/SessionResults.h"
#include "timing/SessionSetup.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RCFunctions.h"
#include "timinghw/RacecontrolFraming.h"

namespace kv {

namespace {

// The box clock is an unsigned 32-bit tick count, so a tick difference with its top bit set means
// the "to" stamp lies before the "from" stamp, not a very long lap.
constexpr uint32_t kOlderStamp = 0x80000000u;
constexpr TColor kGaugeGreen = 0x008000;
constexpr TColor kGaugeYellow = 0x00FFFF;
constexpr TColor kGaugeRed = 0x0000FF;

// Only these two kinds are read through the port latch; other kinds arrive as box events.
bool IsPortKind(uint8_t kind)
{
    return kind == kInputKindParallelPort || kind == kInputKindGamePort;
}

} // namespace

// warnLevel2 is tested first, so it acts as the lower threshold. With level1 20 and level2 10,
// fuel 5 gives red, 15 gives yellow, and 20 gives green because 20 is not below 20.
TColor FuelGaugeColour(float fuel, float warnLevel1, float warnLevel2)
{
    if (fuel < warnLevel2)
        return kGaugeRed;
    if (fuel < warnLevel1)
        return kGaugeYellow;
    return kGaugeGreen;
}

TSessionEngine::TSessionEngine(TTimeBase& time, TTimingSessionData& session, TSessionResults& results,
                               TSessionServices services, TSessionEngineSources sources)
    : m_time(time), m_session(session), m_results(results), m_services(services), m_sources(sources)
{
}

TSessionEngine::~TSessionEngine() = default;

// Lanes are numbered from 1 and arrays from 0. Some callers call this only to throw ERangeError on
// a bad lane number.
size_t TSessionEngine::Index(int lane)
{
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("session lane");
    return static_cast<size_t>(lane - 1);
}

// One pass uses this cached moment throughout, so all lanes of that pass are timed against the
// same day and millisecond.
void TSessionEngine::Now()
{
    m_time.CurrentDayAndMs(m_today, m_now);
}

// --- Preparation, start, end -------------------------------------------------

bool TSessionEngine::RunTimingSession()
{
    // False only when Prepare declined; an unset track throws instead. Every mode other than
    // practice and elimination runs the race loop, and AfterLoop follows whichever loop ran.
    if (!Prepare())
        return false;
    switch (m_session.Mode) {
    case kModePractice: PracticePollLoop(); break;
    case kModeElimination: EliminationPollLoop(); break;
    default: RacePollLoop(); break;
    }
    AfterLoop();
    return true;
}

bool TSessionEngine::Prepare()
{
    if (!m_session.Track)
        throw ERangeError("session not set up");
    const TKVGlobals& settings = m_sources.Settings;
    ISessionView& view = m_services.View;
    const TLaneFlagSet activeFlags = m_session.ActiveFlags();
    const int active = static_cast<int>(std::count(activeFlags.begin(), activeFlags.end(), true));
    // An elimination needs at least two lanes. Without them the dialog closes as if by its close
    // button, before any input is opened.
    if (active == 0 || (active == 1 && m_session.Mode == kModeElimination)) {
        view.HideLaneControls();
        ShowMessage(m_sources.Gma.GetMessage("TimingSessionDialog", "NotEnoughLanes"), TMsgDlgType::Information,
                    MsgButtons::OK);
        view.CloseAsByCloseButton();
        return false;
    }
    // Decides for the whole session whether lanes come from the Racecontrol inputs or from the
    // random lap generator.
    m_hardware = settings.TimingInput != kTimingInputRandom;
    m_scale = static_cast<float>(m_sources.Tracks.GetScale(m_session.TrackIndex));
    m_session.KOEndLapTarget = 0;
    // The standings are cleared so that Standings[0] reads 0, meaning no leader, until the first
    // sort.
    m_session.KOEndedByLaps = false;
    // The last session's order is no leader of this one.
    m_session.Standings.fill(0);
    m_time.Reanchor();

    // The inputs open before the setup is loaded, but the ports are watched only after it, because
    // the pins come from the setup.
    OpenLaneInputs();
    m_services.Signals.ClearPending();
    m_setup = m_sources.InputSetups.GetCurrentSetup();
    if (m_hardware)
        m_services.Inputs.WatchPorts(PortPinsOf(m_setup));
    // All splits start armed, so the first pass of each split can be taken on lap one.
    for (auto& armed : m_splitArmed)
        armed.fill(true);
    m_extraTime = false;
    // Without SignalBeforeStart, BeforeTiming fires now and RaceStart after the lights. With it,
    // BeforeTiming waits until after the lights.
    if (!m_session.SignalBeforeStart)
        m_services.Signals.Fire(TSessionSignal::BeforeTiming);
    view.PrepareSession();
    m_stop = false;
    m_break = false;
    m_inProgress = true;

    const bool raceWithFuel = m_session.Mode == kModeSimpleRace || m_session.Mode == kModeClubRace;
    // Fuel counts only in simple and club races on hardware with the setup's fuel option. It is
    // switched off again just below if the gauges cannot be seen.
    m_fuelOn = m_hardware && m_setup.FuelOptionFlag && raceWithFuel;
    if (m_fuelOn)
        m_session.InitFuel(settings);
    view.PlaceControls();
    if (m_fuelOn && !view.FuelGaugesVisible()) {
        ShowMessage(m_sources.Gma.GetMessage("TimingSessionDialog", "InvisFuelGauges"), TMsgDlgType::Warning,
                    MsgButtons::OK);
        m_fuelOn = false;
    }
    view.LimitChanged();
    // The lights begin only after this confirmation is answered.
    ShowMessage(m_sources.Gma.GetMessage("TimingSessionDialog", "Ready?"), TMsgDlgType::Confirmation,
                MsgButtons::OK);

    // WaitDetectingJumpStarts sets these flags during the lights, so they are cleared just before.
    m_jumpStart.fill(false);
    view.SessionStarting();
    m_trackCall = false;
    m_resuming = false;
    StartTimingSession();
    ClearLaneCorrections();
    view.SessionStarted();
    m_services.Signals.Fire(m_session.SignalBeforeStart ? TSessionSignal::BeforeTiming : TSessionSignal::RaceStart);
    return true;
}

void TSessionEngine::OpenLaneInputs()
{
    if (Hardware())
        m_services.Inputs.Open();
    else
        m_random = TRandomLapGenerator(static_cast<uint32_t>(m_time.Clock().MonotonicMs()));
}

void TSessionEngine::CloseLaneInputs()
{
    if (!Hardware())
        return;
    m_services.Inputs.Close();
    m_keepAliveTimer.reset();
}

void TSessionEngine::RunStartingLights()
{
    // The lights wait through a function that keeps reading inputs, which is how passes during the
    // lights are caught.
    m_services.Lights.Run([this](int32_t ms) { return WaitDetectingJumpStarts(ms); });
}

void TSessionEngine::StartTimingSession()
{
    const TKVGlobals& settings = m_sources.Settings;
    RunStartingLights();
    // Inactive lanes have their power switched off; active ones have it switched on.
    for (int n = 1; n <= kSessionLaneCount; ++n)
        SetLanePower(n, !m_session.Lanes(n).Active);
    m_services.Sounds.Play(SoundEvent::Start, 1);
    if (m_session.Limited && m_session.LimitIsTime)
        m_timeLimitTimer = m_services.Timers.Create(std::max(settings.TimerInterval, 1) * 1000,
                                                    [this] { TimeLimitTimerTick(); });
    if (Hardware())
        m_keepAliveTimer = m_services.Timers.Create(kKeepAliveIntervalMs, [this] { KeepAliveTimerTick(); });

    Now();
    m_startDay = m_today;
    m_startMs = m_now;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = m_session.Lanes(n);
        lane.StartDay = m_today;
        // Each lane's start stamp uses the same clock its passes will be stamped with: its box's
        // ticks on hardware, the day's milliseconds otherwise.
        lane.StartStamp = Hardware() ? m_services.Inputs.BoxTime(m_setup.LaneBox[Index(n)]) : static_cast<uint32_t>(m_now);
    }
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        if (!m_jumpStart[Index(n)])
            continue;
        TTimingLaneData& lane = m_session.Lanes(n);
        // Disqualified lanes finish at once. Penalised lanes have their clock started at the start
        // moment with no delay, and EvaluateLane then discards their passes until the penalty
        // ends.
        if (settings.JumpStartAction == kJumpStartDisqualify) {
            m_services.Sounds.Play(SoundEvent::LaneEnd, n);
            FinishLane(n);
        } else if (settings.JumpStartAction == kJumpStartPenalty) {
            lane.ClockStarted = true;
            lane.LapStartDay = m_today;
            lane.LapStartStamp = lane.StartStamp;
            lane.StartDelay = 0;
        }
    }
    // Track calls are accepted only from here on.
    m_started = true;
}

void TSessionEngine::AfterLoop()
{
    m_started = false;
    m_inProgress = false;
    m_services.View.SessionStopping();
    m_services.Sounds.Play(SoundEvent::RaceEnd, 1);
    // The timers go before the lanes are finished, so no tick can run into a session that is
    // ending.
    m_timeLimitTimer.reset();
    // A track call still waiting for its restart ends with the session.
    m_trackCallTimer.reset();
    m_trackCall = false;
    for (int n = 1; n <= kSessionLaneCount; ++n)
        FinishLane(n);
    // The extra-time tick has already fired RaceEnd, so it is not fired twice.
    if (!m_extraTime)
        m_services.Signals.Fire(TSessionSignal::RaceEnd);
    // Inputs close before pending signals are flushed.
    CloseLaneInputs();
    m_services.Signals.FlushPending();
    if (m_sources.Settings.ShowLapTableAfterSession)
        m_services.View.ShowLapTimeEditor();

    m_results.FinishSession(m_session.ActiveFlags());
    m_session.ComputeOrdersAndAverages();
    TLaneFlagSet all;
    all.fill(true);
    // Mileage is booked for every lane, active or not.
    m_session.BookMileage(all, m_sources.MasterData);
    // A knock-out heat too: its places and points follow the laps as the
    // lap-time editor left them.
    SortStandingsOfMode();
    // Event records are made only for practice and simple races that have at least one lap.
    if (m_session.AnyLaps()) {
        if (m_session.Mode == kModePractice)
            m_results.FillPracticeEventRecord(m_results.CreateEventRecord(kSessionLaneCount));
        else if (m_session.Mode == kModeSimpleRace)
            m_results.FillRaceEventRecord(m_results.CreateEventRecord(kSessionLaneCount));
    }
    m_services.View.SessionEnded();
}

void TSessionEngine::FinishLane(int n)
{
    TTimingLaneData& lane = m_session.Lanes(n);
    // A lane keeps the moment it first finished.
    if (lane.Running) {
        int32_t day, ms;
        m_time.CurrentDayAndMs(day, ms);
        lane.FinishDay = day;
        // The finish stamp uses the same clock as StartStamp for that lane.
        lane.FinishStamp = Hardware() ? m_services.Inputs.BoxTime(m_setup.LaneBox[Index(n)]) : static_cast<uint32_t>(ms);
    }
    // A lane that was already finished gets its power switched off again, and its finish stamp is
    // left alone.
    lane.Running = false;
    SetLanePower(n, true);
}

void TSessionEngine::FinishAllLanes()
{
    for (int n = 1; n <= kSessionLaneCount; ++n)
        FinishLane(n);
}

void TSessionEngine::SetLanePower(int lane, bool off)
{
    m_services.View.LanePowerChanged(lane, off);
    // The signal takes "on", hence the negation.
    m_services.Signals.Switch(TSessionSignal::Lane, lane, !off);
}

void TSessionEngine::CheckAllLanesFinished()
{
    bool full = false, running = false;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        // A single lane at kLastCountableLap ends every lane, since no further lap could be
        // counted.
        full = full || m_session.Lanes(n).LapCount >= kLastCountableLap;
        running = running || m_session.Lanes(n).Running;
    }
    if (full) {
        FinishAllLanes();
        running = false;
    }
    if (!running)
        m_stop = true;
}

// --- Loops -------------------------------------------------------------------

void TSessionEngine::PracticePollLoop()
{
    do {
        PollStep();
        // Only lap limits are checked here; time limits end lanes through TimeLimitTimerTick. Each
        // lane ends on its own when its count equals the limit.
        if (m_session.Limited && !m_session.LimitIsTime)
            for (int n = 1; n <= kSessionLaneCount; ++n) {
                const TTimingLaneData& lane = m_session.Lanes(n);
                if (lane.Running && lane.LapCount == m_session.LimitValue) {
                    m_services.Sounds.Play(SoundEvent::LaneEnd, n);
                    FinishLane(n);
                }
            }
        m_services.Pump.ProcessMessages();
        // Material changes made in the window are applied between passes, never in the middle of
        // one.
        if (const std::optional<TLaneMaterials> changes = m_services.View.TakePracticeLaneChanges())
            ApplyPracticeLaneChanges(*changes);
    } while (LoopGoesOn());
}

void TSessionEngine::RacePollLoop()
{
    // Reset so each race starts with the next-finish end not yet reached.
    m_session.EndReached = false;
    do {
        PollStep();
        RefuelTimeoutStep();
        if (!m_session.LimitIsTime) {
            const int32_t target = m_session.LimitValue;
            bool reached = false;
            for (int n = 1; n <= kSessionLaneCount; ++n)
                reached = reached || m_session.Lanes(n).LapCount == target;
            // Winner-finishes ends every lane as soon as one lane reaches the target. Next-finish
            // finishes the lanes at the target the first time, and PollStep then ends each other
            // lane on its next lap. Otherwise each lane ends on reaching the target.
            switch (m_session.RaceEndMode) {
            case kRaceEndWinnerFinishes:
                if (reached)
                    FinishAllLanes();
                break;
            case kRaceEndNextFinish:
                if (!m_session.EndReached && reached) {
                    m_session.EndReached = true;
                    for (int n = 1; n <= kSessionLaneCount; ++n)
                        if (m_session.Lanes(n).Running && m_session.Lanes(n).LapCount == target)
                            FinishLane(n);
                }
                break;
            default:
                for (int n = 1; n <= kSessionLaneCount; ++n)
                    if (m_session.Lanes(n).Running && m_session.Lanes(n).LapCount == target) {
                        m_services.Sounds.Play(SoundEvent::LaneEnd, n);
                        FinishLane(n);
                    }
                break;
            }
        }
        m_services.Pump.ProcessMessages();
    } while (LoopGoesOn());

    // Lanes still cut off for lack of fuel get their power signal released once the race is over.
    ReleaseOutOfFuelLanes();
    // A club race broken off under a lap limit charges each running lane for its missing laps.
    // With limit 20, 17 laps, a 5000 ms record and factor 2, that adds 3 × 5000 × 2 = 30000 ms.
    if (m_session.Mode == kModeClubRace && m_break && !m_session.LimitIsTime) {
        // Laps not driven cost the record time times the factor each.
        const int64_t factor = m_sources.Settings.UncompletedLapsPenaltyFactor;
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            TTimingLaneData& lane = m_session.Lanes(n);
            if (lane.Running && lane.LapCount < m_session.LimitValue)
                lane.AddToTotalTime(static_cast<int64_t>(m_session.LimitValue - lane.LapCount) *
                                    m_session.TrackRecord * factor);
        }
    }
}

void TSessionEngine::EliminationPollLoop()
{
    int running = 0;
    for (int n = 1; n <= kSessionLaneCount; ++n)
        running += m_session.Lanes(n).Running ? 1 : 0;
    // If the heat starts with only two lanes, the end-lap target is KOEndLaps at once.
    if (running == 2)
        m_session.KOEndLapTarget = m_session.KOEndLaps;
    do {
        PollStep();
        // The standings are compared before and after sorting, so the view hears only of real
        // changes.
        const std::array<uint8_t, kSessionLaneCount> before = m_session.Standings;
        m_session.SortStandingsByLaps();
        if (m_session.Standings != before)
            m_services.View.StandingsChanged();
        running = 0;
        for (int n = 1; n <= kSessionLaneCount; ++n)
            running += m_session.Lanes(n).Running ? 1 : 0;
        const int leader = m_session.Standings[0];
        // Standings[0] is 0 until a lane is sorted into the lead.
        if (leader != 0) {
            const int32_t leaderLaps = m_session.Lanes(leader).LapCount;
            for (int n = 1; n <= kSessionLaneCount; ++n) {
                const TTimingLaneData& lane = m_session.Lanes(n);
                // With the leader on 10 laps and KOLapsBehind 2, a lane on 7 laps is eliminated
                // and one on 8 stays. When an elimination leaves two lanes, the target becomes
                // leaderLaps + KOEndLaps.
                if (lane.Running && lane.LapCount < leaderLaps - m_session.KOLapsBehind) {
                    m_services.Sounds.Play(SoundEvent::LaneEnd, n);
                    FinishLane(n);
                    if (--running == 2)
                        m_session.KOEndLapTarget = leaderLaps + m_session.KOEndLaps;
                }
            }
            // With two lanes left, the heat ends when the leader reaches the target; running == 1
            // ends it as well.
            if (running == 2 && leaderLaps >= m_session.KOEndLapTarget) {
                m_stop = true;
                m_session.KOEndedByLaps = true;
            }
        }
        if (running == 1)
            m_stop = true;
        m_services.Pump.ProcessMessages();
    } while (LoopGoesOn());
}

// --- One pass ----------------------------------------------------------------

void TSessionEngine::PollStep()
{
    // Due signals are handled before inputs are read. Fuel use must follow DetectLaps because it
    // is driven by the lap flags in m_sf.
    m_services.Signals.ProcessDue();
    DetectLaps();
    if (m_fuelOn) {
        // Gets flags for the lanes whose low-fuel warning ended, whose warning outputs are then
        // switched off.
        const TLaneFlagSet warningEnded = m_session.ConsumeFuel(m_sf, m_sources.Settings);
        for (int n = 1; n <= kSessionLaneCount; ++n) {
            if (warningEnded[Index(n)])
                m_services.Signals.Switch(TSessionSignal::LowFuelWarning, n, false);
            if (m_sf[Index(n)])
                m_services.View.FuelChanged(n);
        }
    }
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        if (!m_sf[Index(n)])
            continue;
        m_services.View.LapCounted(n);
        // In a simple race ending on the next finish, each lane still running finishes on its
        // first lap after the end was reached.
        if (m_session.Mode == kModeSimpleRace && m_session.RaceEndMode == kRaceEndNextFinish &&
            m_session.EndReached && m_session.Lanes(n).Running) {
            m_services.Sounds.Play(SoundEvent::LaneEnd, n);
            FinishLane(n);
        }
    }
    // EvaluateLane has already cleared split flags it did not take, so only taken splits reach the
    // view.
    for (int n = 1; n <= kSessionLaneCount; ++n)
        for (int k = 1; k <= kSessionSplitCount; ++k)
            if (m_split[Index(n)][static_cast<size_t>(k - 1)])
                m_services.View.SplitTaken(n, k);
    // Finishing is checked before the fuel checks, which may add penalties or finish lanes
    // themselves.
    CheckAllLanesFinished();
    if (m_fuelOn)
        FuelChecks();
}

void TSessionEngine::DetectLaps()
{
    // Track calls are checked before the clock is sampled, and not again while a call runs.
    CheckTrackCallInputs();
    Now();
    ReadInputsByKind();
    // Refuel flags are filled by ReadInputsByKind, so refuelling is handled after the read and
    // before any lap is counted.
    if (m_fuelOn)
        RefuelStep();
    for (int n = 1; n <= kSessionLaneCount; ++n)
        EvaluateLane(n);
}

void TSessionEngine::ReadInputsByKind()
{
    if (Hardware())
        ReadLaneInputs();
    else
        RandomLaneInputs();
}

void TSessionEngine::ClearPassFlags(int n)
{
    const size_t l = Index(n);
    m_sf[l] = false;
    m_split[l].fill(false);
    m_refuel[l].fill(false);
}

void TSessionEngine::ReadLaneInputs()
{
    ILaneInputs& inputs = m_services.Inputs;
    // Poll first, so the event tables are current; it also reports lost lines.
    inputs.Poll();
    for (int n = 1; n <= kSessionLaneCount; ++n)
        ClearPassFlags(n);
    // One box event can set the start/finish, a split and a refuel flag for every running lane
    // whose setup maps to it. Stopped lanes are skipped.
    for (int box = 0; box < kRacecontrolBoxes; ++box)
        for (int input = 0; input < kBoxInputs; ++input) {
            if (!inputs.EventNew(box, input))
                continue;
            const uint32_t value = inputs.EventValue(box, input);
            for (int n = 1; n <= kSessionLaneCount; ++n) {
                if (!m_session.Lanes(n).Running)
                    continue;
                const size_t l = Index(n);
                if (m_setup.SFFiredBy(n, box, input)) {
                    m_sf[l] = true;
                    m_sfStamp[l] = value;
                }
                for (int k = 1; k <= kSessionSplitCount; ++k)
                    if (m_setup.SplitFiredBy(k, n, box, input)) {
                        m_split[l][static_cast<size_t>(k - 1)] = true;
                        m_splitStamp[l][static_cast<size_t>(k - 1)] = value;
                    }
                for (int r = 1; r <= kRefuelInputs; ++r)
                    if (m_setup.RefuelFiredBy(r, n, box, input))
                        m_refuel[l][static_cast<size_t>(r - 1)] = true;
            }
        }
    // Port pins are read after box events, so a port split overrides a box split's stamp for the
    // same lane and split.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = Index(n);
        for (int k = 1; k <= kSessionSplitCount; ++k) {
            const TTimingInputSplitSetup& s = m_setup.Split(k);
            const int64_t nowMs = m_time.Clock().MonotonicMs();
            if (const auto active = PortInput(s.Kind[l], s.Port[l], s.Mask[l], s.ActiveHigh[l], nowMs)) {
                // The box time when the sensor fired, which may lie before this pass.
                const int64_t ageMs = std::max<int64_t>(0, nowMs - active->SinceMs);
                // The age in milliseconds becomes box ticks at kTicksPer5Ms per 5 ms, so 10 ms is
                // 2 × kTicksPer5Ms ticks. The unsigned subtraction wraps along with the box clock.
                const auto ageTicks = static_cast<uint32_t>(static_cast<uint64_t>(ageMs * kTicksPer5Ms / 5));
                m_split[l][static_cast<size_t>(k - 1)] = true;
                m_splitStamp[l][static_cast<size_t>(k - 1)] = inputs.BoxTime(m_setup.LaneBox[l]) - ageTicks;
            }
        }
        for (int r = 1; r <= kRefuelInputs; ++r) {
            const TTimingInputRefuelSetup& s = m_setup.Refuel(r);
            if (PortInput(s.Kind[l], s.Port[l], s.Mask[l], s.ActiveHigh[l], m_time.Clock().MonotonicMs()))
                m_refuel[l][static_cast<size_t>(r - 1)] = true;
        }
    }
}

// Kinds other than the two port kinds give nullopt, so box inputs never reach the port latch.
std::optional<TPinActivity> TSessionEngine::PortInput(uint8_t kind, int32_t port, uint8_t mask, bool activeHigh,
                                                      int64_t nowMs)
{
    // A pin mask of 0 names no pin: such an input would read active on
    // every pass, so it never is.
    if (!IsPortKind(kind) || mask == 0)
        return std::nullopt;
    return m_services.Inputs.TakePortInput(TPortPin{port, mask, activeHigh}, nowMs);
}

// Gathers the distinct pins, by port, mask and polarity, used for splits, refuelling and track
// calls across all lanes. A pin shared by several lanes appears once. Pins of other kinds and pins
// with a zero mask are left out.
std::vector<TPortPin> PortPinsOf(const TTimingInputSetup& setup)
{
    std::vector<TPortPin> pins;
    const auto add = [&pins](uint8_t kind, int32_t port, uint8_t mask, bool activeHigh) {
        const TPortPin pin{port, mask, activeHigh};
        if (IsPortKind(kind) && mask != 0 && std::find(pins.begin(), pins.end(), pin) == pins.end())
            pins.push_back(pin);
    };
    for (size_t l = 0; l < kSessionLaneCount; ++l) {
        for (int k = 1; k <= kSessionSplitCount; ++k) {
            const TTimingInputSplitSetup& s = setup.Split(k);
            add(s.Kind[l], s.Port[l], s.Mask[l], s.ActiveHigh[l]);
        }
        for (int r = 1; r <= kRefuelInputs; ++r) {
            const TTimingInputRefuelSetup& s = setup.Refuel(r);
            add(s.Kind[l], s.Port[l], s.Mask[l], s.ActiveHigh[l]);
        }
        add(setup.TrackCallKind[l], setup.TrackCallPort[l], setup.TrackCallMask[l], setup.TrackCallActiveHigh[l]);
    }
    return pins;
}

// The generator produces only start/finish passes, so splits and refuelling stay cleared in random
// mode.
void TSessionEngine::RandomLaneInputs()
{
    std::array<bool, kLaneCount> running{};
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        ClearPassFlags(n);
        running[Index(n)] = m_session.Lanes(n).Running;
    }
    m_sf = m_random.Poll(running, m_sources.Settings.RandomLapTime);
}

void TSessionEngine::CheckTrackCallInputs()
{
    if (m_trackCall)
        return;
    // The lowest-numbered lane whose track-call input is active begins the call, and the rest are
    // not looked at in this pass.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = Index(n);
        if (PortInput(m_setup.TrackCallKind[l], m_setup.TrackCallPort[l], m_setup.TrackCallMask[l],
                      m_setup.TrackCallActiveHigh[l], m_time.Clock().MonotonicMs())) {
            BeginTrackCall(n);
            return;
        }
    }
}

std::optional<int32_t> TSessionEngine::Elapsed(int32_t fromDay, uint32_t fromStamp, uint32_t toStamp) const
{
    // Unsigned subtraction copes with the box clock wrapping: from 0xFFFFFFF0 to 0x10 is 0x20
    // ticks.
    if (Hardware()) {
        // An event stamped before the moment it is measured from (left over
        // in the box's table) is not a pass of this lap.
        const uint32_t ticks = toStamp - fromStamp;
        if (ticks >= kOlderStamp)
            return std::nullopt;
        return RacecontrolTicksToMs(static_cast<int32_t>(ticks));
    }
    const int32_t ms = MsBetween(fromDay, static_cast<int32_t>(fromStamp), m_today, static_cast<int32_t>(toStamp));
    // In random mode a negative span across days counts as an event from before its reference.
    if (ms < 0)
        return std::nullopt;
    return ms;
}

void TSessionEngine::EvaluateLane(int n)
{
    const size_t l = Index(n);
    TTimingLaneData& lane = m_session.Lanes(n);
    const TKVGlobals& settings = m_sources.Settings;
    if (settings.JumpStartAction == kJumpStartPenalty && m_jumpStart[l]) {
        // Track-call pauses during the penalty extend it. A penalty of 10 s with 3000 ms of
        // correction ends 13000 ms after the start.
        const int64_t penaltyEnd = static_cast<int64_t>(settings.JumpStartPenalty) * 1000 + m_laneCorrection[l];
        if (MsBetween(m_startDay, m_startMs, m_today, m_now) >= penaltyEnd) {
            m_jumpStart[l] = false;
            m_services.Sounds.Play(SoundEvent::EndJumpStartPenalty, n);
            m_services.Signals.Switch(TSessionSignal::JumpStart, n, false);
        } else {
            // Passes while the penalty runs count for nothing: no lap, no
            // fuel, no finish, and not later either.
            if (Hardware() && m_sf[l])
                m_services.Inputs.ClearEventNew(m_setup.LaneBox[l], m_setup.SFChannel(n));
            ClearPassFlags(n);
            return;
        }
    }
    const uint32_t stamp = Hardware() ? m_sfStamp[l] : static_cast<uint32_t>(m_now);
    const bool anySplit = std::any_of(m_split[l].begin(), m_split[l].end(), [](bool f) { return f; });
    if (!m_sf[l] && !anySplit)
        return;
    if (m_sf[l]) {
        // The first start/finish pass only starts the clock. The time from the lane's start to
        // this pass, minus any pause, becomes StartDelay and the opening TotalTime. A stale event
        // (Elapsed nullopt) starts nothing.
        if (!lane.ClockStarted) {
            m_sf[l] = false;
            const std::optional<int32_t> delay = Elapsed(lane.StartDay, lane.StartStamp, stamp);
            if (delay) {
                for (TSessionLap& split : lane.Splits)
                    split.Times(1) = 0;
                lane.ClockStarted = true;
                lane.LapStartDay = m_today;
                lane.LapStartStamp = stamp;
                lane.StartDelay = *delay - m_laneCorrection[l];
                m_laneCorrection[l] = 0;
                lane.TotalTime = lane.StartDelay;
                if (m_session.Mode == kModeClubRace && !m_session.StartAtStartFinish && lane.LapTotal > 0)
                    ++lane.LapTotal;
                m_services.View.ClockStarted(n);
            }
        } else {
            const std::optional<int32_t> elapsed = Elapsed(lane.LapStartDay, lane.LapStartStamp, stamp);
            const int32_t lapTime = elapsed ? *elapsed - m_laneCorrection[l] : 0;
            // A pass is dropped if it is stale, if the lap is no longer than MinLapTime, or if no
            // further lap can be counted. With MinLapTime 2000, a lap of exactly 2000 ms is
            // dropped.
            if (!elapsed || settings.MinLapTime >= lapTime || lane.LapCount >= kLastCountableLap)
                m_sf[l] = false;
            else
                CountLap(n, stamp, lapTime);
        }
    }
    // Splits are still taken on a pass whose start/finish was dropped.
    TakeSplits(n);
}

void TSessionEngine::CountLap(int n, uint32_t stamp, int32_t lapTime)
{
    const size_t l = Index(n);
    TTimingLaneData& lane = m_session.Lanes(n);
    ISessionSounds& sounds = m_services.Sounds;
    ISessionSignals& signals = m_services.Signals;

    // This lap has used up its pause correction, and every split is armed again for the new lap.
    m_laneCorrection[l] = 0;
    m_splitArmed[l].fill(true);
    // Split times of a lap are stored at LapCount + 1; before the increment, that slot is LapCount
    // + 2.
    if (lane.LapCount + 2 <= kSessionLapCapacity)
        for (TSessionLap& split : lane.Splits)
            split.Times(lane.LapCount + 2) = 0;
    lane.LapStartDay = m_today;
    lane.LapStartStamp = stamp;
    ++lane.LapCount;
    ++lane.LapTotal;
    signals.FireLane(TSessionSignal::SF, n);

    lane.LastLap = lapTime;
    // 0 means no best yet, so the first lap becomes the best and also passes the personal-best
    // test below.
    if (lane.BestLap == 0)
        lane.BestLap = lapTime;
    lane.Laps.Times(lane.LapCount) = lapTime;
    lane.AddToTotalTime(lapTime);

    // Knock-out heats are sorted by their loop; their gaps change with every
    // lap all the same.
    if (m_session.Mode != kModeElimination)
        SortStandingsOfMode();
    m_services.View.StandingsChanged();
    lane.Speed = SpeedKmh(lane.LaneLength, lane.LastLap) * m_scale;
    lane.BestSpeed = std::max(lane.BestSpeed, lane.Speed);

    // One sound per lap; a later choice wins over an earlier one.
    int sound = SoundEvent::SF;
    // The later sound wins, so record beats fastest lap, fastest lap beats personal best, and a
    // configured last-lap sound beats them all.
    if (lapTime <= lane.BestLap) {
        lane.BestLap = lapTime;
        signals.FireLane(TSessionSignal::PersBest, n);
        if (sounds.HasSound(SoundEvent::PersBest, n))
            sound = SoundEvent::PersBest;
        if (m_session.SessionBestLap == 0 || m_session.SessionBestLap > lapTime) {
            m_session.SessionBestLap = lapTime;
            signals.FireLane(TSessionSignal::FastLap, n);
            if (sounds.HasSound(SoundEvent::FastLap, n))
                sound = SoundEvent::FastLap;
        }
        if (m_session.TrackRecord == 0 || m_session.TrackRecord > lapTime) {
            m_session.TrackRecord = lapTime;
            signals.FireLane(TSessionSignal::LapRecord, n);
            if (sounds.HasSound(SoundEvent::LapRecord, n))
                sound = SoundEvent::LapRecord;
        }
    }
    // The last-lap sound plays when one lap remains. With a limit of 20 it plays as lap 19 is
    // counted. In an elimination the target is KOEndLapTarget − 1.
    std::optional<int32_t> lastLapTarget;
    if (m_session.Mode == kModeElimination)
        lastLapTarget = m_session.KOEndLapTarget - 1;
    else if (m_session.Limited && !m_session.LimitIsTime)
        lastLapTarget = m_session.LimitValue - 1;
    if (lastLapTarget && lane.LapCount == *lastLapTarget && lane.Running &&
        sounds.HasSound(SoundEvent::LastLap, n))
        sound = SoundEvent::LastLap;
    sounds.Play(sound, n);
}

void TSessionEngine::TakeSplits(int n)
{
    const size_t l = Index(n);
    TTimingLaneData& lane = m_session.Lanes(n);
    for (int k = 1; k <= kSessionSplitCount; ++k) {
        const size_t s = static_cast<size_t>(k - 1);
        if (!m_split[l][s])
            continue;
        // A split counts only once the clock runs and only once per lap, until CountLap arms it
        // again.
        if (!lane.ClockStarted || !m_splitArmed[l][s]) {
            m_split[l][s] = false;
            continue;
        }
        const uint32_t stamp = Hardware() ? m_splitStamp[l][s] : static_cast<uint32_t>(m_now);
        const std::optional<int32_t> elapsed = Elapsed(lane.LapStartDay, lane.LapStartStamp, stamp);
        // A stale stamp, or a lap beyond the split storage, drops the split.
        if (!elapsed || lane.LapCount + 1 > kSessionLapCapacity) {
            m_split[l][s] = false;
            continue;
        }
        m_splitArmed[l][s] = false;
        // Only splits armed during a track call had the pause added to their correction, and that
        // correction is used up here.
        const int32_t splitTime = *elapsed - m_splitCorrection[l][s];
        m_splitCorrection[l][s] = 0;
        m_services.Sounds.Play(SoundEvent::SplitTime, n);
        m_services.Signals.FireSplit(k, n);
        lane.Splits[s].Times(lane.LapCount + 1) = splitTime;
        lane.CurrentSplits[s] = splitTime;
        int32_t sector = splitTime;
        // Split 1 is timed from the start of the lap. A later split's sector is the gap to the
        // previous split if that split was taken this lap, and 0 otherwise: with split 1 at 3000
        // and split 2 at 7500, the sector is 4500.
        if (k > 1)
            sector = m_splitArmed[l][s - 1] ? 0 : lane.CurrentSplits[s] - lane.CurrentSplits[s - 1];
        const float sectorSpeed = SpeedKmh(m_setup.Split(k).Distance[l], sector) * m_scale;
        lane.SectorSpeeds[s] = sectorSpeed;
        // On the first lap these bests are overwritten by each new split.
        if (lane.LapCount == 0 || splitTime < lane.BestSplits[s])
            lane.BestSplits[s] = splitTime;
        if (lane.LapCount == 0 || sectorSpeed > lane.BestSectorSpeeds[s])
            lane.BestSectorSpeeds[s] = sectorSpeed;
    }
}

void TSessionEngine::SortStandingsOfMode()
{
    // Practice ranks by best lap, every other mode by laps.
    if (m_session.Mode == kModePractice)
        m_session.SortStandingsByBestLap();
    else
        m_session.SortStandingsByLaps();
}

// --- Fuel --------------------------------------------------------------------

void TSessionEngine::RefuelStep()
{
    const TKVGlobals& settings = m_sources.Settings;
    ISessionSignals& signals = m_services.Signals;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = m_session.Lanes(n);
        if (!lane.Running)
            continue;
        const size_t l = Index(n);
        // With one sensor, the car is in the zone only on passes where that sensor fires. With
        // two, a lane stays in the zone between passes once it has entered.
        bool inZone = m_refuel[l][0];
        // With two sensors the car stays in the zone between them; the
        // second one alone means it left.
        if (m_setup.RefuelCount == 2 && !m_refuel[l][0] && !m_refuel[l][1])
            inZone = lane.RefuelWaiting || lane.Refuelling;
        // Leaving the zone ends refuelling and waiting and switches their signals off.
        if (!inZone) {
            if (lane.Refuelling) {
                m_services.Sounds.Play(SoundEvent::RefuelEnd, n);
                lane.Refuelling = false;
                signals.Switch(TSessionSignal::Refuel, n, false);
            }
            if (lane.RefuelWaiting) {
                signals.Switch(TSessionSignal::RefuelWait, n, false);
                lane.RefuelWaiting = false;
            }
        } else if (!lane.RefuelWaiting && !lane.Refuelling) {
            lane.RefuelWaiting = true;
            lane.RefuelDay = m_today;
            lane.RefuelMs = m_now;
            signals.Switch(TSessionSignal::RefuelWait, n, true);
        } else if (lane.RefuelWaiting) {
            // A lane enters refuelling only after waiting FuelWaitSeconds in the zone. That counts
            // a pit stop, capped at 255.
            if (MsBetween(lane.RefuelDay, lane.RefuelMs, m_today, m_now) >=
                static_cast<int64_t>(m_session.FuelWaitSeconds) * 1000) {
                lane.RefuelWaiting = false;
                lane.Refuelling = true;
                lane.RefuelDay = m_today;
                lane.RefuelMs = m_now;
                signals.Switch(TSessionSignal::RefuelWait, n, false);
                m_services.Sounds.Play(SoundEvent::RefuelStart, n);
                if (lane.PitStops < 255)
                    ++lane.PitStops;
                signals.Switch(TSessionSignal::Refuel, n, true);
            }
        } else {
            // Fuel is added for the time since the last step and the moment is reset, so each
            // interval counts once. 250 ms at FuelSpeed 4 adds 1.0.
            const double seconds = MsBetween(lane.RefuelDay, lane.RefuelMs, m_today, m_now) / 1000.0;
            lane.Fuel = static_cast<float>(lane.Fuel + seconds * settings.FuelSpeed);
            if (lane.OutOfFuel) {
                lane.OutOfFuel = false;
                signals.Switch(TSessionSignal::OutOfFuel, n, false);
            }
            if (lane.Fuel > m_session.FuelWarnLevel2 && lane.LowFuelWarningOn) {
                lane.LowFuelWarningOn = false;
                signals.Switch(TSessionSignal::LowFuelWarning, n, false);
            }
            lane.Fuel = std::min(lane.Fuel, static_cast<float>(settings.TotalFuel));
            m_services.View.FuelChanged(n);
            lane.RefuelDay = m_today;
            lane.RefuelMs = m_now;
        }
    }
}

void TSessionEngine::FuelChecks()
{
    const TKVGlobals& settings = m_sources.Settings;
    ISessionSignals& signals = m_services.Signals;
    ISessionSounds& sounds = m_services.Sounds;
    bool totalsChanged = false;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = m_session.Lanes(n);
        // Fuel is judged only on lanes that crossed start/finish this pass.
        if (!lane.Running || !m_sf[Index(n)])
            continue;
        if (lane.Fuel <= 0.0f) {
            sounds.Play(SoundEvent::OutOfFuel, n);
            if (lane.LowFuelWarningOn) {
                lane.LowFuelWarningOn = false;
                signals.Switch(TSessionSignal::LowFuelWarning, n, false);
            }
            switch (settings.EmptyAction) {
            case kOutOfFuelDisqualify:
                // LaneEnd plays only when no out-of-fuel sound is set, so both never play.
                if (!sounds.HasSound(SoundEvent::OutOfFuel, n))
                    sounds.Play(SoundEvent::LaneEnd, n);
                FinishLane(n);
                // Set after FinishLane, so the finished lane's total is this fixed value and not
                // its driven time.
                lane.TotalTime = kOutOfFuelTotal;
                totalsChanged = true;
                break;
            case kOutOfFuelTimePenalty:
                lane.AddToTotalTime(static_cast<int64_t>(settings.EmptyPenaltyTime) * 1000);
                totalsChanged = true;
                break;
            case kOutOfFuelPowerOff:
                // RefuelTimeoutStep lifts the cut EmptyLPTTime seconds after this moment, and
                // refuelling lifts it earlier.
                signals.Switch(TSessionSignal::OutOfFuel, n, true);
                lane.OutOfFuel = true;
                lane.OutOfFuelDay = m_today;
                lane.OutOfFuelMs = m_now;
                break;
            default:
                break;
            }
        } else if (lane.Fuel < m_session.FuelWarnLevel2 && !lane.LowFuelWarningOn) {
            lane.LowFuelWarningOn = true;
            sounds.Play(SoundEvent::LowFuelWarning, n);
            signals.Switch(TSessionSignal::LowFuelWarning, n, true);
        }
    }
    // The lap sorted the standings before its penalty was known.
    if (totalsChanged) {
        SortStandingsOfMode();
        m_services.View.StandingsChanged();
    }
}

void TSessionEngine::RefuelTimeoutStep()
{
    // Nothing happens until the signals report their outputs have been written.
    if (!m_fuelOn || !m_services.Signals.OutputsWritten())
        return;
    int32_t today, now;
    m_time.CurrentDayAndMs(today, now);
    const int64_t powerOff = static_cast<int64_t>(m_sources.Settings.EmptyLPTTime) * 1000;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = m_session.Lanes(n);
        if (lane.OutOfFuel && MsBetween(lane.OutOfFuelDay, lane.OutOfFuelMs, today, now) >= powerOff) {
            m_services.Sounds.Play(SoundEvent::EndOutOfFuelPenalty, n);
            lane.OutOfFuel = false;
            m_services.Signals.Switch(TSessionSignal::OutOfFuel, n, false);
        }
    }
}

void TSessionEngine::ReleaseOutOfFuelLanes()
{
    if (!m_fuelOn)
        return;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TTimingLaneData& lane = m_session.Lanes(n);
        if (lane.OutOfFuel) {
            lane.OutOfFuel = false;
            m_services.Signals.Switch(TSessionSignal::OutOfFuel, n, false);
        }
    }
}

// --- Timers and track calls --------------------------------------------------

void TSessionEngine::TimeLimitTimerTick()
{
    if (!m_timeLimitTimer)
        return;
    // LimitValue counts down in milliseconds. The view is told only while it is not negative.
    m_session.LimitValue = CheckedSub(m_session.LimitValue, m_timeLimitTimer->Interval());
    if (m_session.LimitValue >= 0)
        m_services.View.LimitChanged();
    if (m_session.LimitValue > 0)
        return;
    const uint8_t extra = m_sources.Settings.ExtraTime;
    // The first expiry with ExtraTime set starts the extra time and fires RaceEnd. The next expiry
    // runs the end below; ExtraTime 5 gives one more tick of 5000 ms.
    if (!m_extraTime && extra > 0) {
        m_timeLimitTimer->SetInterval(extra * 1000);
        m_extraTime = true;
        m_services.Signals.Fire(TSessionSignal::RaceEnd);
        return;
    }
    // Practice and elimination finish every running lane. Next-finish races only mark the end, so
    // lanes finish on their next lap. Other races finish all lanes at once.
    if (m_session.Mode == kModePractice || m_session.Mode == kModeElimination) {
        for (int n = 1; n <= kSessionLaneCount; ++n)
            if (m_session.Lanes(n).Running) {
                m_services.Sounds.Play(SoundEvent::LaneEnd, n);
                FinishLane(n);
            }
        CheckAllLanesFinished();
    } else if (m_session.RaceEndMode == kRaceEndNextFinish) {
        m_session.EndReached = true;
    } else {
        FinishAllLanes();
        CheckAllLanesFinished();
    }
}

void TSessionEngine::KeepAliveTimerTick()
{
    m_services.Inputs.TimerTick();
}

void TSessionEngine::TrackCallKey(int lane)
{
    // Called only to throw on a bad lane number.
    Index(lane);
    if (m_trackCall)
        return;
    BeginTrackCall(lane);
}

void TSessionEngine::BeginTrackCall(int lane)
{
    // Ignored before the start, during a call, and while a call is resuming.
    if (m_resuming || !m_started || m_trackCall)
        return;
    m_trackCall = true;
    m_trackCallLane = lane;
    // The time limit does not run during a track call.
    if (m_timeLimitTimer)
        m_timeLimitTimer->SetEnabled(false);
    m_time.CurrentDayAndMs(m_trackCallDay, m_trackCallMs);
    m_services.Signals.Fire(TSessionSignal::TrackCallBegin);
    const uint8_t extra = m_sources.Settings.ExtraTime;
    // ExtraTime also sets the delay before the restart; 0 restarts straight away.
    if (extra > 0)
        m_trackCallTimer = m_services.Timers.Create(extra * 1000, [this] { TrackCallDelayTick(); });
    else
        EndTrackCall(lane);
}

void TSessionEngine::TrackCallDelayTick()
{
    if (m_resuming)
        return;
    m_trackCallTimer.reset();
    EndTrackCall(m_trackCallLane);
}

void TSessionEngine::EndTrackCall(int /*lane*/)
{
    // Set first, so the lights' wait neither marks jump starts nor lets a new track call begin.
    m_resuming = true;
    // Polling while waiting keeps the connection serviced and lost lines reported.
    m_services.View.WaitForReady([this] {
        if (Hardware())
            m_services.Inputs.Poll();
    });
    // Flushing before and after the lights drops every pass made while the track was halted.
    if (Hardware())
        m_services.Inputs.Flush();
    RunStartingLights();
    m_services.Sounds.Play(SoundEvent::Start, 1);
    m_services.Signals.Fire(TSessionSignal::TrackCallEnd);
    if (Hardware())
        m_services.Inputs.Flush();
    int32_t today, now;
    m_time.CurrentDayAndMs(today, now);
    // The pause runs from the call's start to now. It goes into each lane's lap correction, each
    // armed split's correction, and the out-of-fuel and refuel moments, so none of those clocks
    // counts the pause.
    const int32_t pause = MsBetween(m_trackCallDay, m_trackCallMs, today, now);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = Index(n);
        TTimingLaneData& laneData = m_session.Lanes(n);
        m_laneCorrection[l] = CheckedAdd(m_laneCorrection[l], pause);
        for (size_t s = 0; s < kSessionSplitCount; ++s)
            if (m_splitArmed[l][s])
                m_splitCorrection[l][s] = CheckedAdd(m_splitCorrection[l][s], pause);
        if (laneData.OutOfFuel)
            AddMsWrapped(laneData.OutOfFuelDay, laneData.OutOfFuelMs, pause);
        if (laneData.RefuelWaiting || laneData.Refuelling)
            AddMsWrapped(laneData.RefuelDay, laneData.RefuelMs, pause);
    }
    if (m_timeLimitTimer)
        m_timeLimitTimer->SetEnabled(true);
    m_resuming = false;
    m_trackCall = false;
}

void TSessionEngine::ClearLaneCorrections()
{
    m_laneCorrection.fill(0);
    for (auto& c : m_splitCorrection)
        c.fill(0);
}

int32_t TSessionEngine::WaitDetectingJumpStarts(int32_t ms)
{
    const uint8_t mode = m_sources.Settings.JumpStartAction;
    return m_time.WaitMs(ms, [this, mode] {
        m_services.Pump.ProcessMessages();
        // The start/finish flags are cleared before each read, so a pass is seen only on the tick
        // that read it. A lane's first pass marks a jump start once.
        m_sf.fill(false);
        ReadInputsByKind();
        if (m_resuming)
            return;
        if (mode != kJumpStartNone) {
            for (int n = 1; n <= kSessionLaneCount; ++n) {
                const size_t l = Index(n);
                if (m_sf[l] && !m_jumpStart[l]) {
                    m_jumpStart[l] = true;
                    m_services.Sounds.Play(SoundEvent::JumpStart, n);
                    if (mode == kJumpStartPenalty)
                        m_services.Signals.Switch(TSessionSignal::JumpStart, n, true);
                }
            }
        } else if (Hardware()) {
            // Passes during the lights are not taken as anything.
            for (int box = 0; box < kRacecontrolBoxes; ++box)
                for (int input = 0; input < kBoxInputs; ++input)
                    m_services.Inputs.ClearEventNew(box, input);
        }
    });
}

// --- From the window ---------------------------------------------------------

bool TSessionEngine::BreakClick()
{
    if (!m_inProgress)
        return false;
    // A break is noted only if the loop is not already stopping. Clicks with no session in
    // progress return false.
    if (!m_stop && !m_break)
        m_break = true;
    m_services.View.ClosePracticeLaneSetup();
    m_inProgress = false;
    return true;
}

void TSessionEngine::ResetLaneBests(int n)
{
    Index(n);
    // Bests are reset only in practice and never during a track call.
    if (m_session.Mode != kModePractice || m_trackCall)
        return;
    m_session.Lanes(n).ClearBests();
    m_services.View.LaneBestsReset(n);
}

void TSessionEngine::ApplyPracticeLaneChanges(const TLaneMaterials& materials)
{
    TLaneFlagSet changed{};
    bool any = false;
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& lane = m_session.Lanes(n);
        // Only active lanes whose material changed are restarted.
        changed[Index(n)] = lane.Active && lane.Material != materials[Index(n)];
        any = any || changed[Index(n)];
    }
    if (!any)
        return;
    for (int n = 1; n <= kSessionLaneCount; ++n)
        if (changed[Index(n)])
            FinishLane(n);
    // The changed lanes' results are closed before their data is cleared.
    m_results.FinishSession(changed);

    int32_t today, now;
    m_time.CurrentDayAndMs(today, now);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const size_t l = Index(n);
        if (!changed[l])
            continue;
        TTimingLaneData& lane = m_session.Lanes(n);
        lane.StartAfresh();
        lane.Running = lane.Active;
        lane.LapStartDay = today;
        lane.Material = materials[l];
        lane.SetupRecord = LaneSetupRecord(m_session.Track->FastLaps, m_session.Mode, n, materials[l]);
        // The lane starts afresh, so all its splits are armed again.
        m_splitArmed[l].fill(true);
        // A pass from before the change is not the new start.
        if (Hardware() && IsBoxInput(m_setup.SFChannel(n)))
            m_services.Inputs.ClearEventNew(m_setup.LaneBox[l], m_setup.SFChannel(n));
        // A restarted lane's power is switched on again.
        SetLanePower(n, false);
    }
    SortStandingsOfMode();
    m_services.View.LanesRestarted(changed);
    m_services.View.StandingsChanged();
}

} // namespace kv
