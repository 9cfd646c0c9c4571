#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "timinghw/RacecontrolLibrary.h"
#include "timinghw/SerialLines.h"

namespace kv {

class IClock;
class TTimingAllInputSetups;

constexpr int kFlushPolls = 100;
constexpr int kRacecontrolTimerMs = 3000;

// Box ticks (4.8 per ms) to milliseconds, to the nearest; a quotient exactly
// halfway goes toward zero: 12 -> 2, 36 -> 7, -12 -> -2.
int32_t RacecontrolTicksToMs(int32_t ticks);

// The Racecontrol connection: up to four boxes, box c on channel c, each on
// the COM port its set-up names. Opened and closed in pairs by one caller
// (a session, a learning run); polled in between. Events land in the
// tables by box and input: the flag says new, the value is the stamp.
class TRacecontrolConnection {
public:
    // `ports` nullptr: no port opens.
    TRacecontrolConnection(const TTimingAllInputSetups& setups, ISerialPorts* ports, const IClock& clock);
    ~TRacecontrolConnection();
    TRacecontrolConnection(const TRacecontrolConnection&) = delete;
    TRacecontrolConnection& operator=(const TRacecontrolConnection&) = delete;

    // Opens every box of the current set-up whose COM port is 1..4 and whose
    // device no earlier box holds; hands each its parameters. Clears the
    // new and sent flags; the values stay.
    void OpenRacecontrolPorts();
    void CloseRacecontrolPorts();
    // At most one byte per open channel.
    void PollRacecontrolPorts();
    // 100 polls, then no event is new.
    void FlushRacecontrolInput();
    uint32_t RacecontrolBoxTime(int box) const { return m_library.RacecontrolBoxTime(box); }
    static int32_t RacecontrolElapsed(uint32_t later, uint32_t earlier)
    {
        return TRacecontrolLibrary::RacecontrolElapsed(later, earlier);
    }
    int32_t RacecontrolTimerTick() { return m_library.RacecontrolTimerTick(); }

    bool IsChannelOpen(int channel) const;
    // The soonest of the open lines' MsToNextByte (ISerialLine).
    std::optional<int64_t> MsToNextByte() const;
    // The COM ports (1..4) of the lines that went away since the last call,
    // each once; a lost line is closed and polled no more. A port that
    // could not be opened at all never counts as lost.
    std::vector<int> TakeLostLines();
    // Whether any event is new.
    bool AnyEventNew() const;

    // [box][input]
    std::array<std::array<uint8_t, 4>, kRacecontrolChannels> RacecontrolEventNew{};
    std::array<std::array<int32_t, 4>, kRacecontrolChannels> RacecontrolEventValue{};

private:
    struct TChannel {
        std::unique_ptr<ISerialLine> line;   // nullptr: not open
        std::string device;
        int com = 0;
        bool sent = false;
    };

    void HandleMessage(int channel);
    void SendParameters(int channel);

    const TTimingAllInputSetups& m_setups;
    ISerialPorts* m_ports;
    TRacecontrolLibrary m_library;
    std::array<TChannel, kRacecontrolChannels> m_channels;
    std::vector<int> m_lostLines;
};

} // namespace kv
