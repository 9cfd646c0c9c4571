#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "timing/PolledTimers.h"
#include "timing/SessionServices.h"
#include "timing/ui/SessionSources.h"

class QAbstractEventDispatcher;
class QWidget;

namespace kv {

class ISerialPorts;
class IStartingLightPictures;
class TAllTimingOutputConfigurations;
class TGMA;
class TKVGlobals;
class TMasterData;
class TPortAccess;
class TRacecontrolConnection;
class TRacecontrolLaneInputs;
class TPatternSessionSounds;
class TSessionEngine;
class TSaveLaptimesWindow;
class TSessionDatabaseExport;
class TSessionResults;
class TSoundOutput;
class TTimeBase;
class TTimingAllInputSetups;
class TTimingSessionData;
class TTimingSessionDialog;
class TTimingSoundPatterns;
class TTracks;

// The longest a pass of the session loop waits for input or for the next
// due time before it runs again: far below a lap, and the output signals'
// resets and the timers are that late at most. Box words and port edges
// carry the time they happened, so a wait changes no lap time.
constexpr int32_t kSessionIdleWaitMs = 4;

// How long the port reader of a session rests between two samples.
constexpr std::chrono::microseconds kPortReaderRest{500};
// The nice level the port reader asks for where real-time is not allowed.
constexpr int kPortReaderNice = -10;

// The message pump of a running session on the GUI thread: each pass of
// the session loop lets Qt deliver what came in (clicks, keys, repaints)
// and then runs the session timers that are due, so every handler acts
// between two passes and none while a pass runs. Before that it waits, at
// most the idle wait, until something comes in (a box's bytes, a click, a
// port edge the session's port reader latched and woke it for) or a timer
// or input is due, so a session leaves the machine's cores alone.
class TQtSessionPump final : public IMessagePump {
public:
    explicit TQtSessionPump(TPolledSessionTimers& timers);

    void ProcessMessages() override;

    // The longest wait in ms; 0: the loop never waits.
    void SetIdleWait(int32_t ms) { m_idleWaitMs = ms; }
    int32_t IdleWait() const { return m_idleWaitMs; }
    // Milliseconds until input is due that no event announces (bytes
    // already taken in, a simulated box's next word); nullopt: none.
    void SetInputDue(std::function<std::optional<int64_t>()> due) { m_inputDue = std::move(due); }
    // Ends a wait going on, or the next one; may be called from any thread.
    std::function<void()> Waker() const;

    // Run after every pass (a test's or benchmark's manual clock moves here).
    void SetPassHook(std::function<void()> hook) { m_passHook = std::move(hook); }
    int64_t Passes() const { return m_passes; }
    // Passes that waited, and of those the ones whose wait ran out.
    int64_t Waits() const { return m_waits; }
    int64_t WaitsRunOut() const { return m_waitsRunOut; }
    // How long the last pass that waited meant to wait at most, in ms.
    int64_t LastWaitMs() const { return m_lastWaitMs; }

private:
    void WaitForInput();

    TPolledSessionTimers& m_timers;
    QAbstractEventDispatcher* m_dispatcher;
    int32_t m_idleWaitMs = kSessionIdleWaitMs;
    std::function<std::optional<int64_t>()> m_inputDue;
    std::function<void()> m_passHook;
    int64_t m_passes = 0;
    int64_t m_waits = 0;
    int64_t m_waitsRunOut = 0;
    int64_t m_lastWaitMs = 0;
};

// The starting lights of a real start: the starting-lights window runs
// its sequence with the session's jump-start-detecting wait and is gone at
// the start.
class TWindowStartingLights final : public IStartingLights {
public:
    // `folder` holds the pictures "SLOn.jpg" and "SLOff.jpg".
    TWindowStartingLights(QWidget* owner, std::string folder, const TProgramSessionSources& sources)
        : m_owner(owner), m_folder(std::move(folder)), m_sources(sources)
    {
    }
    void Run(const std::function<int32_t(int32_t ms)>& wait) override;

private:
    QWidget* m_owner;
    std::string m_folder;
    const TProgramSessionSources& m_sources;
};

// Where a program session takes its time, box lines and ports from (the
// program's own, or a test's manual clock and simulated boxes).
struct TSessionPlatform {
    TTimeBase& Time;
    ISerialPorts* SerialLines = nullptr;
    const TPortAccess& Ports;
    // The starting lights; nullptr: the starting-lights window.
    IStartingLights* Lights = nullptr;
    // Run after every pass of the session loop (a test's manual clock moves here).
    std::function<void()> PassHook{};
    // Told of every output signal the session fires, after it went out.
    std::function<void(const TSignalFiring&)> SignalWatch{};
    // The longest a pass waits for input (TQtSessionPump); 0 where a
    // manual clock moves by passes and waiting would only take real time.
    int32_t IdleWaitMs = kSessionIdleWaitMs;
};

// A signal watch for TSessionPlatform that tells `power` when a track call
// takes the track's power away (TrackCallBegin) and when it is back (every
// other session-wide signal: the call's end, a session's start and end).
std::function<void(const TSignalFiring&)> TrackPowerWatch(std::function<void(bool on)> power);

// Everything one session of the program needs around its engine: the
// Racecontrol connection on the current input set-up, the configured
// output signals and sound pattern, the timers, the Qt pump, the results
// storage and the session window as the engine's view.
class TProgramSession {
public:
    TProgramSession(TTimingSessionDialog& window, TTimingSessionData& session, const TSessionPlatform& platform,
                    const TProgramSessionSources& sources);
    ~TProgramSession();
    TProgramSession(const TProgramSession&) = delete;
    TProgramSession& operator=(const TProgramSession&) = delete;

    // Shows the window (not modal) and runs the session to its stored
    // results. An error ends the session where it stood: it is shown, the
    // lane inputs are closed and the window can be closed. False when the
    // session did not run to its end: too few lanes, or that error.
    bool Run();

    TSessionEngine& Engine() { return *m_engine; }
    TQtSessionPump& Pump() { return m_pump; }
    TRacecontrolLaneInputs& LaneInputs() { return *m_inputs; }

private:
    // A box line went away mid-session: one message on the window, no wait.
    void ShowLineLost(int com);

    TTimingSessionDialog& m_window;
    TTimingSessionData& m_session;
    const TProgramSessionSources& m_sources;
    std::unique_ptr<TRacecontrolConnection> m_connection;
    std::unique_ptr<TRacecontrolLaneInputs> m_inputs;
    std::unique_ptr<ISessionSignals> m_signals;
    std::unique_ptr<TPatternSessionSounds> m_sounds;
    TPolledSessionTimers m_timers;
    TQtSessionPump m_pump;
    int32_t m_idleWaitMs;
    std::unique_ptr<IStartingLights> m_ownLights;
    std::unique_ptr<TSaveLaptimesWindow> m_saving;
    std::unique_ptr<TSessionResults> m_results;
    std::unique_ptr<TSessionEngine> m_engine;
};

} // namespace kv
