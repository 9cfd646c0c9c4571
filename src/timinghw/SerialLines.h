#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kv {

// The serial ports COM1..COM4 as the Racecontrol connection uses them:
// opened at 4800 baud, 8 data bits, no parity, raw and non-blocking.

constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 4;
constexpr int32_t kRacecontrolBaudRate = 4800;

// One open line; closed when destroyed.
class ISerialLine {
public:
    virtual ~ISerialLine() = default;
    // A byte that has arrived, without waiting.
    virtual std::optional<uint8_t> ReadByte() = 0;
    // Failures are silent: the box simply hears nothing.
    virtual void Write(uint8_t byte) = 0;
    virtual void SetDtr(bool on) = 0;
    // The line went away while open (a hang-up, an adapter pulled out): it
    // brings nothing from now on.
    virtual bool Lost() const { return false; }
    // Milliseconds until ReadByte has a byte that no event of the program's
    // loop announces: 0 for bytes already taken in and waiting, the time
    // of a simulated box's next word; nullopt when only new input can bring
    // one (its arrival wakes the loop).
    virtual std::optional<int64_t> MsToNextByte() const { return std::nullopt; }
};

class ISerialPorts {
public:
    virtual ~ISerialPorts() = default;
    // The device COM port `com` (1..4) stands for; two COM ports on one
    // device are one line.
    virtual std::string DeviceOf(int com) const = 0;
    // nullptr when the port can't be opened.
    virtual std::unique_ptr<ISerialLine> Open(int com) = 0;
};

} // namespace kv
