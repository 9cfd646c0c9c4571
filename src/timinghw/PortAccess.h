#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kv {

// Raw byte access to the PC's parallel ports and game port. A backend
// (ppdev, /dev/port, a simulated bank) serves some addresses; the program
// reads and writes only through this module, which answers "no access"
// until a backend granted it at start-up.

constexpr uint16_t kGamePort = 0x201;
// The parallel ports in the order of the three-slot groups.
constexpr std::array<uint16_t, 3> kParallelPortBases{0x378, 0x278, 0x3BC};
constexpr uint16_t kStatusOffset = 1;
constexpr uint16_t kControlOffset = 2;

// What an address that no backend serves reads as: no bit ever changes.
constexpr uint8_t kUnservedPortValue = 0xFF;

// The ports offered for sensors, in this order (learning takes the latest
// changed one in this order, so the order is part of its result).
constexpr int kPortAddressCount = 10;
constexpr std::array<uint16_t, kPortAddressCount> PortAddressTable{
    0x278, 0x279, 0x27A, 0x378, 0x379, 0x37A, 0x3BC, 0x3BD, 0x3BE, kGamePort};

// One way to reach the ports.
class IPortIo {
public:
    virtual ~IPortIo() = default;
    // Claims what it can serve; true when at least one parallel port is claimed.
    virtual bool Init() = 0;
    // Releases what Init claimed.
    virtual void Done() = 0;
    // False when the address is not served (value untouched).
    virtual bool In(uint16_t port, uint8_t& value) = 0;
    // False when the address is not served (nothing written).
    virtual bool Out(uint16_t port, uint8_t value) = 0;
};

// Port access of the program: decided once at start-up on the backend the
// machine offers, released at exit.
class TPortAccess {
public:
    // Claims the ports through `backend` (its owner keeps it) until Done;
    // failures are silent: access simply stays off.
    void Init(IPortIo* backend);
    // Releases the backend; nothing happens when access was never granted.
    void Done();
    bool Granted() const { return m_granted; }

    // nullopt without access; kUnservedPortValue for an address no backend serves.
    std::optional<uint8_t> Read(uint16_t port) const;
    // PortIn: the byte, kUnservedPortValue without access.
    uint8_t In(uint16_t port) const { return Read(port).value_or(kUnservedPortValue); }
    // PortOut: ignored without access or for an address not served.
    void Out(uint16_t port, uint8_t value) const;

private:
    IPortIo* m_backend = nullptr;
    bool m_granted = false;
};

// The program's port access is one of the timing hardware's lists
// (TimingHwLists.h); these act on it.
TPortAccess& PortAccess();

void InitPortAccess(IPortIo* backend);
void DonePortAccess();
bool PortAccessGranted();
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// An input is active when its masked bits read `mask` (active high) or 0
// (active low).
constexpr bool IsPortInputActive(uint8_t in, uint8_t mask, bool activeHigh)
{
    return (in & mask) == (activeHigh ? mask : 0);
}

} // namespace kv
