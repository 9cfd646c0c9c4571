#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "masterdata/MasterData.h"
#include "model/Tracks.h"
#include "support/ManualClock.h"
#include "support/ScriptedResponder.h"
#include "timing/PolledTimers.h"
#include "timing/SessionEngine.h"
#include "timing/SessionExport.h"
#include "timing/SessionResults.h"
#include "timing/SessionServices.h"
#include "timing/SessionSetup.h"
#include "timing/TimingSession.h"
#include "support/ScopedMessageTable.h"

// Whole sessions on a manual clock: a scripted box and ports, recording
// signals, sounds and view, timers fired by the pump. Every pass of a loop
// moves the clock (1 ms, or up to the next scripted moment when the step
// is larger), so a session's course depends on the script alone.

namespace kv::test {

// Box clocks tick 4.8 times per ms from `baseStamp` at the rig's origin.
class ScriptedLaneInputs final : public ILaneInputs {
public:
    ScriptedLaneInputs(const IClock& clock, int64_t originMs, uint32_t baseStamp);

    // A pass on (box, input) at `atMs` after the origin, stamped with the box time then.
    void Event(int64_t atMs, int box, int input);
    void EventStamped(int64_t atMs, int box, int input, uint32_t stamp);
    // The byte of a port from `atMs` on.
    void Port(int64_t atMs, int32_t port, uint8_t value);
    uint32_t StampAt(int64_t atMs) const;
    // The first scripted moment after `afterMs` (ms after the origin), if any.
    std::optional<int64_t> NextMoment(int64_t afterMs) const;
    // Forgets the events not yet sent (those of a session that has ended).
    void DropPending() { m_next = m_events.size(); }

    void Open() override { ++opens; }
    void Close() override { ++closes; }
    void Poll() override;
    void Flush() override;
    void TimerTick() override { ++timerTicks; }
    bool EventNew(int box, int input) const override { return m_new[Key(box, input)]; }
    uint32_t EventValue(int box, int input) const override { return m_value[Key(box, input)]; }
    void ClearEventNew(int box, int input) override { m_new[Key(box, input)] = false; }
    uint32_t BoxTime(int box) const override;
    std::optional<uint8_t> ReadPort(int32_t port) const override;
    // With `latchPorts`, the watched pins are latched as a reader thread
    // would: every scripted change is seen at its moment, however far
    // apart the passes are.
    void WatchPorts(const std::vector<TPortPin>& pins) override;
    std::optional<TPinActivity> TakePortInput(const TPortPin& pin, int64_t nowMs) override;

    bool portAccess = true;
    bool latchPorts = false;
    std::vector<TPortPin> watched;
    int opens = 0, closes = 0, polls = 0, flushes = 0, timerTicks = 0;

private:
    struct TEvent {
        int64_t atMs;
        int box, input;
        uint32_t stamp;
    };
    struct TPortChange {
        int64_t atMs;
        int32_t port;
        uint8_t value;
    };
    static size_t Key(int box, int input) { return static_cast<size_t>(box * 4 + input); }
    int64_t NowMs() const;
    std::optional<uint8_t> ReadPortAt(int32_t port, int64_t atMs) const;
    void CatchUpLatch();

    const IClock& m_clock;
    int64_t m_origin;
    uint32_t m_base;
    std::vector<TEvent> m_events;
    size_t m_next = 0;
    std::vector<TPortChange> m_ports;
    std::array<bool, 16> m_new{};
    std::array<uint32_t, 16> m_value{};
    std::unique_ptr<TPortInputLatch> m_latch;
    int64_t m_sampledTo = 0;
    int64_t m_sampleAt = 0;
};

class RecordingSignals final : public ISessionSignals {
public:
    void Fire(const TSignalFiring& firing) override { fired.push_back(firing); }
    bool OutputsWritten() const override { return outputsWritten; }
    void ClearPending() override { ++cleared; }
    void ProcessDue() override { ++processed; }
    void FlushPending() override { ++flushed; }
    using ISessionSignals::Fire;

    int Count(TSessionSignal s, int lane = -1) const;
    int Count(TSessionSignal s, int lane, bool on) const;

    bool outputsWritten = true;
    std::vector<TSignalFiring> fired;
    int cleared = 0, processed = 0, flushed = 0;
};

class RecordingSounds final : public ISessionSounds {
public:
    void Play(int event, int lane) override { played.emplace_back(event, lane); }
    bool HasSound(int event, int lane) const override
    {
        return allConfigured || configured.count({event, lane}) > 0;
    }
    // The sounds played for one lane, in order.
    std::vector<int> Of(int lane) const;
    int Count(int event, int lane = -1) const;

    bool allConfigured = true;
    std::set<std::pair<int, int>> configured;
    std::vector<std::pair<int, int>> played;
};

class ScriptedLights final : public IStartingLights {
public:
    void Run(const std::function<int32_t(int32_t)>& wait) override
    {
        ++runs;
        for (const int32_t ms : waits)
            wait(ms);
    }
    int32_t Total() const
    {
        int32_t t = 0;
        for (const int32_t ms : waits)
            t += ms;
        return t;
    }
    std::vector<int32_t> waits{1000, 1000, 1000};
    int runs = 0;
};

class ScriptedPump final : public IMessagePump {
public:
    ScriptedPump(ManualClock& clock, int64_t originMs, TPolledSessionTimers& timers, ScriptedLaneInputs& inputs)
        : m_clock(clock), m_origin(originMs), m_timers(timers), m_inputs(inputs)
    {
    }
    void ProcessMessages() override;
    // An action at `atMs` after the origin, run once by the first pump at or after it.
    void At(int64_t atMs, std::function<void()> action) { m_actions.insert({atMs, std::move(action)}); }
    int64_t NowMs() const { return m_clock.MonotonicMs() - m_origin; }

    // Largest move of the clock per pass; the clock stops at scripted moments.
    int64_t stepMs = 1;
    int64_t passes = 0;

private:
    ManualClock& m_clock;
    int64_t m_origin;
    TPolledSessionTimers& m_timers;
    ScriptedLaneInputs& m_inputs;
    std::multimap<int64_t, std::function<void()>> m_actions;
};

class RecordingView final : public ISessionView {
public:
    explicit RecordingView(IMessagePump& pump) : m_pump(pump) {}

    void HideLaneControls() override { calls.push_back("HideLaneControls"); }
    void CloseAsByCloseButton() override { calls.push_back("Close"); }
    void PrepareSession() override { calls.push_back("Prepare"); }
    void PlaceControls() override { calls.push_back("Place"); }
    bool FuelGaugesVisible() const override { return fuelGaugesVisible; }
    void LimitChanged() override { ++limitChanges; }
    void SessionStarting() override { calls.push_back("Starting"); }
    void SessionStarted() override { calls.push_back("Started"); }
    void LanePowerChanged(int lane, bool off) override { power[static_cast<size_t>(lane - 1)] = !off; }
    void LapCounted(int lane) override { ++lapsShown; }
    void StandingsChanged() override
    {
        ++standingsChanges;
        if (standingsShown)
            standingsShown();
    }
    void LaneBestsReset(int lane) override { calls.push_back("BestsReset" + std::to_string(lane)); }
    void WaitForReady(const std::function<void()>& poll) override;
    void ClosePracticeLaneSetup() override { calls.push_back("ClosePracticeLaneSetup"); }
    std::optional<TLaneMaterials> TakePracticeLaneChanges() override
    {
        return std::exchange(laneChanges, std::nullopt);
    }
    void SessionStopping() override { calls.push_back("Stopping"); }
    void ShowLapTimeEditor() override
    {
        calls.push_back("LapTimeEditor");
        if (editLaps)
            editLaps();
    }
    void SessionEnded() override { calls.push_back("Ended"); }

    bool fuelGaugesVisible = true;
    int32_t readyDelayMs = 2000;
    std::optional<TLaneMaterials> laneChanges;
    std::function<void()> editLaps;
    // Sees the standings as each report shows them.
    std::function<void()> standingsShown;
    std::vector<std::string> calls;
    std::array<bool, kSessionLaneCount> power{};
    int limitChanges = 0, lapsShown = 0, standingsChanges = 0;

private:
    IMessagePump& m_pump;
};

// A database that keeps the rows in memory and fails where told.
class MemoryDatabase final : public ISessionDatabase {
public:
    std::unique_ptr<ISessionExportTable> Open(const std::string& file, const std::string& table) override;

    std::vector<TExportTarget> opened;
    std::vector<TExportRow> rows;      // rows kept (appended before a close)
    int closes = 0;
    bool failOpen = false;
    int failAtRow = 0;                 // 1-based; 0 never
};

// The built-in texts in English in place of the program's, and the
// model's program-wide lists (catalogue, display configurations) afresh.
class EnglishMessages {
public:
    EnglishMessages();
    ~EnglishMessages();
    EnglishMessages(const EnglishMessages&) = delete;
    EnglishMessages& operator=(const EnglishMessages&) = delete;

private:
    kv::test::ScopedMessageTable m_saved;
};

// Lane n is wired to box (n - 1) / 4, input (n - 1) % 4.
constexpr int BoxOfLane(int lane) { return (lane - 1) / 4; }
constexpr int InputOfLane(int lane) { return (lane - 1) % 4; }

class SessionRig {
public:
    explicit SessionRig(uint32_t baseStamp = 1000000, double wallNow = 45000.5);
    ~SessionRig();

    // Mode and set-up: lanes 1..laneCount valid on the default track with
    // `laneCount` lanes, driver n and car n on lane n.
    void Setup(uint8_t mode, int laneCount, const std::function<void(TSessionSetupRecord&)>& adjust = {});
    bool Run() { return engine.RunTimingSession(); }

    // Moments are ms after the session start (the end of the lights).
    int64_t Start() const { return m_origin + heatOrigin + lights.Total(); }
    void Pass(int lane, int64_t atMs)
    {
        inputs.Event(heatOrigin + lights.Total() + atMs, BoxOfLane(lane), InputOfLane(lane));
    }
    // Passes of a lane at the start plus the given lap times (the first
    // pass only starts its clock).
    void Laps(int lane, int64_t firstPassMs, const std::vector<int32_t>& lapTimes);
    void At(int64_t atMs, std::function<void()> action)
    {
        pump.At(heatOrigin + lights.Total() + atMs, std::move(action));
    }
    int64_t NowAfterStart() const { return pump.NowMs() - heatOrigin - lights.Total(); }
    // Moments of the next session count from now (races run several).
    void NextSession()
    {
        inputs.DropPending();
        heatOrigin = pump.NowMs();
    }

    TTimingLaneData& Lane(int n) { return session.Lanes(n); }
    TTrack& Track() { return tracks.Items(1); }

    EnglishMessages messages;
    ScriptedResponder ui;
    ManualTimeBase time;
    int64_t m_origin;
    int64_t heatOrigin = 0;
    TKVGlobals settings;
    TMasterData master{"Unknown"};
    TTracks tracks;
    TTimingAllInputSetups setups;
    TTimingSessionData session;
    ScriptedLaneInputs inputs;
    RecordingSignals outputs;   // the output signals ("signals" is a word of Qt's)
    RecordingSounds sounds;
    TPolledSessionTimers timers;
    ScriptedLights lights;
    ScriptedPump pump;
    RecordingView view;
    MemoryDatabase database;
    TSessionDatabaseExport exporter;
    TSessionResults results;
    TSessionEngine engine;
};

} // namespace kv::test
