/*
 * Gives port access on Linux by two routes. TPpdevPortIo opens and claims each parport device
 * whose base address is a known parallel base, and maps register reads and writes to ppdev ioctls.
 * TRawPortIo serves only the game port, through /dev/port or through ioperm on x86. TSystemPortIo
 * asks ppdev first and falls back to the raw route.
 */
#include "platform/LinuxPortIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
// Only x86 has ioperm, inb and outb; elsewhere the raw route has /dev/port alone.
#define KV_HAVE_IOPERM 1
#endif

namespace kv {

namespace {

constexpr int kMaxParportDevices = 8;

// The first number of a base-addr file ("888\t1912"); nullopt when unreadable.
std::optional<unsigned long> ReadBaseAddress(const std::string& file)
{
    std::ifstream in(file);
    unsigned long base = 0;
    if (!(in >> base))
        return std::nullopt;
    return base;
}

bool IsParallelBase(unsigned long base)
{
    return std::find(kParallelPortBases.begin(), kParallelPortBases.end(), base) != kParallelPortBases.end();
}

} // namespace

TPpdevPortIo::TPpdevPortIo(std::string procRoot, std::string devRoot)
    : m_procRoot(std::move(procRoot)), m_devRoot(std::move(devRoot))
{
}

TPpdevPortIo::~TPpdevPortIo()
{
    Done();
}

bool TPpdevPortIo::Init()
{
    // Dropping earlier claims first lets Init run again without leaking descriptors.
    Done();
    for (int n = 0; n < kMaxParportDevices; ++n) {
        const std::string name = "parport" + std::to_string(n);
        const auto base = ReadBaseAddress(m_procRoot + "/" + name + "/base-addr");
        // A base already claimed through an earlier parportN is skipped, so each address maps to
        // one device.
        if (!base || !IsParallelBase(*base) || m_claims.count(static_cast<uint16_t>(*base)))
            continue;
        TClaim claim;
        claim.path = m_devRoot + "/" + name;
        claim.fd = ::open(claim.path.c_str(), O_RDWR | O_CLOEXEC);
        if (claim.fd < 0)
            continue;
        // A device that can't be claimed is closed and left out.
        if (::ioctl(claim.fd, PPCLAIM) != 0) {
            ::close(claim.fd);
            continue;
        }
        m_claims.emplace(static_cast<uint16_t>(*base), claim);
    }
    return !m_claims.empty();
}

void TPpdevPortIo::Done()
{
    for (auto& [base, claim] : m_claims) {
        ::ioctl(claim.fd, PPRELEASE);
        ::close(claim.fd);
    }
    m_claims.clear();
}

const TPpdevPortIo::TClaim* TPpdevPortIo::Find(uint16_t port, int& reg) const
{
    // Each base serves the addresses from itself up to its control register; an address two above
    // a claimed base yields reg 2.
    for (const auto& [base, claim] : m_claims)
        if (port >= base && port <= base + kControlOffset) {
            reg = port - base;
            return &claim;
        }
    return nullptr;
}

bool TPpdevPortIo::In(uint16_t port, uint8_t& value)
{
    int reg = 0;
    const TClaim* claim = Find(port, reg);
    if (!claim)
        return false;
    // Indexed by reg, so the order data, status, control must match the offsets that Find returns.
    static constexpr unsigned long kRead[] = {PPRDATA, PPRSTATUS, PPRCONTROL};
    unsigned char v = 0;
    if (::ioctl(claim->fd, kRead[reg], &v) != 0)
        return false;
    value = v;
    return true;
}

bool TPpdevPortIo::Out(uint16_t port, uint8_t value)
{
    int reg = 0;
    const TClaim* claim = Find(port, reg);
    if (!claim || reg == kStatusOffset)
        return false;
    unsigned char v = value;
    // Register 0 is data; the only other register accepted here is control.
    return ::ioctl(claim->fd, reg == 0 ? PPWDATA : PPWCONTROL, &v) == 0;
}

std::map<uint16_t, std::string> TPpdevPortIo::ClaimedPorts() const
{
    std::map<uint16_t, std::string> ports;
    for (const auto& [base, claim] : m_claims)
        ports[base] = claim.path;
    return ports;
}

TRawPortIo::TRawPortIo(std::string devPort, bool allowIoperm)
    : m_devPort(std::move(devPort)), m_allowIoperm(allowIoperm)
{
}

TRawPortIo::~TRawPortIo()
{
    Done();
}

bool TRawPortIo::Init()
{
    Done();
    // A failed open leaves m_fd at -1, which the ioperm fallback and In/Out check.
    m_fd = ::open(m_devPort.c_str(), O_RDWR | O_CLOEXEC);
#ifdef KV_HAVE_IOPERM
    if (m_fd < 0 && m_allowIoperm)
        m_ioperm = ::ioperm(kGamePort, 1, 1) == 0;
#endif
    return false;
}

void TRawPortIo::Done()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
#ifdef KV_HAVE_IOPERM
    if (m_ioperm)
        ::ioperm(kGamePort, 1, 0);
#endif
    m_ioperm = false;
}

bool TRawPortIo::In(uint16_t port, uint8_t& value)
{
    if (port != kGamePort)
        return false;
    if (m_fd >= 0) {
        unsigned char v = 0;
        // On /dev/port the file offset is the I/O port number, so a one-byte pread at offset port
        // reads that port.
        if (::pread(m_fd, &v, 1, port) != 1)
            return false;
        value = v;
        return true;
    }
#ifdef KV_HAVE_IOPERM
    if (m_ioperm) {
        value = ::inb(port);
        return true;
    }
#endif
    return false;
}

bool TRawPortIo::Out(uint16_t port, uint8_t value)
{
    if (port != kGamePort)
        return false;
    if (m_fd >= 0)
        return ::pwrite(m_fd, &value, 1, port) == 1;
#ifdef KV_HAVE_IOPERM
    if (m_ioperm) {
        ::outb(value, port);
        return true;
    }
#endif
    return false;
}

bool TSystemPortIo::Init()
{
    // Only ppdev decides the result; the raw route adds the game port when it can.
    const bool granted = m_ppdev.Init();
    m_raw.Init();
    return granted;
}

void TSystemPortIo::Done()
{
    m_raw.Done();
    m_ppdev.Done();
}

bool TSystemPortIo::In(uint16_t port, uint8_t& value)
{
    // The raw route is tried only for ports that ppdev refuses.
    return m_ppdev.In(port, value) || m_raw.In(port, value);
}

bool TSystemPortIo::Out(uint16_t port, uint8_t value)
{
    return m_ppdev.Out(port, value) || m_raw.Out(port, value);
}

} // namespace kv
