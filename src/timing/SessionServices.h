#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/MaterialSet.h"
#include "timing/TimingSession.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortInputLatch.h"
#include "timinghw/TimingSound.h"

// What a running session uses of the world around it. The session engine
// is plain C++ on the program's time base; the window, the hardware, the
// output signals, the sounds, the starting lights and the timers reach it
// through these interfaces, so a test can run whole sessions on a manual
// clock with scripted inputs.

namespace kv {

// The lane inputs: the Racecontrol boxes' event tables (box 0..3, input
// 0..3), their clocks, and the port pins of split, refuel and track-call
// sensors.
class ILaneInputs {
public:
    virtual ~ILaneInputs() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Reads what the boxes sent since the last call.
    virtual void Poll() = 0;
    // Polls a while, then forgets every event.
    virtual void Flush() = 0;
    // The keep-alive, every 3 s with box input.
    virtual void TimerTick() = 0;
    virtual bool EventNew(int box, int input) const = 0;
    virtual uint32_t EventValue(int box, int input) const = 0;
    virtual void ClearEventNew(int box, int input) = 0;
    // The box's current 32-bit tick count (4.8 ticks per ms).
    virtual uint32_t BoxTime(int box) const = 0;
    // The byte at a port address; nullopt without port access.
    virtual std::optional<uint8_t> ReadPort(int32_t port) const = 0;
    // The port pins of the session's sensors, watched from now until Close.
    virtual void WatchPorts(const std::vector<TPortPin>& /*pins*/) {}
    // Whether the pin was active since it was last taken (a pulse between
    // two passes included), and since when on the time base's monotonic
    // clock; nullopt when it was not. Without a watch: the pin as read now.
    virtual std::optional<TPinActivity> TakePortInput(const TPortPin& pin, int64_t nowMs)
    {
        if (pin.Mask == 0)
            return std::nullopt;
        const std::optional<uint8_t> in = ReadPort(pin.Port);
        if (in && IsPortInputActive(*in, pin.Mask, pin.ActiveHigh))
            return TPinActivity{nowMs};
        return std::nullopt;
    }
};

// Output signals of the current output configuration.
enum class TSessionSignal : uint8_t {
    // Session-wide.
    BeforeTiming, AfterTiming, RaceStart, RaceEnd, TrackCallBegin, TrackCallEnd,
    // Per lane, pulses.
    SF, PersBest, FastLap, LapRecord, SplitTime,
    // Per lane, on or off.
    Lane, JumpStart, LowFuelWarning, OutOfFuel, RefuelWait, Refuel,
};

struct TSignalFiring {
    TSessionSignal Signal = TSessionSignal::BeforeTiming;
    int Lane = 0;    // 1..8; 0 for a session-wide signal
    int Split = 0;   // 1..3 for SplitTime
    bool On = true;  // for the on/off signals
    bool operator==(const TSignalFiring&) const = default;
};

class ISessionSignals {
public:
    virtual ~ISessionSignals() = default;
    // Does nothing for a signal that is not set up or can't be written.
    virtual void Fire(const TSignalFiring& firing) = 0;
    // Whether signals reach the ports at all (outputs on, port access).
    virtual bool OutputsWritten() const = 0;
    // The pending-output queue (resets of signals with a duration).
    virtual void ClearPending() = 0;
    virtual void ProcessDue() = 0;
    virtual void FlushPending() = 0;

    void Fire(TSessionSignal signal) { Fire(TSignalFiring{signal, 0, 0, true}); }
    void FireLane(TSessionSignal signal, int lane) { Fire(TSignalFiring{signal, lane, 0, true}); }
    void FireSplit(int split, int lane) { Fire(TSignalFiring{TSessionSignal::SplitTime, lane, split, true}); }
    void Switch(TSessionSignal signal, int lane, bool on) { Fire(TSignalFiring{signal, lane, 0, on}); }
};

// Sounds by event (timinghw/TimingSound.h, SoundEvent) and lane.
class ISessionSounds {
public:
    virtual ~ISessionSounds() = default;
    // Plays without waiting; nothing when the sound is not configured.
    virtual void Play(int event, int lane) = 0;
    virtual bool HasSound(int event, int lane) const = 0;
};

// A repeating timer whose handler runs between two passes of the loop.
class ISessionTimer {
public:
    virtual ~ISessionTimer() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    // Takes effect from now: the next tick comes a full interval later.
    virtual void SetInterval(int32_t ms) = 0;
    virtual int32_t Interval() const = 0;
};

class ISessionTimers {
public:
    virtual ~ISessionTimers() = default;
    // An enabled timer. The handler may destroy the timer it runs for.
    virtual std::unique_ptr<ISessionTimer> Create(int32_t intervalMs, std::function<void()> handler) = 0;
};

// Lets the window handle what came in (clicks, keys, timers) between two
// passes of the session loop.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    virtual void ProcessMessages() = 0;
};

// The starting lights: runs its sequence, calling `wait` for each of its
// waits (the session watches for jump starts meanwhile).
class IStartingLights {
public:
    virtual ~IStartingLights() = default;
    virtual void Run(const std::function<int32_t(int32_t ms)>& wait) = 0;
};

// The lanes' new material after the practice lane set-up was left with OK.
using TLaneMaterials = std::array<TMaterialSet, kSessionLaneCount>;

// The session window as the engine sees it. Every call has an empty
// default, so a test view only overrides what it watches.
class ISessionView {
public:
    virtual ~ISessionView() = default;

    // Too few lanes: the lane controls go and the window closes as by Close.
    virtual void HideLaneControls() {}
    virtual void CloseAsByCloseButton() {}
    // The buttons and header of a session being prepared.
    virtual void PrepareSession() {}
    // Lane panels placed by the session's window layout.
    virtual void PlaceControls() {}
    virtual bool FuelGaugesVisible() const { return true; }
    // The limit display (time left or lap target).
    virtual void LimitChanged() {}
    // Header labels shown; the session is about to start.
    virtual void SessionStarting() {}
    // Started: standings window by the setting, the practice Lanes button.
    virtual void SessionStarted() {}
    virtual void LanePowerChanged(int lane, bool off) {}
    // The lane's first pass started its clock (its lap display may change).
    virtual void ClockStarted(int lane) {}
    virtual void LapCounted(int lane) {}
    virtual void SplitTaken(int lane, int split) {}
    virtual void FuelChanged(int lane) {}
    // Leader frame and the standings window.
    virtual void StandingsChanged() {}
    virtual void LaneBestsReset(int lane) {}
    virtual void LanesRestarted(const TLaneFlagSet& lanes) {}
    // After a track call: "Ready ?" until the user answers, calling `poll`
    // on every pass.
    virtual void WaitForReady(const std::function<void()>& poll) {}
    virtual void ClosePracticeLaneSetup() {}
    // The practice lane set-up's new material, once, after it was left with OK.
    virtual std::optional<TLaneMaterials> TakePracticeLaneChanges() { return std::nullopt; }
    // The loop has ended: Break becomes Close, Lanes and Standings go off.
    virtual void SessionStopping() {}
    // The lap-time editor, modal; the laps may have changed afterwards.
    virtual void ShowLapTimeEditor() {}
    // Results stored: buttons back, final standings shown.
    virtual void SessionEnded() {}
};

// The please-wait window while fast laps are stored.
class ISessionProgress {
public:
    virtual ~ISessionProgress() = default;
    virtual void Begin(int32_t maximum) = 0;
    virtual void Step() = 0;
    virtual void End() = 0;
};

} // namespace kv
