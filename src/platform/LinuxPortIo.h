#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "timinghw/PortAccess.h"

namespace kv {

// The parallel ports through the kernel's ppdev driver: /dev/parportN,
// whose base address /proc/sys/dev/parport/parportN/base-addr gives. Needs
// only membership of the group that owns the devices (usually "lp"). The
// data and control registers are written, all three read; the control
// register reads back bits 0-3 only.
class TPpdevPortIo final : public IPortIo {
public:
    explicit TPpdevPortIo(std::string procRoot = "/proc/sys/dev/parport", std::string devRoot = "/dev");
    ~TPpdevPortIo() override;

    // True when at least one of 0x378, 0x278, 0x3BC was claimed.
    bool Init() override;
    void Done() override;
    bool In(uint16_t port, uint8_t& value) override;
    bool Out(uint16_t port, uint8_t value) override;

    // Base address -> device path of what Init claimed.
    std::map<uint16_t, std::string> ClaimedPorts() const;

private:
    struct TClaim {
        int fd = -1;
        std::string path;
    };
    // The claim serving the address and the register (0..2) it names.
    const TClaim* Find(uint16_t port, int& reg) const;

    std::string m_procRoot;
    std::string m_devRoot;
    std::map<uint16_t, TClaim> m_claims;
};

// The game port 0x201 through /dev/port (or, on x86 without it, ioperm):
// only for a process with raw I/O rights, so normally not available.
class TRawPortIo final : public IPortIo {
public:
    // `allowIoperm` false keeps tests off the real ports.
    explicit TRawPortIo(std::string devPort = "/dev/port", bool allowIoperm = true);
    ~TRawPortIo() override;

    // Serves the game port when it can; never claims a parallel port, so false.
    bool Init() override;
    void Done() override;
    bool In(uint16_t port, uint8_t& value) override;
    bool Out(uint16_t port, uint8_t value) override;
    bool Serving() const { return m_fd >= 0 || m_ioperm; }

private:
    std::string m_devPort;
    bool m_allowIoperm;
    int m_fd = -1;
    bool m_ioperm = false;
};

// The machine's ports: ppdev first, the raw way for what it doesn't serve.
class TSystemPortIo final : public IPortIo {
public:
    TSystemPortIo(TPpdevPortIo& ppdev, TRawPortIo& raw) : m_ppdev(ppdev), m_raw(raw) {}
    bool Init() override;
    void Done() override;
    bool In(uint16_t port, uint8_t& value) override;
    bool Out(uint16_t port, uint8_t value) override;

private:
    TPpdevPortIo& m_ppdev;
    TRawPortIo& m_raw;
};

} // namespace kv
