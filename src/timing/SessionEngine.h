#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "timing/SessionServices.h"
#include "timing/TimingSession.h"
#include "timinghw/RandomLapGenerator.h"
#include "timinghw/TimingInputSetupData.h"

// One timing session from its preparation to its stored results, run as a
// busy loop: every pass reads the lanes' inputs, counts laps, splits and
// fuel, applies the end rules of its kind, and lets the window handle what
// came in meanwhile (clicks, keys and timers act only between two passes).
// Practice, simple races, club-race heats and knock-out heats each have
// their own loop.

namespace kv {

class TGMA;
class TMasterData;
class TSessionResults;
class TTimeBase;
class TTracks;

struct TSessionServices {
    ILaneInputs& Inputs;
    ISessionSignals& Signals;
    ISessionSounds& Sounds;
    ISessionTimers& Timers;
    IStartingLights& Lights;
    IMessagePump& Pump;
    ISessionView& View;
};

struct TSessionEngineSources {
    const TKVGlobals& Settings;
    const TTimingAllInputSetups& InputSetups;
    const TTracks& Tracks;
    TMasterData& MasterData;
    const TGMA& Gma;
};

// Jump-start rules.
constexpr uint8_t kJumpStartNone = 0;
constexpr uint8_t kJumpStartDisqualify = 1;
constexpr uint8_t kJumpStartPenalty = 2;

// What an empty tank brings.
constexpr uint8_t kOutOfFuelDisqualify = 0;
constexpr uint8_t kOutOfFuelTimePenalty = 1;
constexpr uint8_t kOutOfFuelPowerOff = 2;

// Input kinds of the settings.
constexpr uint8_t kTimingInputHardware = 0;
constexpr uint8_t kTimingInputRandom = 1;

constexpr int32_t kKeepAliveIntervalMs = 3000;

// The port pins a session watches: the split, refuel and track-call
// sensors of the set-up that sit on port pins, each once.
std::vector<TPortPin> PortPinsOf(const TTimingInputSetup& setup);

// The colour of a lane's fuel gauge.
TColor FuelGaugeColour(float fuel, float warnLevel1, float warnLevel2);

class TSessionEngine {
public:
    TSessionEngine(TTimeBase& time, TTimingSessionData& session, TSessionResults& results,
                   TSessionServices services, TSessionEngineSources sources);
    ~TSessionEngine();
    TSessionEngine(const TSessionEngine&) = delete;
    TSessionEngine& operator=(const TSessionEngine&) = delete;

    // Runs the set-up session to its end and stores its results. Returns
    // false when too few lanes are active (nothing else happened then).
    bool RunTimingSession();

    // From the window, between two passes.
    // Break or Esc: true when it stopped the session in progress; false
    // when no session is in progress (the window then closes).
    bool BreakClick();
    // F5..F12: a track call of lane 1..8; ignored while one is pending.
    void TrackCallKey(int lane);
    // Shift+F5..F12 in practice: the lane's bests start afresh.
    void ResetLaneBests(int lane);
    // The practice lane set-up was left with OK: the lanes whose material
    // changed are stored so far and start afresh with the new material.
    // (Their mileage so far is booked by the lane set-up itself.)
    void ApplyPracticeLaneChanges(const TLaneMaterials& materials);

    // Called by the starting lights for each of their waits.
    int32_t WaitDetectingJumpStarts(int32_t ms);

    // Run state, for the window.
    bool InProgress() const { return m_inProgress; }
    bool Started() const { return m_started; }
    bool Stopped() const { return m_stop; }
    bool BreakRequested() const { return m_break; }
    bool ExtraTimeRunning() const { return m_extraTime; }
    bool TrackCallPending() const { return m_trackCall; }
    int TrackCallLane() const { return m_trackCallLane; }
    bool FuelOn() const { return m_fuelOn; }
    bool JumpStarted(int lane) const { return m_jumpStart[Index(lane)]; }
    bool LapCountedThisPass(int lane) const { return m_sf[Index(lane)]; }

private:
    static size_t Index(int lane);

    // Preparation, start and end.
    bool Prepare();
    void StartTimingSession();
    void AfterLoop();
    void OpenLaneInputs();
    void CloseLaneInputs();
    void RunStartingLights();
    void FinishLane(int lane);
    void SetLanePower(int lane, bool off);
    void CheckAllLanesFinished();
    void FinishAllLanes();

    // Loops.
    void PracticePollLoop();
    void RacePollLoop();
    void EliminationPollLoop();
    bool LoopGoesOn() const { return !m_stop && !m_break; }

    // One pass.
    void PollStep();
    void DetectLaps();
    void ReadLaneInputs();
    void RandomLaneInputs();
    void ReadInputsByKind();
    void CheckTrackCallInputs();
    // Takes the pin's activity since the last pass (timinghw/PortInputLatch.h).
    std::optional<TPinActivity> PortInput(uint8_t kind, int32_t port, uint8_t mask, bool activeHigh, int64_t nowMs);
    void EvaluateLane(int n);
    void CountLap(int n, uint32_t stamp, int32_t lapTime);
    void TakeSplits(int n);
    void ClearPassFlags(int n);
    std::optional<int32_t> Elapsed(int32_t fromDay, uint32_t fromStamp, uint32_t toStamp) const;
    void SortStandingsOfMode();

    // Fuel.
    void RefuelStep();
    void RefuelTimeoutStep();
    void FuelChecks();
    void ReleaseOutOfFuelLanes();

    // Timers and track calls.
    void TimeLimitTimerTick();
    void KeepAliveTimerTick();
    void TrackCallDelayTick();
    void BeginTrackCall(int lane);
    void EndTrackCall(int lane);
    void ClearLaneCorrections();

    bool Hardware() const { return m_hardware; }
    void Now();

    TTimeBase& m_time;
    TTimingSessionData& m_session;
    TSessionResults& m_results;
    TSessionServices m_services;
    TSessionEngineSources m_sources;

    TTimingInputSetup m_setup;
    bool m_hardware = true;
    bool m_fuelOn = false;
    float m_scale = 1.0f;
    TRandomLapGenerator m_random;

    bool m_stop = false;
    bool m_break = false;
    bool m_inProgress = false;
    bool m_started = false;
    bool m_extraTime = false;
    bool m_trackCall = false;
    bool m_resuming = false;
    int m_trackCallLane = 0;
    int32_t m_startDay = 0;
    int32_t m_startMs = 0;
    int32_t m_trackCallDay = 0;
    int32_t m_trackCallMs = 0;
    std::array<bool, kSessionLaneCount> m_jumpStart{};
    std::array<int32_t, kSessionLaneCount> m_laneCorrection{};
    std::array<std::array<int32_t, kSessionSplitCount>, kSessionLaneCount> m_splitCorrection{};
    std::unique_ptr<ISessionTimer> m_timeLimitTimer;
    std::unique_ptr<ISessionTimer> m_trackCallTimer;
    std::unique_ptr<ISessionTimer> m_keepAliveTimer;

    // Per pass; after DetectLaps the S/F flag stays set only for a counted lap.
    std::array<bool, kSessionLaneCount> m_sf{};
    std::array<uint32_t, kSessionLaneCount> m_sfStamp{};
    std::array<std::array<bool, kSessionSplitCount>, kSessionLaneCount> m_split{};
    std::array<std::array<uint32_t, kSessionSplitCount>, kSessionLaneCount> m_splitStamp{};
    std::array<std::array<bool, kSessionSplitCount>, kSessionLaneCount> m_splitArmed{};
    std::array<std::array<bool, kRefuelInputs>, kSessionLaneCount> m_refuel{};
    int32_t m_today = 0;
    int32_t m_now = 0;
};

} // namespace kv
