/*
 * Simulates port registers in memory behind one mutex. A read first applies the scripted changes
 * that are due, then lays any active pulses over the stored value. Writes to the parallel data and
 * control registers are stored and logged. Scripted changes stay sorted by time and are removed
 * once applied; pulses stay and are checked against the clock on every read.
 */
#include "platform/SimulatedPortBank.h"

#include <algorithm>

#include "core/Clock.h"

namespace kv {

namespace {

bool IsSensorAddress(uint16_t port)
{
    return std::find(PortAddressTable.begin(), PortAddressTable.end(), port) != PortAddressTable.end();
}

bool IsOutputRegister(uint16_t port)
{
    return std::any_of(kParallelPortBases.begin(), kParallelPortBases.end(),
                       [port](uint16_t base) { return port == base || port == base + kControlOffset; });
}

} // namespace

TSimulatedPortBank::TSimulatedPortBank(const IClock& clock) : m_clock(clock), m_originMs(clock.MonotonicMs())
{
    // Sensor addresses start at zero; any other port reads kUnservedPortValue through Register
    // until it is written.
    for (uint16_t port : PortAddressTable)
        m_registers[port] = 0;
}

int64_t TSimulatedPortBank::NowMs() const
{
    return m_clock.MonotonicMs() - m_originMs;
}

bool TSimulatedPortBank::Init()
{
    const std::lock_guard lock(m_mutex);
    m_claimed = m_grant;
    return m_claimed;
}

void TSimulatedPortBank::ApplyDue()
{
    const int64_t now = NowMs();
    auto due = m_script.begin();
    // Applies due changes in time order, so a later change to the same port overwrites an earlier
    // one.
    while (due != m_script.end() && due->atMs <= now) {
        m_registers[due->port] = due->value;
        ++due;
    }
    m_script.erase(m_script.begin(), due);
}

bool TSimulatedPortBank::In(uint16_t port, uint8_t& value)
{
    if (!IsSensorAddress(port))
        return false;
    const std::lock_guard lock(m_mutex);
    ApplyDue();
    // Pulses change only what is read, never the stored register.
    value = WithPulses(port, m_registers[port], NowMs());
    return true;
}

bool TSimulatedPortBank::Out(uint16_t port, uint8_t value)
{
    if (!IsOutputRegister(port))
        return false;
    const std::lock_guard lock(m_mutex);
    m_registers[port] = value;
    m_writes.push_back({NowMs(), port, value});
    return true;
}

void TSimulatedPortBank::SetRegister(uint16_t port, uint8_t value)
{
    const std::lock_guard lock(m_mutex);
    m_registers[port] = value;
}

uint8_t TSimulatedPortBank::Register(uint16_t port) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_registers.find(port);
    return it == m_registers.end() ? kUnservedPortValue : it->second;
}

void TSimulatedPortBank::ScriptInput(int64_t atMs, uint16_t port, uint8_t value)
{
    const std::lock_guard lock(m_mutex);
    const auto at = std::upper_bound(m_script.begin(), m_script.end(), atMs,
                                     [](int64_t t, const TChange& c) { return t < c.atMs; });
    m_script.insert(at, {atMs, port, value});
}

void TSimulatedPortBank::ScriptPulses(uint16_t port, uint8_t mask, int64_t firstMs, int64_t periodMs,
                                      int64_t widthMs, int64_t count)
{
    if (periodMs <= 0 || widthMs <= 0 || count <= 0)
        return;
    const std::lock_guard lock(m_mutex);
    m_pulses.push_back({port, mask, firstMs, periodMs, widthMs, count});
}

int64_t TSimulatedPortBank::PulsesBefore(int64_t beforeMs) const
{
    const std::lock_guard lock(m_mutex);
    int64_t n = 0;
    for (const TPulses& p : m_pulses)
        if (beforeMs > p.firstMs)
            n += std::min(p.count, (beforeMs - p.firstMs + p.periodMs - 1) / p.periodMs);
    return n;
}

uint8_t TSimulatedPortBank::WithPulses(uint16_t port, uint8_t value, int64_t nowMs) const
{
    for (const TPulses& p : m_pulses) {
        if (p.port != port || nowMs < p.firstMs)
            continue;
        const int64_t since = nowMs - p.firstMs;
        // With first 100, period 50, width 10 and count 3: at 205 since is 105, pulse 2 and 5 <
        // 10, so the mask is set; at 255 since / period is 3 and the pulses are over.
        if (since / p.periodMs < p.count && since % p.periodMs < p.widthMs)
            value = static_cast<uint8_t>(value | p.mask);
    }
    return value;
}

} // namespace kv
