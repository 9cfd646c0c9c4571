#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "timinghw/RacecontrolFraming.h"
#include "timinghw/SerialLines.h"

namespace kv {

class IClock;

// A Racecontrol box that speaks the documented framing: it sends the
// messages of its script when their time has come on the clock, stamped
// with its own tick count (4.8 per ms from `firstStamp` when it was made),
// and records the parameter frames and DTR changes it receives. Script
// times are milliseconds of driving after the box was made: while the
// track's power is off the cars stand, so the script stands too, and
// everything after it comes that much later (the box's clock runs on).
class TSimulatedRacecontrolBox {
public:
    TSimulatedRacecontrolBox(int box, const IClock& clock, uint32_t firstStamp = 0);

    int Box() const { return m_box; }
    // A message of `type` for `input` at `atMs`.
    void Script(int64_t atMs, uint8_t type, int input = 0);
    // The script starts over every `periodMs` (0: it runs once).
    void SetRepeat(int64_t periodMs) { m_periodMs = periodMs; }
    // Raw bytes on the line next (noise, foreign frames).
    void SendRaw(const std::vector<uint8_t>& bytes);

    // The box's tick count at `atMs`.
    uint32_t StampAt(int64_t atMs) const;
    int64_t NowMs() const;

    // The track's power: switched off, the cars stop where they are.
    void SetPower(bool on);
    bool PowerOn() const { return !m_offSinceMs.has_value(); }
    // How long the power has been off in all, up to now.
    int64_t PowerOffMs() const;

    // A line was opened to the box: what it said before is gone, and steps
    // whose time has passed are skipped.
    void Connect();
    // The next byte for the host, running the script up to now first.
    std::optional<uint8_t> NextByte();
    // Every byte for the host up to now.
    std::vector<uint8_t> TakeBytes();
    // Milliseconds until NextByte has a byte (0: now); nullopt when the
    // script has nothing more to say, or the power is off.
    std::optional<int64_t> MsToNextByte() const;

    // The host's side.
    void Receive(uint8_t byte);
    void SetDtr(bool on) { m_dtr.push_back(on); }
    const std::vector<TParameterFrame>& ReceivedParameters() const { return m_parameters; }
    const std::vector<uint8_t>& ReceivedBytes() const { return m_received; }
    const std::vector<bool>& DtrChanges() const { return m_dtr; }

private:
    struct TStep {
        int64_t atMs;
        uint8_t type;
        int input;
    };
    int64_t StepTime(size_t index, int64_t cycle) const;
    // Milliseconds driven so far: the time since the box was made less the
    // time without power.
    int64_t DrivenMs() const;
    void RunScript();

    int m_box;
    const IClock& m_clock;
    int64_t m_originMs;
    uint32_t m_firstStamp;
    std::vector<TStep> m_steps;   // in the order of their times
    int64_t m_periodMs = 0;
    size_t m_next = 0;
    int64_t m_cycle = 0;
    int64_t m_pausedMs = 0;                  // power off before now
    std::optional<int64_t> m_offSinceMs;    // box time the power went off
    std::deque<uint8_t> m_out;
    THostFrameDecoder m_decoder;
    std::vector<uint8_t> m_received;
    std::vector<TParameterFrame> m_parameters;
    std::vector<bool> m_dtr;
};

// COM ports with simulated boxes on them, in the same process.
class TSimulatedSerialPorts final : public ISerialPorts {
public:
    // Box on COM `com`; several COM numbers may share one box (one device).
    void Attach(int com, TSimulatedRacecontrolBox* box) { m_boxes[com] = box; }
    std::string DeviceOf(int com) const override;
    std::unique_ptr<ISerialLine> Open(int com) override;
    int OpenCount() const { return m_opens; }

private:
    std::map<int, TSimulatedRacecontrolBox*> m_boxes;
    int m_opens = 0;
};

// Four boxes for trying the program without hardware; each asks for its
// parameters first. A car passes every input of theirs once a lap and
// leaves it again; every few laps each car stops on its sensors for a
// while (a refuel stop where a refuel sensor is set up). The cars stand
// while the track's power is off.
class TDemoRacecontrolBoxes {
public:
    explicit TDemoRacecontrolBoxes(const IClock& clock);
    ISerialPorts& Ports() { return m_ports; }
    void SetTrackPower(bool on);

private:
    std::vector<std::unique_ptr<TSimulatedRacecontrolBox>> m_boxes;
    TSimulatedSerialPorts m_ports;
};

} // namespace kv
